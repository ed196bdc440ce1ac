// Room maids, headless: the CPU of one frame of a room of 100 pieces with ten room maids spawned
// from their templates (wandering, resting, watering, falling, speaking) beside a frame of an
// empty room (goal: the maids' frame under 1 ms); and one path search on a 20 x 16 grid with 100
// taken cells beside a plain breadth-first search of the same grid (the floor of what a search
// can cost).

#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchWorlds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/testing/Harness.h"
#include "mansion/PathFinder.h"
#include "mansion/RoomMaidBehaviour.h"
#include "mansion/RoomManager.h"

using namespace Vestrel;

namespace {

constexpr int PIECES = 100;
constexpr int MAIDS = 10;

struct World {
  engine::testing::TestEngine engine{1.0f / 60};
  engine::PhysicsWorld2D physics;
  bool ready = false;

  World() {
    // Room 0: 100 pieces over the floor (they may overlap) and ten owned maids living in it;
    // room 1: empty.
    ready = benchsupport::OpenMansion(engine, PIECES, MAIDS);
  }
};

World& TheWorld() {
  static World* world = new World();  // lives for the process
  return *world;
}

void BM_RoomFrame(benchmark::State& state) {
  World& world = TheWorld();
  if (!world.ready) {
    state.SkipWithError("the catalogue or the mansion bundle did not load");
    return;
  }
  engine::Random::InitState(7);
  RoomManager* room = RoomManager::Find();
  room->EnterRoom(static_cast<int>(state.range(0)));
  world.engine.StepFrames(120);  // the maids start and choose
  for (auto _ : state) world.engine.Step();
  state.counters["maids"] =
      static_cast<double>(engine::FindObjectsOfType<RoomMaidBehaviour>().size());
}

// 100 taken cells spread over a 20 x 16 grid, leaving a way from corner to corner.
std::vector<OccupyingPosition> Taken() {
  std::vector<OccupyingPosition> taken;
  for (int i = 0; taken.size() < 100; ++i) {
    const int x = -10 + (i * 7) % 20;
    const int y = -8 + (i * 5) % 16;
    if (x == -10 || y == 7 || (x + y) % 3 == 0) continue;
    taken.emplace_back(1, engine::Vector3Int{x, y, 0});
  }
  return taken;
}

void BM_PathSearch(benchmark::State& state) {
  engine::testing::TestEngine engine;
  auto* finder = engine::GameObject::Create("PathFinder")->AddComponent<PathFinder>();
  finder->BuildGrid({-10, -8, 0});
  const std::vector<OccupyingPosition> taken = Taken();
  size_t length = 0;
  for (auto _ : state) {
    PathFinder::Path path = finder->Search({-10, -8, 0}, {9, 7, 0}, taken, "Maid");
    length = path.size();
    benchmark::DoNotOptimize(path.data());
  }
  state.counters["path"] = static_cast<double>(length);
}

void BM_PlainBreadthFirst(benchmark::State& state) {
  const std::vector<OccupyingPosition> taken = Taken();
  size_t length = 0;
  for (auto _ : state) {
    std::vector<char> blocked(20 * 16, 0);
    for (const auto& [id, cell] : taken) blocked[(cell.x + 10) * 16 + (cell.y + 8)] = 1;
    std::vector<int> parent(20 * 16, -1);
    std::deque<int> open{0};
    parent[0] = 0;
    const int target = 19 * 16 + 15;
    while (!open.empty()) {
      const int at = open.front();
      open.pop_front();
      if (at == target) break;
      const int x = at / 16, y = at % 16;
      const int next[4][2] = {{x, y + 1}, {x + 1, y}, {x, y - 1}, {x - 1, y}};
      for (const auto& n : next) {
        if (n[0] < 0 || n[0] >= 20 || n[1] < 0 || n[1] >= 16) continue;
        const int i = n[0] * 16 + n[1];
        if (blocked[i] || parent[i] >= 0) continue;
        parent[i] = at;
        open.push_back(i);
      }
    }
    std::vector<int> path;
    for (int at = target; parent[at] >= 0 && at != 0; at = parent[at]) path.push_back(at);
    length = path.size() + 1;
    benchmark::DoNotOptimize(path.data());
  }
  state.counters["path"] = static_cast<double>(length);
}

}  // namespace

BENCHMARK(BM_RoomFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2);
BENCHMARK(BM_PathSearch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainBreadthFirst)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
