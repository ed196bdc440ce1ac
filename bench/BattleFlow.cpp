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
#include <cstdio>
#include <string>
#include <vector>

#include "battle/flow/ArenaStageManager.h"
#include "battle/flow/BattleLogger.h"
#include "battle/flow/PVEStageManager.h"
#include "battle/flow/SceneData.h"
#include "bench/StandInSession.h"
#include "client/state/MyInfo.h"
#include "data/catalogue/LoadedData.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace {

using Vestrel::LoadedData;
using Vestrel::Client::MyInfo;

constexpr float GAME_SECONDS = 120;

using StoryBattle = benchsupport::StandInSession::StoryBattle;

struct World : benchsupport::StandInSession {
  Vestrel::StageDataModel* stage = nullptr;
  std::vector<std::string> squad;

  bool Open() {
    if (!StandInSession::Open()) return false;
    engine::Result<Vestrel::StageDataModel*> found =
        LoadedData::stageBundle->LoadAsset<Vestrel::StageDataModel>("1-1");
    if (!found) return false;
    stage = found.value();
    squad = Squad({"MAID_ROVEZOD_NAME", "MAID_AKINA_NAME"});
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
    StoryBattle battle = World::OpenStoryBattle(world.stage, world.squad);
    if (!battle) {
      state.SkipWithError("the scene does not open");
      return;
    }
    const auto begin = std::chrono::steady_clock::now();
    const float start = engine::Time::time();
    battle.manager->StartBattle();
    while (!battle.over() && engine::Time::time() - start < GAME_SECONDS) {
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
