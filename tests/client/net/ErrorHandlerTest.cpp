// The shared error handling over typed request errors: every handler's precedence as one table
// (status x body -> boxes, the button's scene, the ban query, the maintenance check, battleError,
// the overlay), the battle starts that leave the fight for every failure, the standard handlers'
// fallback keys, and the overlay that the routines leave alone.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/net/ErrorHandler.h"
#include "client/net/Router.h"
#include "client/net/controllers/UserController.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "data/AlertBoxCreator.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/Settings.h"
#include "engine/testing/LoopbackHttpServer.h"
#include "tests/client/net/NetTestSupport.h"

namespace Vestrel::Client::Testing {
namespace {

using engine::ErrorKind;
using engine::testing::LoopbackHttpServer;
using engine::testing::ScriptedReply;
using Utils::ErrorHandler;
using Utils::RequestError;

// Records boxes with their buttons' actions.
class BoxRecorder : public AlertBoxCreator {
 public:
  struct Box {
    std::string kind;  // "error", "alert", "ban"
    std::string code;
    std::string message;
    Action action;
  };
  BoxRecorder() : previous_(AlertBoxCreator::Install(this)) {}
  ~BoxRecorder() override { AlertBoxCreator::Install(previous_); }
  engine::GameObject* ShowAlertBox(const std::string& key, Action action) override {
    boxes.push_back({"alert", "", key, std::move(action)});
    return nullptr;
  }
  engine::GameObject* ShowErrorAlertBox(const std::string& code, const std::string& message,
                                        Action action) override {
    boxes.push_back({"error", code, message, std::move(action)});
    return nullptr;
  }
  engine::GameObject* ShowDialogBox(const std::string& key, Action, Action) override {
    boxes.push_back({"dialog", "", key, {}});
    return nullptr;
  }
  engine::GameObject* ShowBanAlertBox(uint32_t days, const std::string& reason) override {
    boxes.push_back({"ban", std::to_string(days), reason, {}});
    return nullptr;
  }
  std::vector<Box> boxes;

 private:
  AlertBoxCreator* previous_;
};

const char* const SCENES[] = {"Screen", "Reauth", "Login", "Title", "PvpLobby", "SelectChapter"};

class ErrorHandlerTest : public NetTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.running()) << server.startError();
    PointAt(server.Url(""));
    engine::Settings::Global().Set(engine::build::STORAGE_URL_SETTING, server.Url(""));
    server.Route("GET", "/server-maintenance/check", ScriptedReply{.body = "false"});
    server.Route("GET", "/api/User/GetBanInfo",
                 ScriptedReply{.body = R"({"banDays": 3, "banReason": "cheating"})"});
    for (const char* scene : SCENES)
      engine::SceneManager::RegisterScene(scene, [](engine::Scene&) { return engine::Ok(); });
  }
  void TearDown() override {
    engine::Settings::Global().Unset(engine::build::STORAGE_URL_SETTING);
    NetTest::TearDown();
  }

  // The surviving overlay object with its overlay child.
  void MakeOverlay() {
    engine::GameObject* manager = engine::GameObject::Create(LoadingCanvasBehaviour::OBJECT_NAME);
    engine::GameObject::Create("Overlay")->transform()->SetParent(manager->transform());
    manager->AddComponent<LoadingCanvasBehaviour>();
  }

  // What one handler call led to, once the routines it started have answered.
  struct Result {
    std::vector<BoxRecorder::Box> boxes;
    bool maintenanceChecked = false;
    bool banQueried = false;
    bool battleError = false;
    int overlayCount = 0;
    std::string sceneAfterButton;  // the scene the first box's button opened ("" for none)
  };
  Result Run(void (*handler)(const RequestError&), const RequestError& error, bool overlay = true) {
    Result result;
    BoxRecorder boxes;
    EXPECT_TRUE(engine::SceneManager::LoadSceneNow("Screen").ok());
    if (overlay && !LoadingCanvasBehaviour::Find()) MakeOverlay();
    server.ClearRequests();
    LoadingCanvasBehaviour::ShowCanvas();  // the screen's own show before its call
    LoadingCanvasBehaviour::ShowCanvas();  // and another call's, still under way
    engine::ListenerId listener =
        ErrorHandler::battleError().Add([&result] { result.battleError = true; });
    handler(error);
    ErrorHandler::battleError().Remove(listener);
    // Let the maintenance check and the ban query (sent by now, if at all) answer.
    EXPECT_TRUE(StepUntil([&] { return client->InFlightCount() == 0; }));
    engine.StepFrames(3);
    for (const auto& request : server.Requests()) {
      result.maintenanceChecked |= request.path == "/server-maintenance/check";
      result.banQueried |= request.path == "/api/User/GetBanInfo";
    }
    result.overlayCount = LoadingCanvasBehaviour::count;
    while (LoadingCanvasBehaviour::count > 0) LoadingCanvasBehaviour::HideCanvas();
    std::string before = engine::SceneManager::activeSceneName();
    if (!boxes.boxes.empty() && boxes.boxes[0].action) {
      boxes.boxes[0].action();
      engine.Step();
      result.sceneAfterButton = engine::SceneManager::activeSceneName();
    } else if (before != "Screen") {
      result.sceneAfterButton = before;  // the handler itself changed the scene
    }
    result.boxes = boxes.boxes;
    return result;
  }

  LoopbackHttpServer server;
};

RequestError Failure(int status, std::string body) {
  if (status == 0) return RequestError::NoReply();
  return RequestError::FromStatus(status, std::move(body));
}

TEST_F(ErrorHandlerTest, EveryHandlerFollowsItsPrecedence) {
  struct Case {
    const char* handler;
    void (*fn)(const RequestError&);
    int status;         // 0: no reply (no status at all)
    std::string body;   // the server's message
    std::string box;    // "error:<message>", "alert:<key>", "ban:<reason>", or "" for none
    std::string scene;  // opened by the box's button, or by the handler itself
    bool maintenance;   // the maintenance check ran
    bool ban;           // the ban query ran
    bool battleError;
    int overlay;  // count after the handler (2 before)
  };
  constexpr auto Std = &ErrorHandler::LevelUpErrorHandler;
  constexpr auto End = &ErrorHandler::EndBattleErrorHandler;
  constexpr auto Rank = &ErrorHandler::ArenaRankErrorHandler;
  constexpr auto Arena = &ErrorHandler::StartArenaErrorHandler;
  constexpr auto Battle = &ErrorHandler::StartBattleErrorHandler;
  constexpr auto Terms = &ErrorHandler::TermsAndPrivacyErrorHandler;
  constexpr auto Link = &ErrorHandler::ChangeGuestToNormalErrorHandler;
  constexpr auto Token = &ErrorHandler::RequestTokenErrorHandler;
  const std::string KEY = "END_BATTLE_ERROR_ALERT_BOX";  // a key of the server's table
  const std::string season = ErrorHandler::ARENA_SEASON_END_MESSAGE;
  const std::vector<Case> cases = {
      // The standard handler: common codes first, then the server's message or the fallback.
      {"Std", Std, 401, "x", "error:401_ERROR_ALERT_BOX", "Reauth", true, false, false, 1},
      {"Std", Std, 403, "", "ban:cheating", "", true, true, false, 1},
      {"Std", Std, 500, "", "error:LEVELUP_ERROR_ALERT_BOX", "", true, false, false, 1},
      {"Std", Std, 500, KEY, "error:" + KEY, "", true, false, false, 1},
      {"Std", Std, 500, "plain words", "error:plain words", "", true, false, false, 1},
      {"Std", Std, 502, "x", "error:502_ERROR_ALERT_BOX", "", true, false, false, 1},
      {"Std", Std, 503, "x", "error:503_ERROR_ALERT_BOX", "", true, false, false, 1},
      {"Std", Std, 0, "", "error:LEVELUP_ERROR_ALERT_BOX", "", true, false, false, 1},
      // The battle end always raises battleError, also when the common check handled it.
      {"End", End, 401, "", "error:401_ERROR_ALERT_BOX", "Reauth", true, false, true, 1},
      {"End", End, 500, "", "error:END_BATTLE_ERROR_ALERT_BOX", "", true, false, true, 1},
      // The arena rank has no common check.
      {"Rank", Rank, 401, "", "error:ARENARANK_ERROR_ALERT_BOX", "", false, false, false, 1},
      {"Rank", Rank, 401, "busy", "error:busy", "", false, false, false, 1},
      // The arena start: its own box or the season's plain alert; the button opens the lobby.
      {"Arena", Arena, 400, "", "error:START_ARENA_ERROR_ALERT_BOX", "PvpLobby", true, false, false,
       1},
      {"Arena", Arena, 400, season, "alert:ARENA_CANT_FIGHT_FOR_FIVE_HOURS_ALERT_BOX", "PvpLobby",
       true, false, false, 1},
      {"Arena", Arena, 503, "", "error:503_ERROR_ALERT_BOX", "PvpLobby", true, false, false, 1},
      // The battle start leaves the overlay alone.
      {"Battle", Battle, 500, "", "error:START_BATTLE_ERROR_ALERT_BOX", "SelectChapter", true,
       false, false, 2},
      {"Terms", Terms, 500, "", "error:CANNOT_GET_TERMS_AND_PRIVACY_POLICY", "Title", true, false,
       false, 1},
      // The account link: its own 403 and 500 messages, without ban query or maintenance check.
      {"Link", Link, 403, "x", "error:LINK_ACCOUNT_403_ERROR_MESSAGE", "", false, false, false, 1},
      {"Link", Link, 500, "x", "error:LINK_ACCOUNT_500_ERROR_MESSAGE", "", false, false, false, 1},
      {"Link", Link, 401, "", "error:401_ERROR_ALERT_BOX", "Reauth", true, false, false, 1},
      {"Link", Link, 400, "", "error:AUTH_ERROR_ALERT_BOX", "", true, false, false, 1},
      // The refresh-token sign-in: the ban query, the 502 box, else "Login"; no maintenance check.
      {"Token", Token, 403, "", "ban:cheating", "", false, true, false, 1},
      {"Token", Token, 502, "", "error:502_ERROR_ALERT_BOX", "", false, false, false, 1},
      {"Token", Token, 401, "", "", "Login", false, false, false, 1},
      {"Token", Token, 503, "", "", "Login", false, false, false, 1},
      {"Token", Token, 0, "", "", "Login", false, false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.handler) + " " + std::to_string(c.status) + " \"" + c.body + "\"");
    Result r = Run(c.fn, Failure(c.status, c.body));
    std::string box;
    if (!r.boxes.empty()) {
      const BoxRecorder::Box& first = r.boxes.back();
      box = first.kind + ":" + first.message;
      if (first.kind == "error") {
        EXPECT_EQ(first.code, Failure(c.status, c.body).code());
      }
    }
    // The ban box comes after the query answered; it is the last box.
    EXPECT_EQ(box, c.box);
    EXPECT_LE(r.boxes.size(), 1u);
    EXPECT_EQ(r.sceneAfterButton, c.scene);
    EXPECT_EQ(r.maintenanceChecked, c.maintenance);
    EXPECT_EQ(r.banQueried, c.ban);
    EXPECT_EQ(r.battleError, c.battleError);
    EXPECT_EQ(r.overlayCount, c.overlay);
  }
}

// A battle start fails while the fight already runs on the device; a fight the server never
// started cannot be recorded, so every failure's box leaves it for the screen it was chosen from,
// after a re-sign-in too. An ordinary screen's 401 still comes back to the screen.
TEST_F(ErrorHandlerTest, AFailedBattleStartLeavesTheFightOnTheBoxsButton) {
  struct Case {
    const char* handler;
    void (*fn)(const RequestError&);
    int status;  // 0: no reply
    std::string box;
    std::string back;  // where the player ends: the scene the button opens, or after "Reauth"
  };
  constexpr auto Battle = &ErrorHandler::StartBattleErrorHandler;
  constexpr auto Arena = &ErrorHandler::StartArenaErrorHandler;
  const std::vector<Case> cases = {
      {"Battle", Battle, 500, "START_BATTLE_ERROR_ALERT_BOX", "SelectChapter"},
      {"Battle", Battle, 0, "START_BATTLE_ERROR_ALERT_BOX", "SelectChapter"},
      {"Battle", Battle, 502, "502_ERROR_ALERT_BOX", "SelectChapter"},
      {"Battle", Battle, 503, "503_ERROR_ALERT_BOX", "SelectChapter"},
      {"Battle", Battle, 401, "401_ERROR_ALERT_BOX", "SelectChapter"},
      {"Arena", Arena, 500, "START_ARENA_ERROR_ALERT_BOX", "PvpLobby"},
      {"Arena", Arena, 0, "START_ARENA_ERROR_ALERT_BOX", "PvpLobby"},
      {"Arena", Arena, 502, "502_ERROR_ALERT_BOX", "PvpLobby"},
      {"Arena", Arena, 503, "503_ERROR_ALERT_BOX", "PvpLobby"},
      {"Arena", Arena, 401, "401_ERROR_ALERT_BOX", "PvpLobby"},
      {"Std", &ErrorHandler::LevelUpErrorHandler, 401, "401_ERROR_ALERT_BOX", "Screen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.handler) + " " + std::to_string(c.status));
    Utils::Router::callbackSceneName.reset();
    Result r = Run(c.fn, Failure(c.status, ""));
    ASSERT_EQ(r.boxes.size(), 1u);
    EXPECT_EQ(r.boxes[0].message, c.box);
    if (c.status == 401) {
      EXPECT_EQ(r.sceneAfterButton, "Reauth");
      EXPECT_EQ(Utils::Router::callbackSceneName, c.back) << "where the re-sign-in returns";
    } else {
      EXPECT_EQ(r.sceneAfterButton, c.back);
    }
  }
}

TEST_F(ErrorHandlerTest, AStatusIsNeverReadFromATextThatHoldsDigits) {
  // No reply (whatever the transport said, a port of 4010 included) and an undecodable reply
  // match no status: the operation's own box.
  for (const RequestError& error :
       {RequestError::NoReply(), RequestError::InvalidReply(), RequestError::Unreachable()}) {
    Result r = Run(&ErrorHandler::UseItemErrorHandler, error);
    ASSERT_EQ(r.boxes.size(), 1u);
    EXPECT_EQ(r.boxes[0].code, error.code());
    EXPECT_EQ(r.boxes[0].message, error.kind == ErrorKind::Unreachable
                                      ? "NETWORK_NOT_REACHABLE"
                                      : "USE_ITEM_ERROR_ALERT_BOX");
    EXPECT_FALSE(r.banQueried);
  }
  // A body that holds "401" is a message, not a status.
  Result r = Run(&ErrorHandler::UseItemErrorHandler, RequestError::FromStatus(400, "code 401"));
  ASSERT_EQ(r.boxes.size(), 1u);
  EXPECT_EQ(r.boxes[0].message, "code 401");
}

TEST_F(ErrorHandlerTest, WithoutTheOverlayObjectA403ShowsTheOperationsBox) {
  Result r = Run(&ErrorHandler::LevelUpErrorHandler, RequestError::FromStatus(403, ""), false);
  ASSERT_EQ(r.boxes.size(), 1u);
  EXPECT_EQ(r.boxes[0].message, "LEVELUP_ERROR_ALERT_BOX");
  EXPECT_FALSE(r.banQueried);
  EXPECT_FALSE(r.maintenanceChecked);
}

TEST_F(ErrorHandlerTest, AMaintenanceFlagOrAFailedCheckShowsItsBox) {
  struct Case {
    ScriptedReply flag;
    std::string message;  // "" for no maintenance box
    std::string scene;
  };
  const std::vector<Case> cases = {
      {{.body = "True\n"}, "SERVER_MAINTENANCE_MESSAGE", "Title"},
      {{.body = " false "}, "", ""},
      {{.status = 500}, "SERVER_MAINTENANCE_ERROR_MESSAGE", ""},
      {{.body = "maybe"}, "SERVER_MAINTENANCE_ERROR_MESSAGE", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag.body);
    server.Route("GET", "/server-maintenance/check", c.flag);
    // A 500 with a message: the operation's box, then the maintenance box (if any).
    Result r = Run(&ErrorHandler::QuestDoneErrorHandler, RequestError::FromStatus(500, "m"));
    ASSERT_EQ(r.boxes.size(), c.message.empty() ? 1u : 2u);
    EXPECT_EQ(r.boxes[0].message, "m");
    EXPECT_EQ(r.overlayCount, 1);  // the check hid nothing of the other call's overlay
    if (!c.message.empty()) {
      EXPECT_EQ(r.boxes[1].code, "");
      EXPECT_EQ(r.boxes[1].message, c.message);
      EXPECT_EQ(static_cast<bool>(r.boxes[1].action), !c.scene.empty());
    }
  }
}

TEST_F(ErrorHandlerTest, TheStandardHandlersShowTheirFallbackKeys) {
  ASSERT_EQ(ErrorHandler::StandardHandlers().size(), 38u);
  for (const ErrorHandler::Entry& entry : ErrorHandler::StandardHandlers()) {
    SCOPED_TRACE(entry.name);
    BoxRecorder boxes;
    entry.handler(RequestError::FromStatus(400, ""));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].message, entry.fallbackKey);
    EXPECT_FALSE(boxes.boxes[0].action);
  }
}

TEST_F(ErrorHandlerTest, TheSignInScenesAreNeverRememberedAsTheWayBack) {
  for (const char* scene : {"Screen", "Reauth", "Login"}) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(scene).ok());
    Controllers::UserController::Reauth();
    engine.Step();
  }
  EXPECT_EQ(Utils::Router::callbackSceneName, "Screen");
  Utils::Router::GoCallbackScene();
  engine.Step();
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Screen");
}

}  // namespace
}  // namespace Vestrel::Client::Testing
