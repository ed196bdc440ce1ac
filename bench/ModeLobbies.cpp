// The game-mode lobbies, headless: the 22 rows of the obelisk lobby built from the stage bundle's
// floors (one BuildRows: the variant choice, the row copies and their Set), beside an empty frame
// of the same engine. The catalogue and the stage bundle are loaded once; each iteration builds
// the rows under a fresh holder and destroys it afterwards (outside the timing).

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "client/net/controllers/GameController.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/scene/SceneZeroBehaviour.h"
#include "client/state/MyInfo.h"
#include "data/catalogue/LoadedData.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/SceneFile.h"
#include "engine/testing/Harness.h"
#include "lobby/ObeliskLobbyCanvasBehaviour.h"

using namespace Vestrel;

namespace {

using Clock = std::chrono::steady_clock;

struct World {
  engine::testing::TestEngine engine;
  std::vector<engine::Ref<ObeliskFloorDataModel>> floors;
  engine::Ref<engine::GameObject> slot;
  bool ready = false;

  World() {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    engine::Preferences::SetShared(engine::Preferences::OpenInMemory());
    engine::SceneFile::Install();
    engine::SceneManager::RegisterScene("Empty", [](engine::Scene&) { return engine::Ok(); });
    SceneZeroBehaviour::firstScene = "Empty";
    if (!engine::SceneManager::LoadSceneNow(SceneZeroBehaviour::START_SCENE)) return;
    engine.StepFrames(2);
    LoadedData::bundlesPath = (engine::Paths::StreamingAssetsFolder() / "AssetBundles").string();
    auto* overlay = LoadingCanvasBehaviour::Find();
    if (!overlay) return;
    bool loaded = false;
    overlay->StartRoutine(LoadedData::Load([&loaded] { loaded = true; }, nullptr));
    overlay->StartRoutine(LoadedData::LoadStageBundle());
    // The bundles are read on another thread: frames a millisecond apart, for at most a minute.
    for (int i = 0; i < 60000 && !(loaded && LoadedData::stageBundle); ++i) {
      engine.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!loaded || !LoadedData::stageBundle) return;
    Client::Controllers::GameController::Total snapshot;
    snapshot.user.id = 1;
    snapshot.user.doneTutorial = true;
    snapshot.user.obeliskFloor = 3;
    snapshot.game.obeliskSeed = 7;
    snapshot.nowServerTime = engine::DateTime(2026, 1, 2, 0, 0, 0, engine::DateTimeKind::Utc);
    snapshot.nowLocalTime = snapshot.nowServerTime;
    Client::MyInfo::ApplySnapshot(snapshot);
    engine::Result<std::vector<ObeliskFloorDataModel*>> all =
        LoadedData::stageBundle->LoadAllAssets<ObeliskFloorDataModel>();
    if (!all) return;
    for (ObeliskFloorDataModel* floor : all.value()) floors.emplace_back(floor);
    slot = LoadedData::FindUIPrefab(ObeliskLobbyCanvasBehaviour::FLOOR_SLOT);
    ready = slot && !floors.empty();
  }
};

World& TheWorld() {
  static World* world = new World();  // lives for the process
  return *world;
}

void BM_ObeliskLobbyRows(benchmark::State& state) {
  World& world = TheWorld();
  if (!world.ready) {
    state.SkipWithError("the catalogue or the stage bundle did not load (run from the build tree)");
    return;
  }
  int rows = 0;
  for (auto _ : state) {
    engine::GameObject* holder = engine::GameObject::Create("ObeliskLobby");
    holder->SetActive(false);
    auto* lobby = holder->AddComponent<ObeliskLobbyCanvasBehaviour>();
    lobby->obeliskFloorSlot = world.slot;
    lobby->totalObeliskFloorDataModels = world.floors;
    const Clock::time_point start = Clock::now();
    lobby->BuildRows();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    rows = holder->transform()->childCount();
    engine::Destroy(holder);
    world.engine.Step();
  }
  state.counters["rows"] = rows;
}

void BM_EmptyFrame(benchmark::State& state) {
  World& world = TheWorld();
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    world.engine.Step();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}

}  // namespace

BENCHMARK(BM_EmptyFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1);
BENCHMARK(BM_ObeliskLobbyRows)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1);
BENCHMARK_MAIN();
