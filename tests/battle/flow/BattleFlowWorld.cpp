/*
 * Builds a whole client around a test: an engine advanced by hand, a physics world, an HTTP client
 * and a local server to answer it, with its files in a temporary folder. SetUp first redirects
 * global state (environment, preferences, server addresses), then signs in and loads content,
 * which the open helpers rely on. Those helpers fill a carrier, load a scene at once and return
 * the manager found in it. Copied stages and floors stay owned by the fixture until TearDown, so
 * tests may hold raw pointers to them.
 */
#include "tests/battle/flow/BattleFlowWorld.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "battle/flow/SceneData.h"
#include "battle/flow/StageManager.h"
#include "client/devtools/StandInGuest.h"
#include "client/net/Request.h"
#include "client/net/controllers/GameController.h"
#include "client/state/MyInfo.h"
#include "data/catalogue/LoadedData.h"
#include "devserver/SeedAccount.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "engine/scene/SceneFile.h"

namespace flowtest {

VESTREL_TYPE(Runner) {}

using Vestrel::LoadedData;
using Vestrel::StageManager;
using Vestrel::Client::MyInfo;
using Vestrel::Client::Controllers::GameController;

// A failed ASSERT returns from here; the test body is then skipped but TearDown still runs, so
// TearDown has to cope with members that were not created yet.
void BattleFlowWorld::SetUp() {
  dataFolder =
      std::filesystem::temp_directory_path() / ("vestrel-flow-" + engine::crypto::NewUuid());
  std::filesystem::create_directories(dataFolder);
  setenv("VESTREL_DATA_DIR", dataFolder.c_str(), 1);
  engine::Preferences::SetShared(engine::Preferences::OpenInMemory());
  engine = std::make_unique<engine::testing::TestEngine>(1.0f / 60.0f);
  physics = std::make_unique<engine::PhysicsWorld2D>();
  client = std::make_unique<engine::HttpClient>();
  // As an engine system the client moves its requests on while the engine steps; taking it out, as
  // ObeliskBattle does, holds replies back.
  engine->AddSystem(client.get());
  Vestrel::Client::Utils::Request::SetHttpClient(client.get());
  MyInfo::Reset();
  boxes = std::make_unique<RecordingAlertBoxCreator>();
  messages = std::make_unique<engine::LogCapture>();

  engine::Result<devserver::Options> seeded = devserver::SeededOptions();
  ASSERT_TRUE(seeded.ok()) << seeded.errorMessage();
  devserver::Options options = seeded.value();
  ChangeStandIn(options);
  server = std::make_unique<devserver::DevServer>(options);
  engine::Result<int> port = server->Start();
  ASSERT_TRUE(port.ok()) << port.errorMessage();
  // Set once Start has succeeded and before sign-in sends its first request.
  engine::Settings::Global().Set(engine::build::SERVER_URL_SETTING, server->Url());
  engine::Settings::Global().Set(engine::build::STORAGE_URL_SETTING, server->Url());

  engine::SceneFile::Install();
  LoadedData::bundlesPath =
      (std::filesystem::path(VESTREL_BINARY_DIR) / "StreamingAssets" / "AssetBundles").string();
  engine::GameObject* holder = engine::GameObject::Create("FlowRunner");
  // Opening a battle replaces the scene. The holder must outlive that, because it runs the loading
  // routines and the event counters below are registered on it.
  engine::DontDestroyOnLoad(holder);
  Runner* runner = holder->AddComponent<Runner>();

  bool failed = false;
  bool signedIn = false;
  runner->StartRoutine(Vestrel::Client::SignInNewGuest(
      "flow", [&] { signedIn = true; },
      [&](const Vestrel::Client::Utils::RequestError&) { failed = true; }));
  // The lambdas write to locals of SetUp by reference, so SetUp waits for them. A failure also
  // ends the wait, so it is reported at once instead of after 30 seconds.
  ASSERT_TRUE(WaitUntil([&] { return signedIn || failed; }, 30));
  ASSERT_FALSE(failed);
  std::optional<GameController::Total> snapshot;
  bool loaded = false;
  runner->StartRoutine(
      GameController::Start([&](const GameController::Total& total) { snapshot = total; },
                            [&](const Vestrel::Client::Utils::RequestError&) { failed = true; }));
  runner->StartRoutine(LoadedData::Load([&] { loaded = true; }, {}));
  ASSERT_TRUE(WaitUntil([&] { return failed || (loaded && snapshot); }, 120));
  ASSERT_FALSE(failed);
  MyInfo::ApplySnapshot(*snapshot);
  runner->StartRoutine(LoadedData::LoadStageBundle());
  ASSERT_TRUE(WaitUntil([] { return LoadedData::stageBundle != nullptr; }, 60));
  // A loading problem can surface as an alert box. The text after << is evaluated only when the
  // assertion fails, so front() is not called on an empty list.
  ASSERT_TRUE(boxes->boxes.empty()) << boxes->boxes.front().message;

  // The counters run on across the battles a test opens; nothing resets them between scenes.
  StageManager::BattleStart.Add(engine::Ref<engine::Object>(holder), [this] { ++battleStarts; });
  StageManager::Win.Add(engine::Ref<engine::Object>(holder), [this] { ++wins; });
  StageManager::Lose.Add(engine::Ref<engine::Object>(holder), [this] { ++losses; });
}

// Order matters: the client leaves the engine while both exist, Request drops its pointer before
// the client is freed, and the engine goes before the physics world and the client. The null
// checks cover a SetUp that stopped early.
void BattleFlowWorld::TearDown() {
  if (engine && client) engine->RemoveSystem(client.get());
  Vestrel::Client::Utils::Request::SetHttpClient(nullptr);
  engine.reset();
  physics.reset();
  client.reset();
  if (server) server->Stop();
  server.reset();
  MyInfo::Reset();
  Vestrel::Client::Utils::Request::accessToken.reset();
  engine::Settings::Global().Unset(engine::build::SERVER_URL_SETTING);
  engine::Settings::Global().Unset(engine::build::STORAGE_URL_SETTING);
  engine::Preferences::SetShared(nullptr);
  messages.reset();
  boxes.reset();
  // Freed after the engine, since a live scene could still hold the raw pointers handed to its
  // carrier.
  privateStages.clear();
  privateFloors.clear();
  std::error_code error;
  std::filesystem::remove_all(dataFolder, error);
  unsetenv("VESTREL_DATA_DIR");
}

// Returns the bundle's own asset, not a copy, so a change to it would reach later users of the
// same stage; StageWithPhases copies first.
Vestrel::StageDataModel* BattleFlowWorld::Stage(const std::string& name) {
  engine::Result<Vestrel::StageDataModel*> stage =
      LoadedData::stageBundle->LoadAsset<Vestrel::StageDataModel>(name);
  EXPECT_TRUE(stage.ok()) << stage.errorMessage();
  return stage ? stage.value() : nullptr;
}

Vestrel::StageDataModel* BattleFlowWorld::StageWithPhases(const std::string& name,
                                                          std::vector<Vestrel::Phase> phases) {
  Vestrel::StageDataModel* original = Stage(name);
  if (!original) return nullptr;
  std::unique_ptr<Vestrel::StageDataModel> copy = original->CreateStageInstance();
  copy->phases = Vestrel::SharedList<Vestrel::Phase>(std::move(phases));
  // The vector holds unique_ptrs, so pointers returned earlier stay valid when it grows.
  privateStages.push_back(std::move(copy));
  return privateStages.back().get();
}

Vestrel::PVEStageManager* BattleFlowWorld::OpenBattle(const std::vector<std::string>& squad,
                                                      Vestrel::StageDataModel* stage) {
  Vestrel::BattleSceneData& carrier = Vestrel::SceneData::Carrier<Vestrel::BattleSceneData>();
  // The carrier has to be filled before the load, which brings the battle up from it.
  carrier.maids = squad;
  carrier.stage = stage;
  engine::Result<void> loaded = engine::SceneManager::LoadSceneNow("Battle");
  EXPECT_TRUE(loaded.ok()) << loaded.errorMessage();
  if (!loaded) return nullptr;
  return engine::FindObjectOfType<Vestrel::PVEStageManager>();
}

Vestrel::ArenaStageManager* BattleFlowWorld::OpenArena(const std::vector<std::string>& team) {
  Vestrel::SceneData::Carrier<Vestrel::ArenaSceneData>().myTeam = team;
  engine::Result<void> loaded = engine::SceneManager::LoadSceneNow("Arena");
  EXPECT_TRUE(loaded.ok()) << loaded.errorMessage();
  if (!loaded) return nullptr;
  return engine::FindObjectOfType<Vestrel::ArenaStageManager>();
}

Vestrel::ObeliskStageManager* BattleFlowWorld::OpenObelisk(const std::vector<std::string>& squad,
                                                           Vestrel::ObeliskFloorDataModel* floor) {
  Vestrel::ObeliskSceneData& carrier = Vestrel::SceneData::Carrier<Vestrel::ObeliskSceneData>();
  carrier.maids = squad;
  carrier.floor = floor;
  engine::Result<void> loaded = engine::SceneManager::LoadSceneNow("Obelisk");
  EXPECT_TRUE(loaded.ok()) << loaded.errorMessage();
  if (!loaded) return nullptr;
  StepFrames(1);
  return engine::FindObjectOfType<Vestrel::ObeliskStageManager>();
}

Vestrel::ObeliskFloorDataModel* BattleFlowWorld::Floor(const std::string& name) {
  engine::Result<Vestrel::ObeliskFloorDataModel*> floor =
      LoadedData::stageBundle->LoadAsset<Vestrel::ObeliskFloorDataModel>(name);
  EXPECT_TRUE(floor.ok()) << floor.errorMessage();
  return floor ? floor.value() : nullptr;
}

Vestrel::ObeliskFloorDataModel* BattleFlowWorld::FloorCopy(const std::string& name,
                                                           const std::string& rename,
                                                           uint32_t timeLimit) {
  Vestrel::ObeliskFloorDataModel* original = Floor(name);
  if (!original) return nullptr;
  std::unique_ptr<Vestrel::ObeliskFloorDataModel> copy = original->CreateObeliskFloorInstance();
  // An empty rename keeps the original's name. The name matters, because the floor and chamber
  // numbers are parsed from it.
  copy->SetName(rename.empty() ? original->name() : rename);
  // 0 keeps the floor's own limit, so a limit of 0 cannot be asked for here.
  if (timeLimit) copy->timeLimit = timeLimit;
  privateFloors.push_back(std::move(copy));
  return privateFloors.back().get();
}

bool BattleFlowWorld::WaitUntil(const std::function<bool()>& done, double seconds) {
  // Game time runs faster than wall time here: with a 1 ms sleep per step of 1/60 s, up to about
  // 16 game seconds can pass in one real second. A condition that already holds costs no step.
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    engine->Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The predicate runs before each step and once more after the last: a limit of 5 gives at most 5
// steps and 6 calls, which matters for predicates that act, such as one that kills enemies.
bool BattleFlowWorld::StepUntil(const std::function<bool()>& done, int limitFrames) {
  for (int i = 0; i < limitFrames; ++i) {
    if (done()) return true;
    engine->Step();
    // Sleeps only while a request is out, so pure game waits run at full speed.
    if (client && client->InFlightCount() > 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

void BattleFlowWorld::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) engine->Step();
}

Vestrel::BattleLogger* BattleFlowWorld::Logger() {
  return engine::FindObjectOfType<Vestrel::BattleLogger>();
}

// Direct children only, in sibling order. A missing path gives an empty list too, so a count of 0
// does not prove that the parent exists.
std::vector<engine::GameObject*> BattleFlowWorld::Children(const std::string& path) {
  std::vector<engine::GameObject*> out;
  engine::GameObject* parent = engine::GameObject::Find(path);
  if (!parent) return out;
  for (int i = 0; i < parent->transform()->childCount(); ++i)
    out.push_back(parent->transform()->GetChild(i)->gameObject());
  return out;
}

std::vector<std::string> BattleFlowWorld::LogFiles() const {
  std::vector<std::string> files;
  std::error_code error;
  // With the error_code overload a missing Logs folder yields an empty list instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(dataFolder / "Logs", error))
    files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace flowtest
