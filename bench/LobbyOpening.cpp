// Opening the lobby, headless: milliseconds from the load of the scene "Lobby" until every panel
// is built and the mailbox's reply (from a loopback server) is applied, beside the floor, the
// load of the same scene file with the lobby's own components left out (the bare layout).
// Goal: the lobby within 3x of the floor.
//
// One engine for the whole run: the catalogue (from the bundles the build packed) and the
// snapshot are loaded once; every iteration loads the scene anew.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "bench/SceneCut.h"
#include "client/net/Request.h"
#include "client/net/controllers/GameController.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/scene/SceneZeroBehaviour.h"
#include "client/state/MyInfo.h"
#include "data/catalogue/LoadedData.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/TemplateFile.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LoopbackHttpServer.h"
#include "lobby/MailBoxCanvasBehaviour.h"

using namespace Vestrel;

namespace {

using Clock = std::chrono::steady_clock;

struct World {
  engine::testing::TestEngine engine;
  engine::testing::LoopbackHttpServer server;
  std::unique_ptr<engine::HttpClient> client = std::make_unique<engine::HttpClient>();
  bool ready = false;

  World() {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    engine::Preferences::SetShared(engine::Preferences::OpenInMemory());
    engine.AddSystem(client.get());
    Client::Utils::Request::SetHttpClient(client.get());
    engine::Settings::Global().Set(engine::build::SERVER_URL_SETTING, server.Url(""));
    engine::Settings::Global().Set(engine::build::STORAGE_URL_SETTING, server.Url(""));
    server.Route("GET", "/api/Mail/Box",
                 {.body = R"([{"id": 1, "title": "Gift", "content": "", "toAll": true,
                     "rewards": [{"id": 1, "Category": "Silver", "Type": "MONEYITEM_SILVER",
                                  "Count": 10}], "sendTime": "2026-01-01T00:00:00Z"}])"});
    server.Route("GET", "/api/Game/GachaNoti", {.body = "{}"});
    server.Route("GET", "/api/Game/Notice", {.body = "[]"});
    engine::SceneFile::Install();
    engine::SceneManager::RegisterScene("Empty", [](engine::Scene&) { return engine::Ok(); });
    SceneZeroBehaviour::firstScene = "Empty";
    if (!engine::SceneManager::LoadSceneNow(SceneZeroBehaviour::START_SCENE)) return;
    engine.StepFrames(2);
    LoadedData::bundlesPath = (engine::Paths::StreamingAssetsFolder() / "AssetBundles").string();
    bool loaded = false;
    engine::GameObject* overlay = engine::GameObject::Find("LoadingCanvasManager");
    if (!overlay) return;
    overlay->GetComponent<LoadingCanvasBehaviour>()->StartRoutine(
        LoadedData::Load([&loaded] { loaded = true; }, nullptr));
    // The bundles are read on another thread: frames a millisecond apart, for at most a minute.
    for (int i = 0; i < 60000 && !loaded; ++i) {
      engine.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Client::Controllers::GameController::Total snapshot;
    snapshot.user.id = 1;
    snapshot.user.name = std::string("Bench");
    snapshot.user.doneTutorial = true;
    snapshot.nowServerTime = engine::DateTime(2026, 1, 2, 0, 0, 0, engine::DateTimeKind::Utc);
    snapshot.nowLocalTime = snapshot.nowServerTime;
    Client::MyInfo::ApplySnapshot(snapshot);
    engine::Preferences::Shared().SetString("NewestNoticeID", "0");  // no board at start
    RegisterBare();
    ready = loaded;
  }

  // The Lobby file with the lobby's own components taken out: the layout and the engine's and
  // foundation's widgets only. Bindings of the buttons to the lobby's components go with them.
  static void RegisterBare() {
    benchsupport::RegisterCutScene(
        "Scenes/Lobby", "LobbyBare",
        {.components = {"LobbyRightCanvasBehaviour",   "LobbyPlayerDataUIManager",
                        "LobbyAnnouncementBehaviour",  "RedDotManager",
                        "QuestRedDotBehaviour",        "MailBoxCanvasBehaviour",
                        "QuestSlotBehaviour",          "QuestSlotSorter",
                        "GuideQuestViewBehaviour",     "GuideQuestSlotBehaviour",
                        "QuestCompletePopupBehaviour", "NoticeCanvasBehaviour",
                        "DailyRewardCanvasBehaviour",  "SettingsLoginRewardsViewBehaviour",
                        "UseCouponBehaviour",          "SettingsMasterBehaviour",
                        "SetMasterNameBehaviour",      "ChangeProfileImageBehaviour",
                        "LobbyConfigPanelBehaviour",   "ToNaverCafeButton",
                        "ResetGameBehaviour",          "LobbyPanelSwitch",
                        "LobbyDeveloperPanel"},
         .dropBindings = true});
  }

  bool MailApplied() {
    engine::GameObject* box = engine::GameObject::Find("MailBoxCanvas");
    auto* mail = box ? box->GetComponent<MailBoxCanvasBehaviour>() : nullptr;
    return mail && !mail->mails.empty();
  }
};

World& TheWorld() {
  static World* world = new World();  // lives for the process
  return *world;
}

void Measure(benchmark::State& state, bool lobby) {
  World& world = TheWorld();
  if (!world.ready) {
    state.SkipWithError("the catalogue did not load (run from the build tree)");
    return;
  }
  int64_t waitedFrames = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    engine::SceneManager::LoadSceneNow(lobby ? "Lobby" : "LobbyBare");
    world.engine.Step();  // Start of every component: every panel built
    while (lobby && !world.MailApplied()) {
      world.engine.Step();
      ++waitedFrames;
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  // Frames stepped after the first while the mailbox's reply was on its way.
  state.counters["reply_frames"] =
      benchmark::Counter(static_cast<double>(waitedFrames), benchmark::Counter::kAvgIterations);
}

void BM_LobbyOpening(benchmark::State& state) { Measure(state, true); }
void BM_LobbyBareSceneFloor(benchmark::State& state) { Measure(state, false); }

}  // namespace

BENCHMARK(BM_LobbyBareSceneFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_LobbyOpening)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_MAIN();
