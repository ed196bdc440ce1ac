#pragma once
// A player signed in on the stand-in server (on a free loopback port, every new account made from
// the sample seed account): a guest sign-in, the game-start snapshot and the catalogue, then the
// stage bundle, as the client's own requests and loader do them. For the benchmarks that play
// screens against the server (link vestrel_devserver_lib).
//
//   benchsupport::StandInSession session;
//   if (!session.Open()) ...;               // signed in, snapshot applied, stage bundle loaded
//   session.engine->Step();
//
// The data folder is a fresh temporary one, so nothing of a player's own installation is read.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/flow/BattleLogger.h"
#include "battle/flow/PVEStageManager.h"
#include "battle/flow/SceneData.h"
#include "bench/BenchWorlds.h"
#include "client/devtools/StandInGuest.h"
#include "client/net/Request.h"
#include "client/net/controllers/GameController.h"
#include "client/state/MyInfo.h"
#include "data/catalogue/LoadedData.h"
#include "devserver/DevServer.h"
#include "devserver/SeedAccount.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Settings.h"
#include "engine/scene/SceneFile.h"
#include "engine/testing/Harness.h"

namespace benchsupport {

struct StandInSession {
  std::unique_ptr<engine::testing::TestEngine> engine;
  std::unique_ptr<engine::PhysicsWorld2D> physics;
  std::unique_ptr<engine::HttpClient> client;
  std::unique_ptr<devserver::DevServer> server;
  BenchHost* runner = nullptr;  // the session's requests run on it
  // The game-start reply as it came, applied to MyInfo.
  std::optional<Snapshot> snapshot;

  bool WaitUntil(const std::function<bool()>& done, double seconds) {
    return StepUntil(*engine, done, seconds);
  }

  // A temporary data folder, the engine (frames of 1/60 s), the server, the sign-in, the snapshot
  // and the catalogue side by side, then the stage bundle. False when any of it failed.
  bool Open() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vestrel-bench-" + engine::crypto::NewUuid());
    std::filesystem::create_directories(folder);
    setenv("VESTREL_DATA_DIR", folder.c_str(), 1);
    Quiet();
    engine = std::make_unique<engine::testing::TestEngine>(1.0f / 60.0f);
    physics = std::make_unique<engine::PhysicsWorld2D>();
    client = std::make_unique<engine::HttpClient>();
    engine->AddSystem(client.get());
    Vestrel::Client::Utils::Request::SetHttpClient(client.get());
    devserver::Options options;
    engine::Result<devserver::json> seed =
        devserver::ReadSeedAccount(devserver::DefaultSeedAccountPath());
    if (!seed) return false;
    options.seedAccount = seed.value();
    server = std::make_unique<devserver::DevServer>(options);
    if (!server->Start()) return false;
    engine::Settings::Global().Set(engine::build::SERVER_URL_SETTING, server->Url());
    engine::Settings::Global().Set(engine::build::STORAGE_URL_SETTING, server->Url());
    engine::SceneFile::Install();
    engine::GameObject* holder = engine::GameObject::Create("BenchRunner");
    engine::DontDestroyOnLoad(holder);
    runner = holder->AddComponent<BenchHost>();
    using Vestrel::Client::Controllers::GameController;
    bool failed = false, signedIn = false, loaded = false;
    runner->StartRoutine(Vestrel::Client::SignInNewGuest(
        "bench", [&] { signedIn = true; },
        [&](const Vestrel::Client::Utils::RequestError&) { failed = true; }));
    if (!WaitUntil([&] { return signedIn || failed; }, 30) || failed) return false;
    runner->StartRoutine(
        GameController::Start([&](const Snapshot& total) { snapshot = total; },
                              [&](const Vestrel::Client::Utils::RequestError&) { failed = true; }));
    runner->StartRoutine(Vestrel::LoadedData::Load([&] { loaded = true; }, {}));
    if (!WaitUntil([&] { return failed || (loaded && snapshot); }, 300) || failed) return false;
    Vestrel::Client::MyInfo::ApplySnapshot(*snapshot);
    runner->StartRoutine(Vestrel::LoadedData::LoadStageBundle());
    return WaitUntil([] { return Vestrel::LoadedData::stageBundle != nullptr; }, 120);
  }

  // The first five owned maids, `first` ahead of the others (keys as the squad carries them).
  static std::vector<std::string> Squad(const std::vector<std::string>& first) {
    std::vector<std::string> squad = first;
    for (const auto& maid : Vestrel::Client::MyInfo::MyMaids->TotalPlayerMaids) {
      if (!maid.unit || squad.size() >= 5) continue;
      bool taken = false;
      for (const std::string& key : squad) taken = taken || key == maid.unit->unitKey;
      if (!taken) squad.push_back(maid.unit->unitKey);
    }
    return squad;
  }

  // The scene "Battle" opened for a story stage and squad, before its ready button is pressed.
  struct StoryBattle {
    Vestrel::PVEStageManager* manager = nullptr;
    Vestrel::BattleLogger* logger = nullptr;
    explicit operator bool() const { return manager && logger; }
    bool over() const { return logger->InspectResult != Vestrel::BattleLogger::Result::notYet; }
  };
  static StoryBattle OpenStoryBattle(Vestrel::StageDataModel* stage,
                                     const std::vector<std::string>& squad) {
    Vestrel::BattleSceneData& carrier = Vestrel::SceneData::Carrier<Vestrel::BattleSceneData>();
    carrier.maids = squad;
    carrier.stage = stage;
    if (!engine::SceneManager::LoadSceneNow("Battle")) return {};
    return {engine::FindObjectOfType<Vestrel::PVEStageManager>(),
            engine::FindObjectOfType<Vestrel::BattleLogger>()};
  }
};

}  // namespace benchsupport
