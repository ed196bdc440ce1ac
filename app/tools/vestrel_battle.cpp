// vestrel_battle: plays one battle headless on auto against the stand-in server: a story stage,
// an arena match against the stand-in's seeded opponent, or an obelisk floor's first chamber.
//
//   vestrel_battle --stage 1-1 | --arena | --obelisk FLOOR
//                  [--squad KEY,...] [--seed N] [--speed 2] [--limit SECONDS]
//
// Starts the stand-in server (seeded account, in memory) on a free loopback port, signs in a
// stand-in guest, takes the snapshot, the catalogue and the stage bundle, fills the mode's carrier
// (the squad given, else the first five maids of the player's list) and opens "Battle", "Arena"
// or "Obelisk" (floor "OF_<FLOOR>_0"); presses ready with auto-play on and steps 60 frames a
// second, as fast as it can, until the battle logger's verdict. Its last line is
//
//   result WIN|LOSE score N frames F
//
// with the checker's score of the log and the frames from the ready press to the verdict. A
// battle with no verdict after --limit seconds of game time (default 900) is counted as lost,
// its log scored as it stands, and the exit status is 3. Set-up failures exit with 1, bad
// arguments with 2. The log file goes to the persistent data folder ($VESTREL_DATA_DIR; a fresh
// temporary folder when it is not set). Preferences stay in memory.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "battle/flow/ArenaStageManager.h"
#include "battle/flow/AutoPlayBehaviour.h"
#include "battle/flow/BattleLogger.h"
#include "battle/flow/MyTimeScale.h"
#include "battle/flow/ObeliskStageManager.h"
#include "battle/flow/PVEStageManager.h"
#include "battle/flow/SceneData.h"
#include "battle/framework/MaidButtonBehaviour.h"
#include "battle/framework/Party.h"
#include "client/devtools/StandInGuest.h"
#include "client/net/Request.h"
#include "client/net/controllers/GameController.h"
#include "client/state/MyInfo.h"
#include "data/catalogue/LoadedData.h"
#include "data/logics/battle/BattleInspector.h"
#include "devserver/DevServer.h"
#include "devserver/SeedAccount.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Toggle.h"

namespace {

using Vestrel::LoadedData;
using Vestrel::Client::MyInfo;
using Vestrel::Client::Controllers::GameController;

constexpr float FRAME = 1.0f / 60.0f;

// Runs the set-up routines.
class BattleRunner : public engine::Behaviour {
  VESTREL_OBJECT(BattleRunner, engine::Behaviour)
};

}  // namespace

VESTREL_TYPE(BattleRunner) {}

namespace {

enum class Mode { story, arena, obelisk };

struct Options {
  Mode mode = Mode::story;
  std::string stage;
  uint32_t floor = 0;
  std::vector<std::string> squad;
  std::optional<uint32_t> seed;
  float speed = 1;
  float limit = 900;
};

void PrintUsage() {
  std::fprintf(stderr,
               "usage: vestrel_battle --stage ID | --arena | --obelisk FLOOR [--squad KEY,...] "
               "[--seed N] [--speed 1|2] [--limit SECONDS]\n");
}

bool ParseNumber(const char* text, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return end && end != text && *end == '\0';
}

bool Parse(int argc, char** argv, Options& options) {
  int modes = 0;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    double number = 0;
    if (std::strcmp(argv[i], "--stage") == 0 && hasValue) {
      options.stage = argv[++i];
      ++modes;
    } else if (std::strcmp(argv[i], "--arena") == 0) {
      options.mode = Mode::arena;
      ++modes;
    } else if (std::strcmp(argv[i], "--obelisk") == 0 && hasValue &&
               ParseNumber(argv[++i], number) && number >= 0 && number <= 4294967295.0 &&
               number == static_cast<double>(static_cast<uint32_t>(number))) {
      options.mode = Mode::obelisk;
      options.floor = static_cast<uint32_t>(number);
      ++modes;
    } else if (std::strcmp(argv[i], "--squad") == 0 && hasValue) {
      std::stringstream keys(argv[++i]);
      for (std::string key; std::getline(keys, key, ',');)
        if (!key.empty()) options.squad.push_back(key);
    } else if (std::strcmp(argv[i], "--seed") == 0 && hasValue && ParseNumber(argv[++i], number) &&
               number >= 0 && number <= 4294967295.0) {
      options.seed = static_cast<uint32_t>(number);
    } else if (std::strcmp(argv[i], "--speed") == 0 && hasValue && ParseNumber(argv[++i], number) &&
               (number == 1 || number == 2)) {
      options.speed = static_cast<float>(number);
    } else if (std::strcmp(argv[i], "--limit") == 0 && hasValue && ParseNumber(argv[++i], number) &&
               number > 0) {
      options.limit = static_cast<float>(number);
    } else {
      return false;
    }
  }
  if (modes != 1) return false;
  return options.mode != Mode::story || !options.stage.empty();
}

// Frames, a millisecond apart, until `done` or `seconds` of wall time.
bool WaitUntil(engine::Engine& engine, const std::function<bool()>& done, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    engine.Tick(FRAME);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "vestrel_battle: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    PrintUsage();
    return 2;
  }
  if (!std::getenv("VESTREL_DATA_DIR")) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vestrel-battle-" + engine::crypto::NewUuid());
    std::filesystem::create_directories(folder);
    setenv("VESTREL_DATA_DIR", folder.c_str(), 1);
  }
  engine::Preferences::SetShared(engine::Preferences::OpenInMemory());

  engine::Engine engine;
  engine::PhysicsWorld2D physics;
  engine.AddSystem(&engine::HttpClient::Shared());
  engine::SceneFile::Install();

  devserver::Options serverOptions;
  engine::Result<devserver::json> seed =
      devserver::ReadSeedAccount(devserver::DefaultSeedAccountPath());
  if (!seed) return Fail("no seed account: " + seed.errorMessage());
  serverOptions.seedAccount = seed.value();
  devserver::DevServer server(serverOptions);
  engine::Result<int> port = server.Start();
  if (!port) return Fail("the stand-in server does not start: " + port.errorMessage());
  engine::Settings::Global().Set(engine::build::SERVER_URL_SETTING, server.Url());
  engine::Settings::Global().Set(engine::build::STORAGE_URL_SETTING, server.Url());

  engine::GameObject* holder = engine::GameObject::Create("BattleRunner");
  engine::DontDestroyOnLoad(holder);
  auto* runner = holder->AddComponent<BattleRunner>();
  bool failed = false;
  bool signedIn = false;
  auto onError = [&failed](const Vestrel::Client::Utils::RequestError& error) {
    std::fprintf(stderr, "vestrel_battle: %s %s\n", error.code().c_str(), error.message().c_str());
    failed = true;
  };
  runner->StartRoutine(Vestrel::Client::SignInNewGuest(
      "battle", [&] { signedIn = true; }, onError));
  if (!WaitUntil(
          engine, [&] { return signedIn || failed; }, 30) ||
      failed)
    return Fail("the guest sign-in failed");
  std::optional<GameController::Total> snapshot;
  bool loaded = false;
  runner->StartRoutine(GameController::Start(
      [&](const GameController::Total& total) { snapshot = total; }, onError));
  runner->StartRoutine(LoadedData::Load([&] { loaded = true; }, {}));
  if (!WaitUntil(
          engine, [&] { return failed || (loaded && snapshot); }, 300) ||
      failed)
    return Fail("the snapshot or the catalogue did not load");
  MyInfo::ApplySnapshot(*snapshot);
  runner->StartRoutine(LoadedData::LoadStageBundle());
  if (!WaitUntil(
          engine, [] { return LoadedData::stageBundle != nullptr; }, 120))
    return Fail("the stage bundle did not open");

  if (options.squad.empty() && MyInfo::MyMaids)
    for (const auto& maid : MyInfo::MyMaids->TotalPlayerMaids)
      if (maid.unit && options.squad.size() < Vestrel::StageManager::MAX_SQUAD)
        options.squad.push_back(maid.unit->unitKey);
  const char* sceneName = "Battle";
  if (options.mode == Mode::story) {
    engine::Result<Vestrel::StageDataModel*> stage =
        LoadedData::stageBundle->LoadAsset<Vestrel::StageDataModel>(options.stage);
    if (!stage) return Fail("no stage " + options.stage + ": " + stage.errorMessage());
    Vestrel::BattleSceneData& carrier = Vestrel::SceneData::Carrier<Vestrel::BattleSceneData>();
    carrier.maids = options.squad;
    carrier.stage = stage.value();
  } else if (options.mode == Mode::arena) {
    sceneName = "Arena";
    Vestrel::SceneData::Carrier<Vestrel::ArenaSceneData>().myTeam = options.squad;
  } else {
    sceneName = "Obelisk";
    const std::string name = "OF_" + std::to_string(options.floor) + "_0";
    engine::Result<Vestrel::ObeliskFloorDataModel*> floor =
        LoadedData::stageBundle->LoadAsset<Vestrel::ObeliskFloorDataModel>(name);
    if (!floor) return Fail("no obelisk floor " + name + ": " + floor.errorMessage());
    Vestrel::ObeliskSceneData& carrier = Vestrel::SceneData::Carrier<Vestrel::ObeliskSceneData>();
    carrier.maids = options.squad;
    carrier.floor = floor.value();
  }

  if (options.seed) {
    const uint32_t value = *options.seed;
    engine::Random::InitState(value);
    Vestrel::Party::randomSeedSource = [value] { return value; };
  }
  if (engine::Result<void> opened = engine::SceneManager::LoadSceneNow(sceneName); !opened)
    return Fail(std::string("the scene ") + sceneName + " does not open: " + opened.errorMessage());
  auto* manager = engine::FindObjectOfType<Vestrel::StageManager>();
  auto* logger = engine::FindObjectOfType<Vestrel::BattleLogger>();
  if (!manager || !logger)
    return Fail(std::string("the scene ") + sceneName + " has no stage manager or no logger");
  if (auto* story = dynamic_cast<Vestrel::PVEStageManager*>(manager);
      story && !story->hasStageInfo())
    return Fail("the story stage manager has no stage");

  // Auto-play: the arena and obelisk scenes carry theirs; the story runner adds one over the
  // squad's buttons. Switched on once it has started, at the chosen speed.
  Vestrel::AutoPlayBehaviour* autoPlay = engine::FindObjectOfType<Vestrel::AutoPlayBehaviour>();
  if (!autoPlay) {
    engine::GameObject* autoHolder = engine::GameObject::Create("AutoPlay");
    auto* autoToggle = autoHolder->AddComponent<engine::Toggle>();
    autoPlay = autoHolder->AddComponent<Vestrel::AutoPlayBehaviour>();
    autoPlay->autoplayToggle = autoToggle;
    autoPlay->maidButtonPanel = engine::GameObject::Find(Vestrel::StageManager::MAID_BUTTON_PANEL);
  }
  engine.Tick(FRAME);
  if (engine::Toggle* toggle = autoPlay->autoplayToggle.Get()) toggle->SetIsOnWithoutNotify(true);
  Vestrel::MyTimeScale::unpausedTimeScale = options.speed;
  Vestrel::MyTimeScale::battleSpeed = options.speed;
  engine::Time::SetTimeScale(options.speed);

  if (auto* arena = dynamic_cast<Vestrel::ArenaStageManager*>(manager)) {
    arena->ReadyButtonClicked();
  } else {
    manager->StartBattle();
  }
  const float start = engine::Time::time();
  int64_t frames = 0;
  engine::HttpClient& http = engine::HttpClient::Shared();
  bool timedOut = false;
  while (logger->InspectResult == Vestrel::BattleLogger::Result::notYet) {
    if (engine::Time::time() - start > options.limit) {
      timedOut = true;
      break;
    }
    engine.Tick(FRAME);
    ++frames;
    // The start call's reply comes on another thread.
    if (http.InFlightCount() > 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  int score = logger->inspectNumber;
  if (timedOut) {
    std::fprintf(stderr, "vestrel_battle: no verdict after %.0f s of game time; counted as lost\n",
                 static_cast<double>(options.limit));
    logger->battleLog.elapsedTime = Vestrel::BattleLogger::ClockText(logger->elapsedTime);
    score =
        logger->battleType == Vestrel::BattleLogger::BattleType::obelisk
            ? Vestrel::Common::Logics::Battle::ObeliskInspector().Inspect(&logger->battleLog, {})
            : Vestrel::Common::Logics::Battle::BattleInspector().Inspect(&logger->battleLog, {});
  }
  const bool won = !timedOut && Vestrel::StageManager::result == Vestrel::StageManager::Result::win;
  if (!logger->lastLogFile.empty()) std::printf("log %s\n", logger->lastLogFile.c_str());
  std::printf("result %s score %d frames %lld\n", won ? "WIN" : "LOSE", score,
              static_cast<long long>(frames));
  std::fflush(stdout);
  return timedOut ? 3 : 0;
}
