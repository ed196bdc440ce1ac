// The scene "Lobby" on the null renderer against a loopback server: the header, the ticker, the
// menu, the dots and the mailbox as the lobby starts, collecting the last mail, the obelisk entry,
// and the failure roads (a box request without the overlay, a bundle that cannot be opened).
#include <gtest/gtest.h>

#include <array>

#include "client/scene/ScreenTransition.h"
#include "client/ui/DotableObject.h"
#include "client/ui/Localizer.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "lobby/GiftSlotBehaviour.h"
#include "lobby/LobbyAnnouncementBehaviour.h"
#include "lobby/LobbyRightCanvasBehaviour.h"
#include "lobby/MailBoxCanvasBehaviour.h"
#include "tests/lobby/LobbyFixture.h"

namespace lobbytest {
namespace {

using engine::testing::LoopbackHttpServer;
using engine::testing::ScriptedReply;

// Two live mails (the second with seven days to run and 300 paid garnets) and one expired.
const char* const MAILS = R"([
  {"id": 11, "title": "Supplies", "content": "", "toAll": false, "userId": 7,
   "rewards": [{"id": 1, "Category": "Silver", "Type": "MONEYITEM_SILVER", "Count": 500}],
   "sendTime": "2026-01-01T00:00:00Z", "duration": null},
  {"id": 12, "title": "Garnets", "content": "", "toAll": true, "userId": null,
   "rewards": [{"id": 2, "Category": "PaidGarnet", "Type": "MONEYITEM_GARNET", "Count": 300}],
   "sendTime": "2025-12-31T12:00:00Z", "duration": 7},
  {"id": 13, "title": "Old", "content": "", "toAll": true, "userId": null, "rewards": [],
   "sendTime": "2025-12-20T00:00:00Z", "duration": 7}
])";

engine::GameObject* Find(const char* path) {
  engine::GameObject* found = engine::GameObject::Find(path);
  EXPECT_NE(found, nullptr) << path;
  return found;
}

bool DotShown(const char* buttonPath) {
  engine::GameObject* button = engine::GameObject::Find(buttonPath);
  if (!button) return false;
  auto* dot = button->GetComponent<Vestrel::DotableObject>();
  return dot && dot->redDot && dot->redDot->gameObject()->activeSelf();
}

class LobbySceneTest : public LobbyTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.running()) << server.startError();
    PointAt(server.Url(""));
    server.Route("GET", "/api/Mail/Box", {.body = MAILS});
    server.Route("GET", "/api/Game/GachaNoti", {.body = R"({"gachaNotiUserName": "ITEMTYPE fan",
                              "gachaNotiItemKey": "MAID_ROVEZOD"})"});
    server.Route("GET", "/api/Game/Notice", {.body = "[]"});
    server.Route("GET", "/server-maintenance/check", {.body = "false"});
    StartWithCatalogue();
  }

  void OpenLobby(Total snapshot = Snapshot()) {
    MyInfo::ApplySnapshot(snapshot);
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Lobby").ok());
    engine.StepFrames(3);
    ASSERT_TRUE(Settle());
  }

  std::string TextAt(const char* path) {
    engine::GameObject* object = Find(path);
    auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
    return text ? text->text() : "<none>";
  }

  Vestrel::MailBoxCanvasBehaviour* MailBox() {
    engine::GameObject* canvas = Find("MailBoxCanvas");
    return canvas ? canvas->GetComponent<Vestrel::MailBoxCanvasBehaviour>() : nullptr;
  }

  LoopbackHttpServer server;
};

TEST_F(LobbySceneTest, TheLobbyStartsWithHeaderTickerAndMailDotAndNoOverlay) {
  OpenLobby();
  EXPECT_EQ(TextAt("LobbyCanvas/Header/MasterNameText"), "Lv.1 Ha-eun");
  auto* bar = Find("LobbyCanvas/Header/ExpSlider")->GetComponent<engine::Slider>();
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);  // 40 of the 80 EXP of level 1
  EXPECT_EQ(TextAt("LobbyCanvas/Header/RemainingExpText"), "-40");
  EXPECT_EQ(engine::Preferences::Shared().GetInt("playedBefore", 0), 1);

  // The mail: the expired one is dropped, the dot is lit; no overlay was shown for the box.
  ASSERT_NE(MailBox(), nullptr);
  ASSERT_EQ(MailBox()->mails.size(), 2u);
  EXPECT_TRUE(DotShown("LobbyCanvas/MailBoxButton"));
  EXPECT_EQ(Vestrel::LoadingCanvasBehaviour::count, 0);

  // The ticker: the maid's name, and the player's name as it is even though it holds ITEMTYPE.
  const std::string rovezod = *Vestrel::Localizer::KeyToTerm("MAID_ROVEZOD_NAME");
  const std::string ticker = TextAt("LobbyCanvas/Ticker/GachaText");
  EXPECT_NE(ticker.find("ITEMTYPE fan"), std::string::npos) << ticker;
  EXPECT_NE(ticker.find(rovezod), std::string::npos) << ticker;
  EXPECT_EQ(ticker.find("USERNAME"), std::string::npos) << ticker;
  EXPECT_TRUE(boxes.boxes.empty());

  // A reply with neither a name nor a key (no pull reported yet) leaves the ticker as it is.
  auto* announcement =
      Find("LobbyCanvas/Ticker")->GetComponent<Vestrel::LobbyAnnouncementBehaviour>();
  announcement->GachaNotiCallback({});
  EXPECT_EQ(TextAt("LobbyCanvas/Ticker/GachaText"), ticker);
}

TEST_F(LobbySceneTest, CollectingTheLastMailAppliesItsRewardsAndPutsTheDotOut) {
  server.Route("GET", "/api/Mail/Box",
               {.body = R"([{"id": 12, "title": "Garnets", "content": "", "toAll": true,
                   "rewards": [{"id": 2, "Category": "PaidGarnet", "Type": "MONEYITEM_GARNET",
                                "Count": 300}],
                   "sendTime": "2026-01-01T00:00:00Z", "duration": 7}])"});
  server.Route("POST", "/api/Mail/Reward",
               {.body = R"({"rewards": [{"Category": "PaidGarnet", "Type": "MONEYITEM_GARNET",
                                         "Count": 300, "rewardId": 0}]})"});
  OpenLobby();
  ASSERT_TRUE(DotShown("LobbyCanvas/MailBoxButton"));
  MailBox()->OpenMailBox();
  engine.Step();
  engine::GameObject* gifts = Find("MailBoxCanvas/Panel/BackgroundBoard/Gifts");
  ASSERT_EQ(gifts->children().size(), 1u);
  auto* slot = gifts->children()[0]->GetComponent<Vestrel::GiftSlotBehaviour>();
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->due, 6);  // 6 days and 12 hours left
  EXPECT_EQ(slot->countText->text(), "300");
  EXPECT_TRUE(slot->itemImage->gameObject()->activeSelf());

  const int32_t paid = MyInfo::Wallet->PaidGarnet;
  slot->Receive();
  slot->Receive();  // a double tap sends once
  ASSERT_TRUE(Settle());
  size_t rewards = 0;
  for (const auto& request : server.Requests()) rewards += request.path == "/api/Mail/Reward";
  EXPECT_EQ(rewards, 1u);
  EXPECT_EQ(MyInfo::Wallet->PaidGarnet, paid + 300);
  EXPECT_TRUE(MailBox()->mails.empty());
  EXPECT_FALSE(DotShown("LobbyCanvas/MailBoxButton"));
  EXPECT_TRUE(gifts->children().empty());
  EXPECT_EQ(Vestrel::LoadingCanvasBehaviour::count, 0);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(LobbySceneTest, AFailedBoxRequestLeavesAnotherCallsOverlayAndTheDotAlone) {
  server.Route("GET", "/api/Mail/Box", {.status = 500, .body = ""});
  Vestrel::LoadingCanvasBehaviour::ShowCanvas();  // another call is under way
  OpenLobby();
  EXPECT_EQ(Vestrel::LoadingCanvasBehaviour::count, 1);
  ASSERT_EQ(boxes.boxes.size(), 1u) << boxes.boxes[0].message << " / " << boxes.boxes[1].message;
  EXPECT_EQ(boxes.boxes[0].message, "RECEIVING_MAIL_ERROR_ALERT_BOX");
  EXPECT_FALSE(DotShown("LobbyCanvas/MailBoxButton"));  // as the layout made it
  Vestrel::LoadingCanvasBehaviour::HideCanvas();
}

TEST_F(LobbySceneTest, TheMenuRefusesGuestsTheArenaAndStartsOneTransitionPerDoubleTap) {
  OpenLobby();
  MyInfo::IAmGuest = true;
  auto* menu = Find("LobbyCanvas/Menu")->GetComponent<Vestrel::LobbyRightCanvasBehaviour>();
  ASSERT_NE(menu, nullptr);
  menu->arenaButton->Click();
  EXPECT_EQ(boxes.alerts, std::vector<std::string>{"GUEST_ARENA_NOT_ALLOWED_ALERT_BOX"});
  EXPECT_FALSE(Vestrel::ScreenTransition::isTransitioning);

  // Every button has its operation; a tap during a running transition changes nothing.
  engine::SceneManager::RegisterScene("Supply", [](engine::Scene&) { return engine::Ok(); });
  engine::SceneManager::RegisterScene("Inventory", [](engine::Scene&) { return engine::Ok(); });
  menu->supplyButton->Click();
  menu->inventoryButton->Click();
  EXPECT_TRUE(Vestrel::ScreenTransition::isTransitioning);
  ASSERT_TRUE(StepUntil([] { return engine::SceneManager::activeSceneName() != "Lobby"; }));
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Supply");
}

TEST_F(LobbySceneTest, TheMansionWaitsForItsBundleOnceAndABundleThatFailsKeepsThePlayerHere) {
  OpenLobby();
  engine::SceneManager::RegisterScene("Mansion", [](engine::Scene&) { return engine::Ok(); });
  engine::SceneManager::RegisterScene("Dispatch", [](engine::Scene&) { return engine::Ok(); });
  auto* menu = Find("LobbyCanvas/Menu")->GetComponent<Vestrel::LobbyRightCanvasBehaviour>();

  // No dispatch bundle where the bundles are looked for: the wait ends, with a box.
  ASSERT_EQ(Vestrel::LoadedData::dispatchBundle, nullptr);
  Vestrel::LoadedData::bundlesPath = (BUNDLES / "missing").string();
  menu->dispatchButton->Click();
  ASSERT_TRUE(StepUntil([&] { return !boxes.boxes.empty(); }));
  engine.StepFrames(60);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Lobby");
  EXPECT_FALSE(Vestrel::ScreenTransition::isTransitioning);
  bool named = false;
  for (const auto& box : boxes.boxes) named |= box.errorCode == "dispatchbundle";
  EXPECT_TRUE(named);

  // The mansion bundle is there: two taps, one load, one transition.
  Vestrel::LoadedData::bundlesPath = BUNDLES.string();
  boxes.boxes.clear();
  menu->mansionButton->Click();
  menu->mansionButton->Click();
  ASSERT_TRUE(StepUntil([] { return engine::SceneManager::activeSceneName() == "Mansion"; }));
  EXPECT_NE(Vestrel::LoadedData::mansionBundle, nullptr);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(LobbySceneTest, TheObeliskEntryOpensOnceChapter1IsClearedAndLoadsTheStageBundleItNeeds) {
  auto obelisk = [] {
    engine::GameObject* object = engine::GameObject::Find("LobbyCanvas/Menu/ObeliskButton");
    return object ? object->GetComponent<engine::Button>() : nullptr;
  };
  // Every stage of Chapter1 but the last cleared: closed.
  Total snapshot = Snapshot();
  for (int stage = 1; stage <= 12; ++stage) {
    Vestrel::Client::Models::Battle battle;
    battle.stageId = "1-" + std::to_string(stage);
    battle.cleared = stage < 12;
    snapshot.battles.push_back(battle);
  }
  OpenLobby(snapshot);
  ASSERT_NE(obelisk(), nullptr);
  EXPECT_FALSE(obelisk()->interactable());

  // All of Chapter1: open. Nothing has opened the stage bundle in the lobby: the tap starts its
  // load and the obelisk lobby follows once it is open.
  snapshot.battles.back().cleared = true;
  OpenLobby(snapshot);
  ASSERT_NE(obelisk(), nullptr);
  EXPECT_TRUE(obelisk()->interactable());
  ASSERT_EQ(Vestrel::LoadedData::stageBundle, nullptr);
  engine::SceneManager::RegisterScene("ObeliskLobby", [](engine::Scene&) { return engine::Ok(); });
  obelisk()->Click();
  ASSERT_TRUE(StepUntil([] { return engine::SceneManager::activeSceneName() == "ObeliskLobby"; }))
      << engine::SceneManager::activeSceneName();
  EXPECT_NE(Vestrel::LoadedData::stageBundle, nullptr);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(LobbySceneTest, TheTickerPollsEveryTenSecondsOfRealTimeEvenWhenTheGameIsPaused) {
  OpenLobby();
  auto polls = [&] {
    size_t n = 0;
    for (const auto& request : server.Requests()) n += request.path == "/api/Game/GachaNoti";
    return n;
  };
  ASSERT_EQ(polls(), 1u);
  engine::Time::SetTimeScale(0);
  engine.RunFor(10.2f);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(polls(), 2u);
  engine.RunFor(10.2f);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(polls(), 3u);
  engine::Time::SetTimeScale(1);
}

// Every button of the lobby and every settings panel lies inside the screen, with a margin.
TEST_F(LobbySceneTest, TheMenusAndTheSettingsBoardStayInsideTheScreen) {
  OpenLobby();
  Find("LobbyCanvas/SettingsButton")->GetComponent<engine::Button>()->Click();
  engine.Step();
  auto corners = [](const char* path) {
    engine::Vector3 c[4];
    engine::GameObject* object = engine::GameObject::Find(path);
    EXPECT_NE(object, nullptr) << path;
    auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
    if (rect) rect->GetWorldCorners(c);
    return std::array<float, 4>{c[0].x, c[0].y, c[2].x, c[2].y};  // left, bottom, right, top
  };
  // Laid out in the canvas's reference screen, centred on the canvas (headless, nothing scales).
  const engine::Vector2 reference =
      Find("LobbyCanvas")->GetComponent<engine::Canvas>()->referenceResolution();
  const std::array<float, 4> screen = {-reference.x / 2, -reference.y / 2, reference.x / 2,
                                       reference.y / 2};
  const float margin = (screen[2] - screen[0]) * 0.005f;
  const char* const paths[] = {
      "LobbyCanvas/Header",
      "LobbyCanvas/Ticker",
      "LobbyCanvas/QuestButton",
      "LobbyCanvas/SettingsButton",
      "LobbyCanvas/Menu/ManageMaidsButton",
      "LobbyCanvas/Menu/InventoryButton",
      "LobbyCanvas/Menu/ArchiveButton",
      "LobbyCanvas/Menu/MansionButton",
      "LobbyCanvas/Menu/ObeliskButton",
      "SettingsCanvas/Panel/Board",
  };
  for (const char* path : paths) {
    const std::array<float, 4> box = corners(path);
    EXPECT_GE(box[0], screen[0] + margin) << path;
    EXPECT_GE(box[1], screen[1] + margin) << path;
    EXPECT_LE(box[2], screen[2] - margin) << path;
    EXPECT_LE(box[3], screen[3] - margin) << path;
  }
  // The settings title sits above the boards below it.
  const float titleBottom = corners("SettingsCanvas/Panel/Board/Title")[1];
  EXPECT_GE(titleBottom, corners("SettingsCanvas/Panel/Board/Profile")[3]);
  EXPECT_GE(titleBottom, corners("SettingsCanvas/Panel/Board/Options")[3]);
}

}  // namespace
}  // namespace lobbytest
