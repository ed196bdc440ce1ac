#include "tests/road/RoadSteps.h"

#include <cstdio>

#include "client/state/MyInfo.h"
#include "client/state/Player.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/InputField.h"
#include "tests/road/Faults.h"

namespace road {

// Reads a tutorial's (or a dialogue's) texts to the step's end, one click each: the box goes, or
// it stays on the step's last text (a click no longer changes it) while the highlight points on.
void ReadThrough(Road& road, const std::string& canvas, const std::string& shot) {
  const std::string button = canvas + "/DialogBox/DialogButton";
  const std::string text = canvas + "/DialogBox/Text";
  ASSERT_TRUE(road.WaitFor([&] { return Road::Find(button) != nullptr; }, 20))
      << "no tutorial box " << canvas;
  road.Seconds(1.5f);
  road.Shot(shot);
  road.ExpectClean(shot);
  for (int i = 0; i < 60; ++i) {
    const std::string before = Road::TextOf(text);
    road.ClickObject(Road::Find(button));
    road.Seconds(1.5f);  // the next text typed out
    if (!Road::Find(button) || Road::TextOf(text) == before) return;
  }
  ADD_FAILURE() << canvas << " never ended";
}

void FirstStart(Road& road) {
  road.StartServer(Road::FreshServer());
  road.StartClient();
  ASSERT_TRUE(road.WaitScene("Login"));
  road.Shot("login");
  road.ExpectClean("login");
  ASSERT_TRUE(road.Click("LoginCanvas/GuestLoginButton"));
  ASSERT_TRUE(road.WaitFor([] { return Road::Find("TitleCanvas/TouchToStart") != nullptr; }));
  road.Settle();
  road.Shot("title");
  road.ExpectClean("title");
  ASSERT_TRUE(road.Click("TitleCanvas/StartButton"));
  ASSERT_TRUE(road.WaitScene("Intro"));
  road.Seconds(1);
  road.Shot("intro");
  ASSERT_TRUE(road.WaitScene("IntroBattle"));
  road.Seconds(6);
  road.Shot("intro-battle");
  ASSERT_TRUE(road.Click("BattleResultCanvas/Result/Panel/BackButton", 120));
  road.Shot("intro-result");
  ASSERT_TRUE(road.WaitScene("SetMasterName"));
  road.Shot("terms");
  road.ExpectClean("terms");
  ASSERT_TRUE(road.Click("TermsCanvas/Panel/TermsToggle"));
  ASSERT_TRUE(road.Click("TermsCanvas/Panel/PrivacyToggle"));
  road.Settle();
  road.Shot("master-name");
  // The name typed (again, when a re-sign-in opened the screen anew and the terms with it).
  auto typeName = [&] {
    for (const char* toggle : {"TermsCanvas/Panel/TermsToggle", "TermsCanvas/Panel/PrivacyToggle"})
      if (Road::Find(toggle) && !road.Click(toggle)) return false;
    road.Settle();
    auto* input = Road::Find("SetMasterNameCanvas/NamePanel/NameInput");
    auto* field = input ? input->GetComponent<engine::InputField>() : nullptr;
    if (field && !field->text().empty()) return true;
    if (!road.Click("SetMasterNameCanvas/NamePanel/NameInput")) return false;
    road.input().InjectText("Ha-eun");
    road.Frames(2);
    return true;
  };
  ASSERT_TRUE(typeName());
  ASSERT_TRUE(Send(road, "SetMasterNameCanvas/NamePanel/ConfirmButton",
                   {"PUT", "/api/User/ChangeName", "SET_MASTER_NAME_ERROR_ALERT_BOX"}, typeName));
  ASSERT_TRUE(road.WaitScene("Lobby"));
  ReadThrough(road, "LobbyTutorialCanvas", "lobby-tutorial-1");
  road.Shot("lobby-tutorial-1-done");
  ASSERT_TRUE(road.Click("LobbyCanvas/Menu/SupplyButton"));
  ASSERT_TRUE(road.WaitScene("Supply"));
  ReadThrough(road, "SupplyTutorialCanvas", "supply-tutorial-1");
  ASSERT_TRUE(road.Click("Canvas/MaidGacha/TutorialGacha"));
  ASSERT_TRUE(road.WaitFor([] { return Road::Find("Canvas/MaidGachaStage/Reveal/TapArea"); }));
  road.Seconds(1.5f);
  road.Shot("tutorial-draw-reveal");
  road.ExpectClean("tutorial draw");
  for (int i = 0; i < 20 && !Road::Find("Canvas/MaidGachaStage/Result/Close"); ++i) {
    if (auto* tap = Road::Find("Canvas/MaidGachaStage/Reveal/TapArea")) road.ClickObject(tap);
    road.Seconds(1);
  }
  road.Shot("tutorial-draw-result");
  ASSERT_TRUE(road.Click("Canvas/MaidGachaStage/Result/Close"));
  ReadThrough(road, "SupplyTutorialCanvas", "supply-tutorial-2");
  ASSERT_TRUE(road.Click("Canvas/BackButton"));
  ASSERT_TRUE(road.WaitScene("Lobby"));
  ReadThrough(road, "LobbyTutorialCanvas", "lobby-tutorial-2");
  ASSERT_TRUE(road.Click("LobbyCanvas/Menu/ManageMaidsButton"));
  ASSERT_TRUE(road.WaitScene("ManageMaids"));
  ReadThrough(road, "ManageMaidsTutorialCanvas", "manage-maids-tutorial-1");
  ASSERT_TRUE(road.Click("Canvas/ManageMaids/Maids/MaidPortraitButton(Clone)"));
  road.Seconds(1);
  road.Shot("maid-popup");
  ASSERT_TRUE(road.Click("Canvas/Popup/Left/Buttons/LevelUp"));
  ReadThrough(road, "ManageMaidsTutorialCanvas", "manage-maids-tutorial-2");
  ASSERT_TRUE(road.Click("Canvas/Popup/LevelUpPanel/Reports/ItemSlot(Clone)"));
  ASSERT_TRUE(road.ClickChild("Canvas/Popup/LevelUpPanel", "Up"));
  road.Shot("first-level-up");
  ASSERT_TRUE(road.Click("Canvas/Popup/LevelUpPanel/Confirm"));
  road.Settle();
  ReadThrough(road, "ManageMaidsTutorialCanvas", "manage-maids-tutorial-3");
  ASSERT_TRUE(road.Click("Canvas/Popup/Tabs/ChipsTab"));
  road.Settle();
  road.Shot("manage-maids-tutorial-chips");
  ASSERT_TRUE(road.Click("Canvas/Popup/Back"));
  ASSERT_TRUE(road.Click("Canvas/BackButton"));
  ASSERT_TRUE(road.WaitScene("Lobby"));
  ReadThrough(road, "LobbyTutorialCanvas", "lobby-tutorial-3");
  road.Settle();
  road.Shot("lobby-after-tutorial");
  road.ExpectClean("lobby after the tutorial");

  // The server has the name, the drawn maid levelled up with a report, and the tutorial done.
  json account = road.ServerSnapshot();
  EXPECT_EQ(account["user"].value("name", ""), "Ha-eun");
  EXPECT_TRUE(account["user"].value("doneTutorial", false));
  ASSERT_TRUE(account.contains("maids") && account["maids"].size() == 1u) << account.dump();
  EXPECT_GT(account["maids"][0].value("exp", int64_t{0}), 0);
  EXPECT_EQ(Road::TextOf("LobbyCanvas/Header/MasterNameText").find("Ha-eun") != std::string::npos,
            true);
}

// What the server's account holds, summed: currencies and every item stack.
int64_t Holdings(const json& account) {
  int64_t total = account["user"].value("silver", int64_t{0}) +
                  account["user"].value("freeGarnet", int64_t{0}) +
                  account["user"].value("paidGarnet", int64_t{0});
  for (const json& item : account["items"]) total += item.value("count", int64_t{0});
  return total;
}

int64_t ItemCount(const json& account, const std::string& type) {
  for (const json& item : account["items"])
    if (item.value("type", "") == type) return item.value("count", int64_t{0});
  return 0;
}

int64_t ParseInt(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  return digits.empty() ? -1 : std::stoll(digits);
}

void SeededLobby(Road& road) {
  road.StopClient();
  road.StartServer(Road::SeededServer());
  road.StartClient();
  ASSERT_TRUE(road.WaitScene("Login"));
  ASSERT_TRUE(road.Click("LoginCanvas/GuestLoginButton"));
  ASSERT_TRUE(road.WaitFor([] { return Road::Find("TitleCanvas/TouchToStart") != nullptr; }));
  road.Settle();
  road.Shot("seeded-title");
  ASSERT_TRUE(road.Click("TitleCanvas/StartButton"));
  ASSERT_TRUE(road.WaitScene("Lobby"));
  road.Seconds(1);

  // The daily login reward of the first start today: the panel marks day 1, the server counted it.
  road.Shot("daily-login");
  road.ExpectClean("daily login");
  EXPECT_EQ(Road::TextOf("DailyRewardCanvas/DailyLoginPanel(Clone)/Marks/Day1/Label"), "✓");
  EXPECT_EQ(road.ServerInt("SELECT daily_reward_count FROM users WHERE id = ?1"), 1);
  ASSERT_TRUE(road.Click("DailyRewardCanvas/DailyLoginPanel(Clone)/OkButton"));
  road.Shot("notices");
  ASSERT_TRUE(road.Click("NoticeCanvas/Panel/CloseButton"));

  // The header: the server's level.
  json account = road.ServerSnapshot();
  const std::string header = Road::TextOf("LobbyCanvas/Header/MasterNameText");
  EXPECT_EQ(header, "Lv." + std::to_string(Vestrel::Client::MyInfo::Player->PlayerLevel()) + " " +
                        account["user"].value("name", ""));
  road.Shot("lobby");
  road.ExpectClean("lobby");

  // A mail collected: its slot goes and the server holds its count more.
  ASSERT_TRUE(road.Click("LobbyCanvas/MailBoxButton"));
  road.Settle();
  road.Shot("mailbox");
  road.ExpectClean("mailbox");
  auto slots = [] {
    int n = 0;
    if (engine::GameObject* gifts = Road::Find("MailBoxCanvas/Panel/BackgroundBoard/Gifts"))
      for (const auto& child : gifts->children()) n += child->activeSelf() ? 1 : 0;
    return n;
  };
  const int before = slots();
  ASSERT_GT(before, 0);
  const int64_t count =
      ParseInt(Road::TextOf("MailBoxCanvas/Panel/BackgroundBoard/Gifts/GiftSlot(Clone)/CountText"));
  const int64_t held = Holdings(account);
  // After a re-sign-in the lobby opens anew: the mailbox is opened again.
  auto openMailbox = [&] {
    if (Road::Find("MailBoxCanvas/Panel/BackgroundBoard/Gifts/GiftSlot(Clone)")) return true;
    for (const char* panel :
         {"DailyRewardCanvas/DailyLoginPanel(Clone)/OkButton", "NoticeCanvas/Panel/CloseButton"})
      if (Road::Find(panel) && !road.Click(panel)) return false;
    if (!road.Click("LobbyCanvas/MailBoxButton")) return false;
    return road.Settle();
  };
  ASSERT_TRUE(Send(road, "MailBoxCanvas/Panel/BackgroundBoard/Gifts/GiftSlot(Clone)/ReceiveButton",
                   {"POST", "/api/Mail/Reward", "RECEIVING_REWARDS_ERROR_ALERT_BOX"}, openMailbox));
  road.Settle();
  road.Seconds(1);
  road.Shot("mail-collected");
  road.ExpectClean("mail collected");
  for (const std::string& button : Road::OfferedButtons())
    if (button.find("RewardPopup") != std::string::npos || button.find("Ok") != std::string::npos)
      road.Click(button);
  road.Settle();
  EXPECT_EQ(slots(), before - 1);
  account = road.ServerSnapshot();
  EXPECT_EQ(Holdings(account), held + count);
  EXPECT_EQ(road.ServerInt("SELECT COUNT(*) FROM mail_taken WHERE user_id = ?1"), 1);
  ASSERT_TRUE(road.ClickChild("MailBoxCanvas", "CloseButton"));
  road.Settle();
}
}  // namespace road
