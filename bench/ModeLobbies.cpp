// The game-mode lobbies, headless: the 22 rows of the obelisk lobby built from the stage bundle's
// floors (one BuildRows: the variant choice, the row copies and their Set), one 15-row chunk of
// the arena leaderboard over a ranking of 200 users (the row copies from the interface bundle's
// template, the list's layout, the rows' contents and the last row's first look), beside an empty
// frame of the same engine. The catalogue and the stage bundle are loaded once; each iteration
// builds the rows under a fresh holder and destroys it afterwards (outside the timing).

#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/BenchWorlds.h"
#include "bench/FrameTimes.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/state/MyInfo.h"
#include "data/catalogue/LoadedData.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiFactory.h"
#include "lobby/ObeliskLobbyCanvasBehaviour.h"
#include "lobby/PvpLobbyCanvasBehaviour.h"

using namespace Vestrel;

namespace {

using Clock = std::chrono::steady_clock;

struct World {
  engine::testing::TestEngine engine;
  std::vector<engine::Ref<ObeliskFloorDataModel>> floors;
  engine::Ref<engine::GameObject> slot;
  engine::Ref<engine::GameObject> leaderboardRow;
  engine::GameObject* canvas = nullptr;
  std::vector<Client::Models::User> ranking;  // 200 users, best first, a tie every tenth
  bool ready = false;

  World() {
    benchsupport::Quiet();
    if (!benchsupport::LoadCatalogue(engine)) return;
    auto* overlay = LoadingCanvasBehaviour::Find();
    if (!benchsupport::LoadBundle(engine, *overlay, LoadedData::LoadStageBundle(),
                                  [] { return LoadedData::stageBundle != nullptr; }))
      return;
    benchsupport::Snapshot snapshot = benchsupport::PlayerSnapshot();
    snapshot.user.obeliskFloor = 3;
    snapshot.game.obeliskSeed = 7;
    Client::MyInfo::ApplySnapshot(snapshot);
    engine::Result<std::vector<ObeliskFloorDataModel*>> all =
        LoadedData::stageBundle->LoadAllAssets<ObeliskFloorDataModel>();
    if (!all) return;
    for (ObeliskFloorDataModel* floor : all.value()) floors.emplace_back(floor);
    slot = LoadedData::FindUIPrefab(ObeliskLobbyCanvasBehaviour::FLOOR_SLOT);
    leaderboardRow = LoadedData::FindUIPrefab("LeaderboardRow");
    canvas = engine::UiFactory::CreateCanvas("Bench");
    for (int64_t i = 0; i < 200; ++i) {
      Client::Models::User user;
      user.id = 1000 + i;
      user.name = "Player " + std::to_string(i);
      user.arenaPoint = 3000 - static_cast<uint32_t>(i - i % 10 / 9);
      user.rank = static_cast<uint32_t>(i + 1);
      user.profileImageIndex = static_cast<uint32_t>(i % LoadedData::PROFILE_SPRITE_COUNT);
      ranking.push_back(user);
    }
    ready = slot && leaderboardRow && !floors.empty();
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

void BM_LeaderboardChunk(benchmark::State& state) {
  World& world = TheWorld();
  if (!world.ready) {
    state.SkipWithError("the catalogue or the stage bundle did not load (run from the build tree)");
    return;
  }
  int rows = 0;
  std::vector<double> chunks;  // microseconds per chunk
  for (auto _ : state) {
    // The list as the arena lobby's scene has it: a vertical scroll view whose content is laid
    // out by a vertical layout and sized by a fitter.
    engine::ScrollRect* list =
        engine::UiFactory::CreateScrollView(world.canvas, "Leaderboard", {450, -60}, {900, 820});
    engine::GameObject* content = list->content()->gameObject();
    auto* layout = content->AddComponent<engine::VerticalLayoutGroup>();
    layout->SetSpacing(8);
    engine::RectOffset padding;
    padding.left = padding.right = padding.top = 10;
    padding.bottom = 420;
    layout->SetPadding(padding);
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    content->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    engine::GameObject* holder = engine::GameObject::Create("PvpLobby");
    holder->SetActive(false);  // no requests: the ranking is handed over below
    auto* lobby = holder->AddComponent<PvpLobbyCanvasBehaviour>();
    lobby->leaderboardElement = world.leaderboardRow;
    lobby->leaderboardPanel = engine::Ref<engine::GameObject>(content);
    lobby->rankedUsers = world.ranking;
    const double us = benchsupport::TimeOneFrame([&] { lobby->LoadMoreLeaderboardPlayers(); });
    state.SetIterationTime(us / 1e6);
    chunks.push_back(us);
    rows = content->transform()->childCount();
    engine::Destroy(list->gameObject());
    engine::Destroy(holder);
    world.engine.Step();
  }
  state.counters["rows"] = rows;
  benchsupport::ReportFrameTimes(state, chunks);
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
BENCHMARK(BM_LeaderboardChunk)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1);
BENCHMARK_MAIN();
