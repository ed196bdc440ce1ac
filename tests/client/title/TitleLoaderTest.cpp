// The title flow over every arrival order of the sign-in token, the bundles, the version answer,
// the snapshot and the maintenance answer, and its failure roads.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "client/state/MyInfo.h"
#include "client/title/TitleLoader.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "engine/testing/Harness.h"
#include "engine/ui/UiFactory.h"
#include "tests/data/RecordingAlertBoxCreator.h"

namespace {

using Vestrel::Client::MyInfo;
using Vestrel::Client::TitleLoader;
using RecordedBox = RecordingAlertBoxCreator::Box;

// Plays the title's start-up against a fake server that stores the callbacks it is given, so each
// test decides when and in which order the answers come. MakeTitle builds the scene and starts the
// loader; Deliver, or a direct call of a stored callback, is an answer; Ready reads the result
// from the widgets and MyInfo::Player. The operations must be installed before MakeTitle, and the
// bundle, version and snapshot callbacks are there only after frames have run with signedIn set.
// Operations, MyInfo and settings are process-wide, so the fixture puts them back.
enum class Arrival { Token, Bundles, Version, Snapshot, Maintenance };

const char* Name(Arrival a) {
  // Indexed by the enum's value, so the names must keep the order of Arrival.
  static const char* NAMES[] = {"token", "bundles", "version", "snapshot", "maintenance"};
  return NAMES[static_cast<int>(a)];
}

// A coroutine that stores the callbacks and ends without waiting, so the end of the operation is
// not its answer. `store` is taken by value to live in the coroutine's frame rather than refer to
// the caller's temporary.
engine::Routine Stored(std::function<void()> store) {
  store();
  co_return;
}

// Operations that hold each answer until the test delivers it.
struct FakeServer {
  bool signedIn = false;
  std::function<void(bool)> maintenance;
  std::function<void()> maintenanceError;
  std::function<void(const std::string&)> version;
  TitleLoader::ErrorHandler versionError;
  std::function<void(const TitleLoader::Total&)> snapshot;
  TitleLoader::ErrorHandler snapshotError;
  std::function<void()> loaded;
  std::vector<std::string> versionRequests;
  std::vector<std::string> scenes;

  // The lambdas capture `this`, so the server must stay at its address while they are installed.
  // Assigning a fresh FakeServer keeps the address and clears the callbacks and records of the
  // round before.
  TitleLoader::Operations Operations() {
    TitleLoader::Operations ops;
    ops.signedIn = [this] { return signedIn; };
    ops.maintenanceCheck = [this](std::function<void(bool)> cb, std::function<void()> err) {
      // The callbacks are captured by copy, since the parameters are gone once the operation has
      // returned and the test calls them later.
      return Stored([this, cb, err] { maintenance = cb, maintenanceError = err; });
    };
    ops.checkUpdate = [this](std::string os, int64_t code,
                             std::function<void(const std::string&)> cb,
                             TitleLoader::ErrorHandler err) {
      return Stored([this, os, code, cb, err] {
        versionRequests.push_back(os + " " + std::to_string(code));
        version = cb, versionError = err;
      });
    };
    ops.gameStart = [this](std::function<void(const TitleLoader::Total&)> cb,
                           TitleLoader::ErrorHandler err) {
      return Stored([this, cb, err] { snapshot = cb, snapshotError = err; });
    };
    ops.loadData = [this](std::function<void()> cb, std::function<void(float)> bar) {
      return Stored([this, cb, bar] {
        // Progress is reported before the bundles finish, so the bar stands at 40 when the test
        // reads it.
        bar(40);
        loaded = cb;
      });
    };
    ops.loadScene = [this](const std::string& scene) { scenes.push_back(scene); };
    return ops;
  }
};

class TitleLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Preferences::SetShared(engine::Preferences::OpenInMemory());
    MyInfo::Reset();
    previous = TitleLoader::SetOperations(server.Operations());
  }
  void TearDown() override {
    TitleLoader::SetOperations(previous);
    // The setting is global, and the desktop tests count on it being unset.
    engine::Settings::Global().Unset("platform.kind");
    MyInfo::Reset();
    engine::Preferences::SetShared(nullptr);
  }

  // The title scene's objects, then the loader (its start-up runs when it is added).
  TitleLoader* MakeTitle() {
    engine::GameObject* canvas = engine::UiFactory::CreateCanvas("TitleCanvas");
    button = engine::UiFactory::CreateButton(canvas, "StartButton", "", {0, 0}, {1920, 1080});
    bar = engine::UiFactory::CreateSlider(canvas, "ProgressBar", {0, -400}, {800, 30});
    bar->SetMaxValue(100);
    touch = engine::UiFactory::CreateElement(canvas, "TouchToStart", {0, -300}, {600, 60});
    message = engine::UiFactory::CreateElement(canvas, "LoadingMessage", {0, -350}, {600, 60});
    update = engine::UiFactory::CreateElement(canvas, "UpdatePlease", {0, 0}, {900, 500});
    touch->SetActive(false);
    update->SetActive(false);
    engine::GameObject* holder = engine::GameObject::Create("TitleLoader");
    // Inactive until its references are set, so that the loader does not start with empty ones.
    holder->SetActive(false);
    auto* loader = holder->AddComponent<TitleLoader>();
    loader->button = engine::Ref<engine::Button>(button);
    loader->progressBar = engine::Ref<engine::Slider>(bar);
    loader->touchToStart = engine::Ref<engine::GameObject>(touch);
    loader->loadingMessageText = engine::Ref<engine::GameObject>(message);
    loader->updatePlease = engine::Ref<engine::GameObject>(update);
    holder->SetActive(true);
    engine.Step();
    return loader;
  }

  static TitleLoader::Total Snapshot(bool finishedTutorial, std::optional<std::string> name) {
    TitleLoader::Total snapshot;
    snapshot.user.id = 5;
    snapshot.user.doneTutorial = finishedTutorial;
    snapshot.user.name = std::move(name);
    return snapshot;
  }

  // An ASSERT here leaves only this function, not the test. It shows that the request went out:
  // the callback is empty until then, and calling an empty std::function throws.
  void Deliver(Arrival arrival, bool maintenanceFlag = false) {
    switch (arrival) {
      case Arrival::Token: server.signedIn = true; break;
      case Arrival::Bundles:
        ASSERT_TRUE(server.loaded);
        server.loaded();
        break;
      case Arrival::Version:
        ASSERT_TRUE(server.version);
        server.version("false");
        break;
      case Arrival::Snapshot:
        ASSERT_TRUE(server.snapshot);
        server.snapshot(Snapshot(true, "Ha-eun"));
        break;
      case Arrival::Maintenance:
        ASSERT_TRUE(server.maintenance);
        server.maintenance(maintenanceFlag);
        break;
    }
    // Gives the loader frames to act on the answer; after the token they are what sends the
    // requests whose callbacks the next arrival needs.
    engine.StepFrames(2);
  }

  bool Ready() const {
    return button->interactable() && touch->activeSelf() && !bar->gameObject()->activeSelf() &&
           !message->activeSelf() && MyInfo::Player != nullptr;
  }

  engine::testing::TestEngine engine;
  RecordingAlertBoxCreator boxes;
  FakeServer server;
  TitleLoader::Operations previous;
  engine::Button* button = nullptr;
  engine::Slider* bar = nullptr;
  engine::GameObject* touch = nullptr;
  engine::GameObject* message = nullptr;
  engine::GameObject* update = nullptr;
};

// Every order in which the answers can come: the requests go out once the token is there, the
// maintenance answer may come at any time. The title is ready after the last one, never before.
TEST_F(TitleLoaderTest, EveryArrivalOrderEndsReadyAndOnlyAtTheEnd) {
  engine::Settings::Global().Set("platform.kind", "android");
  // Starts in ascending order, as std::next_permutation needs to visit all 120 orders.
  std::array<Arrival, 5> order = {Arrival::Token, Arrival::Bundles, Arrival::Version,
                                  Arrival::Snapshot, Arrival::Maintenance};
  int orders = 0;
  do {
    const auto token = std::find(order.begin(), order.end(), Arrival::Token);
    // An answer to a request cannot precede the token that lets the request go out; maintenance is
    // asked without one.
    const bool requestBeforeToken =
        std::any_of(order.begin(), token, [](Arrival a) { return a != Arrival::Maintenance; });
    // In a do-while, continue goes on to the condition, so the next permutation is still taken.
    if (requestBeforeToken) continue;
    ++orders;
    std::string label;
    for (Arrival a : order) label += std::string(Name(a)) + " ";
    SCOPED_TRACE(label);
    server = FakeServer{};
    TitleLoader::SetOperations(server.Operations());
    MyInfo::Reset();
    TitleLoader* loader = MakeTitle();
    EXPECT_FALSE(button->interactable());
    for (size_t i = 0; i < order.size(); ++i) {
      Deliver(order[i]);
      // Ready once bundles, version and snapshot are in: the maintenance answer is not awaited.
      const int needed = static_cast<int>(std::count_if(
          order.begin(), order.begin() + static_cast<std::ptrdiff_t>(i) + 1, [](Arrival a) {
            return a == Arrival::Bundles || a == Arrival::Version || a == Arrival::Snapshot;
          }));
      // For token, bundles, version, snapshot, maintenance the count reaches 3 at the fourth
      // arrival, and the title must stay ready after the fifth.
      EXPECT_EQ(Ready(), needed == 3) << "after " << Name(order[i]);
    }
    EXPECT_EQ(server.versionRequests, std::vector<std::string>{"Android 128"});
    EXPECT_FLOAT_EQ(bar->value(), 40);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_TRUE(loader->assetsLoaded && loader->updateChecked && !loader->isUnderMaintenance);
    // Clears the title's objects away so that the next round builds its own.
    engine::SceneManager::LoadSceneNow("Empty");
  } while (std::next_permutation(order.begin(), order.end(), [](Arrival a, Arrival b) {
    return static_cast<int>(a) < static_cast<int>(b);
  }));
  // The token has to come before the bundles, version and snapshot, which leaves 3! = 6 orders of
  // those, and maintenance fits in any of 5 places: 6 * 5 = 30.
  EXPECT_EQ(orders, 30);
}

TEST_F(TitleLoaderTest, OnTheDesktopNoVersionIsAskedAndTheTouchGoesToLobbyOrIntro) {
  struct Case {
    bool finishedTutorial;
    std::optional<std::string> name;
    const char* scene;
  };
  // Intro needs both an unfinished tutorial and no name at all; an empty name still counts as a
  // name.
  const Case cases[] = {{true, std::nullopt, "Lobby"},
                        {false, "", "Lobby"},
                        {false, "Ha-eun", "Lobby"},
                        {false, std::nullopt, "Intro"}};
  for (const Case& c : cases) {
    server = FakeServer{};
    TitleLoader::SetOperations(server.Operations());
    TitleLoader* loader = MakeTitle();
    server.signedIn = true;
    engine.StepFrames(2);
    // With no version request, the bundles and the snapshot are enough to make the title ready.
    EXPECT_TRUE(server.versionRequests.empty());
    server.loaded();
    server.snapshot(Snapshot(c.finishedTutorial, c.name));
    engine.StepFrames(2);
    ASSERT_TRUE(Ready());
    loader->TitleButtonClicked();
    EXPECT_EQ(server.scenes, std::vector<std::string>{c.scene});
    engine::SceneManager::LoadSceneNow("Empty");
  }
}

TEST_F(TitleLoaderTest, ASnapshotBeforeTheBundlesWaitsForThem) {
  MakeTitle();
  server.signedIn = true;
  engine.StepFrames(2);
  server.snapshot(Snapshot(true, "Ha-eun"));
  engine.StepFrames(5);
  EXPECT_EQ(MyInfo::Player, nullptr);  // not applied before the bundles
  EXPECT_FALSE(touch->activeSelf());
  // The held snapshot is applied now, without being delivered again.
  server.loaded();
  engine.StepFrames(2);
  EXPECT_TRUE(Ready());
}

TEST_F(TitleLoaderTest, MaintenanceBeforeReadyHoldsTheTitleAndAfterReadyStillShowsTheBox) {
  MakeTitle();
  // The maintenance request is out before the token, so its answer can come first.
  server.maintenance(true);
  server.signedIn = true;
  engine.StepFrames(2);
  server.loaded();
  server.snapshot(Snapshot(true, "x"));
  engine.StepFrames(3);
  // Everything else has arrived, so only the maintenance flag keeps the title back.
  EXPECT_FALSE(Ready());
  EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{{"", "SERVER_MAINTENANCE_MESSAGE"}}));
  engine::SceneManager::LoadSceneNow("Empty");

  boxes.boxes.clear();
  server = FakeServer{};
  TitleLoader::SetOperations(server.Operations());
  MakeTitle();
  server.signedIn = true;
  engine.StepFrames(2);
  server.loaded();
  server.snapshot(Snapshot(true, "x"));
  engine.StepFrames(2);
  ASSERT_TRUE(Ready());
  // No frame runs before the check: the box is shown within the callback.
  server.maintenance(true);
  EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{{"", "SERVER_MAINTENANCE_MESSAGE"}}));
}

TEST_F(TitleLoaderTest, FailuresShowTheirBoxesAndLeaveTheTitleWaiting) {
  engine::Settings::Global().Set("platform.kind", "iphone");
  MakeTitle();
  server.maintenanceError();  // the flow goes on
  server.signedIn = true;
  engine.StepFrames(2);
  EXPECT_EQ(server.versionRequests, std::vector<std::string>{"iOS 63"});
  // The arguments are the error code and the message; the empty message falls back to the version
  // check's own box, while SERVER_ERROR below is shown as given.
  server.versionError("500", "");
  server.snapshotError("502", "SERVER_ERROR");
  server.loaded();
  engine.StepFrames(3);
  EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{{"", "SERVER_MAINTENANCE_ERROR_MESSAGE"},
                                                   {"500", "CHECK_UPDATE_ERROR_ALERT_BOX"},
                                                   {"502", "SERVER_ERROR"}}));
  EXPECT_FALSE(button->interactable());
  EXPECT_TRUE(bar->gameObject()->activeSelf());
  EXPECT_TRUE(message->activeSelf());
  server.snapshotError("", "");
  EXPECT_EQ(boxes.boxes.back(), (RecordedBox{"", "GAME_START_ERROR_ALERT_BOX"}));
}

TEST_F(TitleLoaderTest, TheVersionAnswerIsReadAsATruthValue) {
  engine::Settings::Global().Set("platform.kind", "android");
  struct Case {
    const char* answer;
    bool checked;
    bool updatePanel;
  };
  // The answer is trimmed and read without regard to case: false marks the check as done, true
  // opens the update panel, and "maybe" does neither.
  const Case cases[] = {{" FALSE \n", true, false}, {"True", false, true}, {"maybe", false, false}};
  for (const Case& c : cases) {
    server = FakeServer{};
    TitleLoader::SetOperations(server.Operations());
    TitleLoader* loader = MakeTitle();
    server.signedIn = true;
    engine.StepFrames(2);
    server.version(c.answer);
    EXPECT_EQ(loader->updateChecked, c.checked) << c.answer;
    EXPECT_EQ(update->activeSelf(), c.updatePanel) << c.answer;
    engine::SceneManager::LoadSceneNow("Empty");
  }
}

}  // namespace
