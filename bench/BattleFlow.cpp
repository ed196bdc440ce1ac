// Headless battles on the stand-in server.
//
// A story battle: stage "1-1" with five maids, on the stand-in server, at 60 frames a
// second of game time stepped as fast as the machine goes (goal: simulated time, the frames
// stepped at 1/60 s each, at least 1000 times the wall time; the scaled game time is reported
// beside it). Each iteration opens the scene "Battle" anew, presses ready and steps
// until the verdict or two minutes of game time; the set-up (sign-in, snapshot, catalogue, stage
// bundle) runs once before.
//
// An arena match: the same five maids against a team of five made from the player's own records
// (the opponent's reply handed to the manager as the server would send it), auto-play casting the
// ultimates of both sides, until the verdict, at the latest the 60 s time-out (same goal).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "battle/flow/ArenaStageManager.h"
#include "battle/flow/BattleLogger.h"
#include "battle/flow/PVEStageManager.h"
#include "battle/flow/SceneData.h"
#include "client/net/AuthConstants.h"
#include "client/net/Request.h"
#include "client/net/controllers/GameController.h"
#include "client/net/controllers/UserController.h"
#include "client/state/MyInfo.h"
#include "data/catalogue/LoadedData.h"
#include "devserver/DevServer.h"
#include "devserver/SeedAccount.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "engine/scene/SceneFile.h"
#include "engine/testing/Harness.h"

namespace {

using Vestrel::LoadedData;
using Vestrel::Client::MyInfo;
using Vestrel::Client::Controllers::GameController;
using Vestrel::Client::Controllers::UserController;

constexpr float GAME_SECONDS = 120;

class BenchRunner : public engine::Behaviour {
  VESTREL_OBJECT(BenchRunner, engine::Behaviour)
};

}  // namespace

VESTREL_TYPE(BenchRunner) {}

namespace {

struct World {
  std::unique_ptr<engine::testing::TestEngine> engine;
  std::unique_ptr<engine::PhysicsWorld2D> physics;
  std::unique_ptr<engine::HttpClient> client;
  std::unique_ptr<devserver::DevServer> server;
  Vestrel::StageDataModel* stage = nullptr;
  std::vector<std::string> squad;

  bool WaitUntil(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      engine->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  bool Open() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vestrel-bench-" + engine::crypto::NewUuid());
    std::filesystem::create_directories(folder);
    setenv("VESTREL_DATA_DIR", folder.c_str(), 1);
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    engine::Preferences::SetShared(engine::Preferences::OpenInMemory());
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
    auto* runner = holder->AddComponent<BenchRunner>();
    bool failed = false, signedIn = false, loaded = false;
    std::optional<GameController::Total> snapshot;
    Vestrel::Client::Models::RequestTokenInfo guest;
    guest.grantType = std::string(VestrelServer::Common::Constants::GrantTypes::PlatformAuthCode);
    guest.platformUserId = "bench-" + engine::crypto::NewUuid();
    guest.guest = true;
    runner->StartRoutine(UserController::Auth(
        guest,
        [&](const Vestrel::Client::Models::RequestTokenResult& tokens) {
          Vestrel::Client::Utils::Request::accessToken = tokens.accessToken;
          signedIn = true;
        },
        [&](const Vestrel::Client::Utils::RequestError&) { failed = true; }));
    if (!WaitUntil([&] { return signedIn || failed; }, 30) || failed) return false;
    runner->StartRoutine(
        GameController::Start([&](const GameController::Total& total) { snapshot = total; },
                              [&](const Vestrel::Client::Utils::RequestError&) { failed = true; }));
    runner->StartRoutine(LoadedData::Load([&] { loaded = true; }, {}));
    if (!WaitUntil([&] { return failed || (loaded && snapshot); }, 300) || failed) return false;
    MyInfo::ApplySnapshot(*snapshot);
    runner->StartRoutine(LoadedData::LoadStageBundle());
    if (!WaitUntil([] { return LoadedData::stageBundle != nullptr; }, 120)) return false;
    engine::Result<Vestrel::StageDataModel*> found =
        LoadedData::stageBundle->LoadAsset<Vestrel::StageDataModel>("1-1");
    if (!found) return false;
    stage = found.value();
    for (const char* key : {"MAID_ROVEZOD_NAME", "MAID_AKINA_NAME"}) squad.push_back(key);
    for (const auto& maid : MyInfo::MyMaids->TotalPlayerMaids)
      if (maid.unit && squad.size() < 5 && maid.unit->unitKey != squad[0] &&
          maid.unit->unitKey != squad[1])
        squad.push_back(maid.unit->unitKey);
    return true;
  }
};

World& TheWorld() {
  static World* world = [] {
    auto* w = new World();
    if (!w->Open()) std::fprintf(stderr, "bench_BattleFlow: the set-up failed\n");
    return w;
  }();
  return *world;
}

void BM_StoryStageFiveMaids(benchmark::State& state) {
  World& world = TheWorld();
  if (!world.stage) {
    state.SkipWithError("no set-up");
    return;
  }
  double gameTime = 0;
  double wall = 0;
  int64_t frames = 0;
  int wins = 0;
  for (auto _ : state) {
    Vestrel::BattleSceneData& carrier = Vestrel::SceneData::Carrier<Vestrel::BattleSceneData>();
    carrier.maids = world.squad;
    carrier.stage = world.stage;
    if (!engine::SceneManager::LoadSceneNow("Battle")) {
      state.SkipWithError("the scene does not open");
      return;
    }
    auto* manager = engine::FindObjectOfType<Vestrel::PVEStageManager>();
    auto* logger = engine::FindObjectOfType<Vestrel::BattleLogger>();
    const auto begin = std::chrono::steady_clock::now();
    const float start = engine::Time::time();
    manager->StartBattle();
    while (logger->InspectResult == Vestrel::BattleLogger::Result::notYet &&
           engine::Time::time() - start < GAME_SECONDS) {
      world.engine->Step();
      ++frames;
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    gameTime += engine::Time::time() - start;
    if (Vestrel::StageManager::result == Vestrel::StageManager::Result::win) ++wins;
  }
  // Stepped time (frames of 1/60 s) and game time (scaled: the last kill slows it to half).
  state.counters["simulated_per_wall"] = static_cast<double>(frames) / 60.0 / wall;
  state.counters["game_time_per_wall"] = gameTime / wall;
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["wins"] = wins;
}
BENCHMARK(BM_StoryStageFiveMaids)->Unit(benchmark::kMillisecond)->Iterations(10);

// The opponent's reply: the squad's own records, placed at the default slots.
Vestrel::ArenaStageManager::StartResult MirrorTeam(const World& world,
                                                   Vestrel::ArenaStageManager& manager) {
  Vestrel::ArenaStageManager::StartResult reply;
  reply.opponent.id = MyInfo::Player->ID;
  reply.opponent.name = "Mirror";
  for (size_t i = 0; i < world.squad.size(); ++i) {
    const int64_t id = MyInfo::MyMaids->GetMaidId(world.squad[i]);
    const Vestrel::Client::MaidInstantiationData* data =
        MyInfo::MyMaids->GetMaidInstantiationData(world.squad[i]);
    if (id < 0 || !data) continue;
    Vestrel::Client::Models::Possessions::Maid record;
    record.id = id;
    record.type = world.squad[i];
    record.exp = data->exp;
    record.passiveLevel = data->passiveLevel();
    record.activeLevel = data->activeLevel();
    record.ultimateLevel = data->ultimateLevel();
    reply.opponentMaids.push_back(record);
    const engine::Vector3 p = manager.GetMaidSpawnPosition(i, false);
    reply.opponentArena.arenaMaids.push_back({0, id, p.x, p.y});
  }
  return reply;
}

void BM_ArenaFiveAgainstFive(benchmark::State& state) {
  World& world = TheWorld();
  if (!world.stage) {
    state.SkipWithError("no set-up");
    return;
  }
  double gameTime = 0;
  double wall = 0;
  int64_t frames = 0;
  int timeOuts = 0;
  int64_t ultimates = 0;
  for (auto _ : state) {
    Vestrel::SceneData::Carrier<Vestrel::ArenaSceneData>().myTeam = world.squad;
    if (!engine::SceneManager::LoadSceneNow("Arena")) {
      state.SkipWithError("the scene does not open");
      return;
    }
    auto* manager = engine::FindObjectOfType<Vestrel::ArenaStageManager>();
    auto* logger = engine::FindObjectOfType<Vestrel::BattleLogger>();
    world.engine->Step();  // the auto-play's start step
    const Vestrel::ArenaStageManager::StartResult reply = MirrorTeam(world, *manager);
    const auto begin = std::chrono::steady_clock::now();
    const float start = engine::Time::time();
    manager->StartArenaCallback(reply);
    while (logger->InspectResult == Vestrel::BattleLogger::Result::notYet &&
           engine::Time::time() - start < GAME_SECONDS) {
      world.engine->Step();
      ++frames;
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    gameTime += engine::Time::time() - start;
    if (engine::Time::time() - start >= 59.0f) ++timeOuts;
    for (const auto& line : logger->battleLog.characterLogs)
      if (line.what.rfind("Ultimate", 0) == 0) ++ultimates;
  }
  state.counters["simulated_per_wall"] = static_cast<double>(frames) / 60.0 / wall;
  state.counters["game_time_per_wall"] = gameTime / wall;
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["time_outs"] = timeOuts;
  state.counters["ultimate_lines"] = static_cast<double>(ultimates);
}
BENCHMARK(BM_ArenaFiveAgainstFive)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
