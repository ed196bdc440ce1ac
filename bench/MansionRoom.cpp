// The mansion room, headless: milliseconds to enter a room of 100 pieces (a snapshot may hold
// more than the 50 a player can place) beside an empty room, and the CPU of one frame of a piece
// drag whose ghost changes cell every frame, with 10 room maids under "Maids" (the maid check
// runs every frame), beside the same frame without a drag. Goals: entry under 16 ms; the drag's
// cost over the idle frame under 0.2 ms.
//
// One engine for the whole run: the catalogue, the mansion bundle and the snapshot are loaded
// once; the scene is loaded once and the rooms are entered again and again.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/BenchWorlds.h"
#include "client/net/Request.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/testing/Harness.h"
#include "mansion/FurniturePlaceBehaviour.h"
#include "mansion/RoomFurnitureBehaviour.h"
#include "mansion/RoomManager.h"

using namespace Vestrel;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int PIECES = 100;
constexpr int MAIDS = 10;

struct World {
  engine::testing::TestEngine engine;
  bool ready = false;

  World() {
    // Room 0: 100 pieces over the floor (they may overlap); room 1: empty.
    if (!benchsupport::OpenMansion(engine, PIECES, 0)) return;
    // Ten room maids standing about (their own templates come with the room maids).
    engine::GameObject* maids = engine::GameObject::Find("Maids");
    RoomManager* room = RoomManager::Find();
    if (!maids || !room) return;
    for (int i = 0; i < MAIDS; ++i) {
      engine::GameObject* maid = engine::GameObject::Create("Maid");
      maid->transform()->SetParent(maids->transform());
      maid->transform()->SetPosition(room->AnchorWorldPosition({i % 9 - 4, -4, 0}));
    }
    ready = true;
  }
};

World& TheWorld() {
  static World* world = new World();  // lives for the process
  return *world;
}

void BM_RoomEntry(benchmark::State& state) {
  World& world = TheWorld();
  if (!world.ready) {
    state.SkipWithError("the catalogue or the mansion bundle did not load");
    return;
  }
  RoomManager* room = RoomManager::Find();
  const int index = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    room->EnterRoom(index);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    world.engine.Step();  // the previous room's objects go
  }
  state.counters["pieces"] = static_cast<double>(room->roomFurnitureBehaviours.size());
}

void Frames(benchmark::State& state, bool drag) {
  World& world = TheWorld();
  if (!world.ready) {
    state.SkipWithError("the catalogue or the mansion bundle did not load");
    return;
  }
  RoomManager* room = RoomManager::Find();
  room->EnterRoom(0);
  world.engine.Step();
  engine::GameObject* holder = engine::GameObject::Find("PlaceMode");
  auto* mode = holder->GetComponent<FurniturePlaceBehaviour>();
  mode->SetEnabled(true);
  engine::Camera* camera = engine::Camera::main();
  RoomFurnitureBehaviour* piece = room->roomFurnitureBehaviours[0].Get();
  auto screenOf = [&](engine::Vector3Int cell) {
    const engine::Vector3 p = camera->WorldToScreenPoint(room->AnchorWorldPosition(cell));
    return engine::Vector2{p.x, p.y};
  };
  if (drag) {
    mode->touch = engine::Touch{0, screenOf({0, 0, 0}), {}, engine::TouchPhase::Began, 1};
    mode->DragFurniture(piece->gameObject());
  }
  int i = 0;
  for (auto _ : state) {
    // A new cell every frame: the tile, fit and overlap tests run each time.
    if (drag)
      mode->touch = engine::Touch{
          0, screenOf({i % 8 - 4, (i / 8) % 8 - 4, 0}), {}, engine::TouchPhase::Moved, 1};
    ++i;
    world.engine.Step();
  }
  if (drag) {
    mode->touch.phase = engine::TouchPhase::Canceled;
    world.engine.Step();
  }
  mode->SetEnabled(false);
}

void BM_IdleFrame(benchmark::State& state) { Frames(state, false); }
void BM_DragFrame(benchmark::State& state) { Frames(state, true); }

}  // namespace

BENCHMARK(BM_RoomEntry)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond)->MinTime(1);
BENCHMARK(BM_DragFrame)->Unit(benchmark::kMicrosecond)->MinTime(1);
BENCHMARK_MAIN();
