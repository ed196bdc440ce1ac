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
//
// The story battle with its HUD and without (goal: with it, at least 1/1.1 of the frames per wall
// second without it): the same stage, squad, random seed, fixed clock and time scale 1, auto-play
// on. "Battle" as it is (speed and pause toggles, auto toggle, the result screen with its clock,
// the speed setter) against "BattleWithoutHud", the same file without those pieces, where the
// ultimates are pressed by hand at the frames the scene's auto-play pressed them in a first,
// untimed battle. Five maids (the battle above), two and one (longer battles; the one maid's
// battle has an ultimate pressed). Every frame is timed ("mean_us", "p99_us",
// "frames_per_wall_second"), and every battle's log lines are compared with the first battle's of
// as many maids ("same_battle": the share that matched); "hud_share_of_bare_speed" is the goal's
// figure. The two kinds of battle take turns within one benchmark. The voice manager stays in both:
// it draws from the battle's random source (the opening line, the chance of each active line), so
// without it the same seed plays another battle; headless there is no audio system, so it plays
// nothing.

#include <benchmark/benchmark.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "battle/flow/ArenaStageManager.h"
#include "battle/flow/AutoPlayBehaviour.h"
#include "battle/flow/BattleLogger.h"
#include "battle/flow/MyTimeScale.h"
#include "battle/flow/PVEStageManager.h"
#include "battle/flow/SceneData.h"
#include "battle/framework/MaidButtonBehaviour.h"
#include "battle/framework/Party.h"
#include "bench/FrameTimes.h"
#include "bench/SceneCut.h"
#include "bench/StandInSession.h"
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
#include "engine/core/Random.h"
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
#include "engine/ui/Button.h"

namespace {

using Vestrel::LoadedData;
using Vestrel::Client::MyInfo;
using Vestrel::Client::Controllers::GameController;
using Vestrel::Client::Controllers::UserController;

constexpr float GAME_SECONDS = 120;

// The session (sign-in, snapshot, catalogue, stage bundle), stage "1-1" and the five maids.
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

// ---- the story battle with its HUD and without

constexpr uint32_t HUD_SEED = 7;
constexpr const char* WITHOUT_HUD = "BattleWithoutHud";

// An ultimate press: the frame it came in (counted from the ready press) and the button's index.
struct Press {
  int64_t frame;
  size_t button;
};

struct PlayedBattle {
  std::vector<double> frameMicros;
  std::vector<Press> presses;
  // Each log line's word, arguments and clock; instance ids (negative numbers) renumbered by first
  // appearance, since every load of the scene gives its objects new ones.
  std::vector<std::string> lines;
  bool won = false;
};

// The ultimate buttons ("Button" under each maid button), in the panel's child order.
std::vector<engine::Button*> UltimateButtons() {
  std::vector<engine::Button*> buttons;
  engine::GameObject* panel = engine::GameObject::Find(Vestrel::StageManager::MAID_BUTTON_PANEL);
  if (!panel) return buttons;
  for (int i = 0; i < panel->transform()->childCount(); ++i) {
    engine::Transform* child = panel->transform()->GetChild(i);
    if (!child->GetComponent<Vestrel::MaidButtonBehaviour>()) continue;
    engine::Transform* ultimate = child->Find("Button");
    buttons.push_back(ultimate ? ultimate->GetComponent<engine::Button>() : nullptr);
  }
  return buttons;
}

// One battle of the stage on `scene` from the fixed seed at scale 1 with auto-play stored on.
// With `replay`, its presses are made by hand after the frames they came in; without, the presses
// of the scene's own auto-play are recorded.
bool PlayStory(World& world, const std::vector<std::string>& squad, const char* scene,
               const std::vector<Press>* replay, PlayedBattle& played) {
  // The other benchmarks keep their own seed source and auto-play setting.
  struct Restore {
    std::function<uint32_t()> seedSource = Vestrel::Party::randomSeedSource;
    ~Restore() {
      Vestrel::Party::randomSeedSource = seedSource;
      engine::Preferences::Shared().DeleteKey(Vestrel::AutoPlayBehaviour::AUTO_ON);
    }
  } restore;
  engine::Random::InitState(HUD_SEED);
  Vestrel::Party::randomSeedSource = [] { return HUD_SEED; };
  engine::Preferences::Shared().SetString(Vestrel::AutoPlayBehaviour::AUTO_ON, "True");
  engine::Preferences::Shared().DeleteKey(Vestrel::MyTimeScale::TIME_SCALE_KEY);
  Vestrel::MyTimeScale::unpausedTimeScale = 1;
  Vestrel::MyTimeScale::battleSpeed = 1;
  engine::Time::SetTimeScale(1);
  Vestrel::BattleSceneData& carrier = Vestrel::SceneData::Carrier<Vestrel::BattleSceneData>();
  carrier.maids = squad;
  carrier.stage = world.stage;
  if (!engine::SceneManager::LoadSceneNow(scene)) return false;
  auto* manager = engine::FindObjectOfType<Vestrel::PVEStageManager>();
  auto* logger = engine::FindObjectOfType<Vestrel::BattleLogger>();
  if (!manager || !logger) return false;
  world.engine->Step();  // every component's start (the auto toggle reads its preference)
  const std::vector<engine::Button*> buttons = UltimateButtons();
  int64_t frame = 0;
  std::vector<std::pair<engine::Button*, engine::ListenerId>> listeners;
  if (!replay)
    for (size_t i = 0; i < buttons.size(); ++i)
      if (buttons[i])
        listeners.emplace_back(buttons[i], buttons[i]->onClick().Add([&played, &frame, i] {
          played.presses.push_back({frame, i});
        }));
  size_t next = 0;
  manager->StartBattle();
  const float start = engine::Time::time();
  while (logger->InspectResult == Vestrel::BattleLogger::Result::notYet &&
         engine::Time::time() - start < GAME_SECONDS) {
    played.frameMicros.push_back(benchsupport::TimeOneFrame([&] {
      for (; replay && next < replay->size() && (*replay)[next].frame < frame; ++next)
        if (const size_t i = (*replay)[next].button; i < buttons.size() && buttons[i])
          buttons[i]->Click();
      world.engine->Step();
    }));
    ++frame;
    // The start call's reply comes on another thread.
    if (world.client->InFlightCount() > 0)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  for (auto& [button, listener] : listeners) button->onClick().Remove(listener);
  std::map<std::string, size_t> ids;
  for (const auto& line : logger->battleLog.characterLogs) {
    std::istringstream words(line.what);
    std::string text, word;
    while (words >> word) {
      if (word.size() > 1 && word[0] == '-' && std::isdigit(static_cast<unsigned char>(word[1])))
        word = "#" + std::to_string(ids.emplace(word, ids.size()).first->second);
      text += word + " ";
    }
    played.lines.push_back(text + "@" + line.when);
  }
  played.won = Vestrel::StageManager::result == Vestrel::StageManager::Result::win;
  return true;
}

// The first `maids` of the squad, for a battle of as many maids.
std::vector<std::string> Squad(const World& world, int64_t maids) {
  return {world.squad.begin(),
          world.squad.begin() + std::min<int64_t>(maids, static_cast<int64_t>(world.squad.size()))};
}

// The first battle of `maids` maids on "Battle": the presses to replay and the lines every battle
// of as many maids is held to.
const PlayedBattle* Reference(World& world, int64_t maids) {
  static const bool registered = benchsupport::RegisterCutScene(
      "Scenes/Battle", WITHOUT_HUD,
      {.components = {"TimeScaleSetter"},
       .objects = {"FasterToggle", "PauseToggle", "AutoToggle", "BattleResultCanvas"}});
  static std::map<int64_t, std::optional<PlayedBattle>> references;
  if (!registered) return nullptr;
  auto [it, added] = references.try_emplace(maids);
  if (added) {
    PlayedBattle played;
    if (PlayStory(world, Squad(world, maids), "Battle", nullptr, played))
      it->second = std::move(played);
  }
  return it->second ? &*it->second : nullptr;
}

// Each iteration: a battle of state.range(0) maids on "Battle" and one on the same scene without
// its HUD, in turn first, so that the machine's drift falls on both alike.
void BM_StoryHudAgainstNone(benchmark::State& state) {
  World& world = TheWorld();
  const int64_t maids = state.range(0);
  const PlayedBattle* reference = world.stage ? Reference(world, maids) : nullptr;
  if (!reference) {
    state.SkipWithError("no set-up");
    return;
  }
  const std::vector<std::string> squad = Squad(world, maids);
  struct Side {
    std::vector<double> frames;
    double seconds = 0;
    int sameBattles = 0;
  } sides[2];  // with the HUD, without
  bool hudFirst = true;
  for (auto _ : state) {
    for (const bool hud : {hudFirst, !hudFirst}) {
      PlayedBattle played;
      if (!PlayStory(world, squad, hud ? "Battle" : WITHOUT_HUD,
                     hud ? nullptr : &reference->presses, played)) {
        state.SkipWithError("the scene does not open");
        return;
      }
      Side& side = sides[hud ? 0 : 1];
      for (double f : played.frameMicros) side.seconds += f / 1e6;
      side.frames.insert(side.frames.end(), played.frameMicros.begin(), played.frameMicros.end());
      if (played.lines == reference->lines && played.won == reference->won) ++side.sameBattles;
    }
    hudFirst = !hudFirst;
  }
  const double battles = static_cast<double>(state.iterations());
  double perSecond[2];
  for (int i = 0; i < 2; ++i) {
    const std::string name = i == 0 ? "hud_" : "bare_";
    Side& side = sides[i];
    perSecond[i] = static_cast<double>(side.frames.size()) / side.seconds;
    state.counters[name + "frames"] = static_cast<double>(side.frames.size()) / battles;
    state.counters[name + "frames_per_wall_second"] = perSecond[i];
    state.counters[name + "same_battle"] = side.sameBattles / battles;
    benchsupport::ReportFrameTimes(state, side.frames, name);
  }
  state.counters["hud_share_of_bare_speed"] = perSecond[0] / perSecond[1];
  state.counters["ultimates"] = static_cast<double>(reference->presses.size());
  state.counters["won"] = reference->won;
}
// Five maids (the story battle above), two and one.
BENCHMARK(BM_StoryHudAgainstNone)
    ->Arg(5)
    ->Arg(2)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
