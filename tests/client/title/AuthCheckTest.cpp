// The sign-in watchdog without a server: the restart offer over the snapshot's local time and the
// watchdog's creation time (from 06:00 on a day whose 05:00 came after the snapshot, once per
// process), and the start without a token, which opens "Reauth" and offers nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/auth/AuthCheckBehaviour.h"
#include "client/net/Request.h"
#include "client/net/Router.h"
#include "client/state/MyInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/Harness.h"
#include "tests/data/RecordingAlertBoxCreator.h"

namespace {

using Vestrel::AuthCheckBehaviour;
using Vestrel::Client::MyInfo;
using Vestrel::Client::Utils::Request;
using Vestrel::Client::Utils::Router;

// Keeps the alert boxes' actions, so that a test can press them.
class PressableBoxes : public RecordingAlertBoxCreator {
 public:
  engine::GameObject* ShowAlertBox(const std::string& key, Action action) override {
    actions.push_back(std::move(action));
    return RecordingAlertBoxCreator::ShowAlertBox(key, {});
  }
  std::vector<Action> actions;
};

engine::DateTime At(int day, int hour, int minute) {
  return engine::DateTime(2026, 3, day, hour, minute, 0);
}

class AuthCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Preferences::SetShared(engine::Preferences::OpenInMemory());
    for (const char* name : {"Here", "Reauth", "Title"})
      engine::SceneManager::RegisterScene(name, [](engine::Scene&) { return engine::Ok(); });
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Here").ok());
  }
  void TearDown() override {
    Request::accessToken.reset();
    engine::Preferences::SetShared(nullptr);
  }

  // A snapshot carrying `snapshotLocal`, then `minutesLater` of real time with a fresh token.
  void SnapshotThenWait(engine::DateTime snapshotLocal, double minutesLater) {
    Request::accessToken = "token";
    MyInfo::SetTimes(snapshotLocal, snapshotLocal);
    engine.Step(static_cast<float>(minutesLater * 60));
    MyInfo::lastTokenCheckTime = MyInfo::NowTime();  // refreshed a moment ago
  }
  void CreateWatchdog() {
    engine::GameObject::Create("AuthCheck")->AddComponent<AuthCheckBehaviour>();
    engine.Step();
  }

  engine::testing::TestEngine engine;
  PressableBoxes boxes;
};

TEST_F(AuthCheckTest, TheRestartOfferComesFromSixOnADayThatBeganAfterTheSnapshot) {
  struct Case {
    const char* what;
    engine::DateTime snapshot;
    double minutesLater;
    bool offered;
  };
  const Case cases[] = {
      {"04:50, watchdog at 05:30", At(10, 4, 50), 40, false},
      {"04:50, watchdog at 06:00", At(10, 4, 50), 70, true},
      {"04:50, watchdog at 05:59", At(10, 4, 50), 69, false},
      {"05:10, watchdog at 07:00", At(10, 5, 10), 110, false},
      {"23:00 the day before, watchdog at 06:30", At(9, 23, 0), 450, true},
      {"23:00 the day before, watchdog at 02:00", At(9, 23, 0), 180, false},
      {"15:00, watchdog at 09:00 the next day", At(10, 15, 0), 18 * 60, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AuthCheckBehaviour::initialized = false;
    boxes.alerts.clear();
    SnapshotThenWait(c.snapshot, c.minutesLater);
    CreateWatchdog();
    EXPECT_EQ(boxes.alerts, c.offered ? std::vector<std::string>{"GAME_INITIALIZE_ALERT_BOX"}
                                      : std::vector<std::string>{});
    EXPECT_EQ(AuthCheckBehaviour::initialized, c.offered);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Here");
  }
}

TEST_F(AuthCheckTest, TheOfferIsMadeOncePerProcessAndItsButtonReloadsTheTitle) {
  SnapshotThenWait(At(10, 4, 50), 70);
  CreateWatchdog();
  CreateWatchdog();
  ASSERT_EQ(boxes.alerts.size(), 1u);
  ASSERT_EQ(boxes.actions.size(), 1u);
  boxes.actions.front()();
  engine.Step();
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Title");
  CreateWatchdog();
  EXPECT_EQ(boxes.alerts.size(), 1u);
}

TEST_F(AuthCheckTest, WithoutATokenItRemembersTheSceneAndOpensReauthAndOffersNothing) {
  // The first start of the process after 06:00: no token and no snapshot yet.
  engine.Step(45 * 60);
  CreateWatchdog();
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Reauth");
  EXPECT_EQ(Router::callbackSceneName, "Here");
  EXPECT_TRUE(boxes.alerts.empty());
  EXPECT_FALSE(AuthCheckBehaviour::initialized);

  // With a token but before any snapshot there is no game day to restart either.
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Here").ok());
  Request::accessToken = "token";
  MyInfo::lastTokenCheckTime = MyInfo::NowTime();
  CreateWatchdog();
  EXPECT_TRUE(boxes.alerts.empty());
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Here");
}

}  // namespace
