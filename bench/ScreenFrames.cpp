// Frame times of the main screens, drawn by the SDL software renderer offscreen (1280 x 720), for
// a player signed in on the stand-in server with the sample seed account:
//   BM_LobbyFrame          the lobby, its replies in and its panels open as they come;
//   BM_ManageMaidsFrame    the manage-maids list with 200 owned maids;
//   BM_StoryBattleFrame    a story battle of the second chapter (stage "2-1", both of its waves)
//                          with five maids on auto, every frame from the ready button to the
//                          verdict, over whole battles;
//   BM_MansionFrame        the mansion's room of 100 pieces with 10 room maids walking about.
// Each reports the mean and the 99th percentile of one frame (update and drawing) in
// microseconds. Goal: the 99th percentile under 8 ms (half a frame at 60 frames a second).
//
// One engine and one session for the whole run; each benchmark opens its scene and lets it settle
// (its requests answered, its opening animations played) before the frames are timed.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchWorlds.h"
#include "bench/FrameTimes.h"
#include "bench/StandInSession.h"
#include "client/state/MyInfo.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/Unit.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/render/RenderSystem.h"
#include "mansion/RoomManager.h"

namespace {

using Vestrel::LoadedData;
using Vestrel::Client::MyInfo;

constexpr int LIST_MAIDS = 200;
constexpr int ROOM_PIECES = 100;
constexpr int ROOM_MAIDS = 10;
constexpr int SETTLE_FRAMES = 180;  // three seconds of frames
constexpr float BATTLE_SECONDS = 180;

struct World : benchsupport::StandInSession {
  std::unique_ptr<engine::RenderSystem> render;

  bool Open() {
    if (!StandInSession::Open()) return false;
    if (!benchsupport::LoadBundle(*engine, *runner, LoadedData::LoadMansionBundle(),
                                  [] { return LoadedData::mansionBundle != nullptr; }))
      return false;
    render = benchsupport::SoftwareRenderer();
    return render != nullptr;
  }

  // Opens `scene` with the snapshot as the server sent it, changed by `change`, and lets it settle.
  template <typename Change>
  bool OpenScene(const char* scene, Change&& change) {
    benchsupport::Snapshot changed = *snapshot;
    change(changed);
    MyInfo::ApplySnapshot(changed);
    if (!engine::SceneManager::LoadSceneNow(scene)) return false;
    engine->StepFrames(SETTLE_FRAMES);
    return true;
  }
  bool OpenScene(const char* scene) {
    return OpenScene(scene, [](benchsupport::Snapshot&) {});
  }
};

World& TheWorld() {
  static World* world = [] {
    auto* w = new World();
    if (!w->Open()) std::fprintf(stderr, "bench_ScreenFrames: the set-up failed\n");
    return w;
  }();
  return *world;
}

bool Ready(benchmark::State& state, World& world) {
  if (!world.render) state.SkipWithError("no set-up (run from the build tree)");
  return world.render != nullptr;
}

void BM_LobbyFrame(benchmark::State& state) {
  World& world = TheWorld();
  if (!Ready(state, world)) return;
  if (!world.OpenScene("Lobby")) return state.SkipWithError("the lobby does not open");
  benchsupport::TimeFrames(state, [&] { world.engine->Step(); });
}
BENCHMARK(BM_LobbyFrame)->Unit(benchmark::kMicrosecond)->MinTime(2);

// The owned maids, then further records of the catalogue's maids in turn up to LIST_MAIDS.
void FillMaids(benchsupport::Snapshot& snapshot) {
  std::vector<std::string> types;
  for (const auto& unit : LoadedData::totalMaids) {
    std::string key = unit->unitKey;
    if (key.size() > 5 && key.ends_with("_NAME")) types.push_back(key.substr(0, key.size() - 5));
  }
  for (int64_t id = 20000; !types.empty() && snapshot.maids.size() < LIST_MAIDS; ++id) {
    Vestrel::Client::Models::Possessions::Maid maid;
    maid.id = id;
    maid.userId = snapshot.user.id;
    maid.type = types[static_cast<size_t>(id) % types.size()];
    maid.exp = (id * 7919) % 100000;
    maid.passiveLevel = maid.activeLevel = maid.ultimateLevel = 1;
    snapshot.maids.push_back(maid);
  }
}

void BM_ManageMaidsFrame(benchmark::State& state) {
  World& world = TheWorld();
  if (!Ready(state, world)) return;
  if (!world.OpenScene("ManageMaids", FillMaids))
    return state.SkipWithError("the manage-maids screen does not open");
  benchsupport::TimeFrames(state, [&] { world.engine->Step(); });
  state.counters["maids"] = static_cast<double>(MyInfo::MyMaids->TotalPlayerMaids.size());
}
BENCHMARK(BM_ManageMaidsFrame)->Unit(benchmark::kMicrosecond)->MinTime(2);

void BM_StoryBattleFrame(benchmark::State& state) {
  World& world = TheWorld();
  if (!Ready(state, world)) return;
  engine::Result<Vestrel::StageDataModel*> stage =
      LoadedData::stageBundle->LoadAsset<Vestrel::StageDataModel>("2-1");
  if (!stage) return state.SkipWithError("no stage 2-1");
  MyInfo::ApplySnapshot(*world.snapshot);
  const std::vector<std::string> squad = World::Squad({"MAID_ROVEZOD_NAME", "MAID_AKINA_NAME"});
  std::vector<double> frames;
  int verdicts = 0;
  for (auto _ : state) {
    World::StoryBattle battle = World::OpenStoryBattle(stage.value(), squad);
    if (!battle) return state.SkipWithError("the battle does not open");
    world.engine->Step();
    battle.manager->StartBattle();
    const float start = engine::Time::time();
    while (!battle.over() && engine::Time::time() - start < BATTLE_SECONDS)
      frames.push_back(benchsupport::TimeOneFrame([&] { world.engine->Step(); }));
    verdicts += battle.over();
  }
  state.counters["frames"] = static_cast<double>(frames.size());
  benchsupport::ReportFrameTimes(state, frames);
  state.counters["verdicts"] = verdicts;
  state.counters["squad"] = static_cast<double>(squad.size());
}
BENCHMARK(BM_StoryBattleFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MansionFrame(benchmark::State& state) {
  World& world = TheWorld();
  if (!Ready(state, world)) return;
  engine::Random::InitState(7);
  if (!world.OpenScene("Mansion", [](benchsupport::Snapshot& snapshot) {
        benchsupport::AddFullRoom(snapshot, ROOM_PIECES, ROOM_MAIDS);
      }))
    return state.SkipWithError("the mansion does not open");
  Vestrel::RoomManager* room = Vestrel::RoomManager::Find();
  if (!room) return state.SkipWithError("no room manager");
  room->EnterRoom(0);
  world.engine->StepFrames(SETTLE_FRAMES);  // the maids start and choose
  benchsupport::TimeFrames(state, [&] { world.engine->Step(); });
  state.counters["pieces"] = static_cast<double>(room->roomFurnitureBehaviours.size());
}
BENCHMARK(BM_MansionFrame)->Unit(benchmark::kMicrosecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
