#include "tests/road/RoadSteps.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "client/state/MyInfo.h"
#include "client/state/Player.h"
#include "client/ui/LocalizeBehaviour.h"
#include "client/ui/StarViewBehaviour.h"
#include "collection/ChipSlots.h"
#include "collection/ItemSlotBehaviour.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/ChipDataModel.h"
#include "data/definitions/ItemDataModel.h"
#include "data/logics/Utility.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Paths.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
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

// The active children of the object at `path`, in order.
std::vector<engine::GameObject*> Children(const std::string& path) {
  std::vector<engine::GameObject*> out;
  if (engine::GameObject* parent = Road::Find(path))
    for (const auto& child : parent->children())
      if (child->activeInHierarchy()) out.push_back(child.get());
  return out;
}

// Picks the first `count` maids of a squad picker's list.
void PickSquad(Road& road, const std::string& list, size_t count) {
  std::vector<engine::GameObject*> portraits = Children(list);
  ASSERT_GE(portraits.size(), count) << list;
  for (size_t i = 0; i < count; ++i) ASSERT_TRUE(road.ClickObject(portraits[i]));
  road.Settle();
}

// Auto and double speed on (both kept from the last battle: switched only when off).
void AutoAtDoubleSpeed(Road& road) {
  for (const char* path : {"BattleControlCanvas/AutoToggle", "BattleControlCanvas/FasterToggle"}) {
    engine::GameObject* toggle = Road::Find(path);
    ASSERT_NE(toggle, nullptr) << path;
    if (!toggle->GetComponent<engine::Toggle>()->isOn()) ASSERT_TRUE(road.Click(path));
    EXPECT_TRUE(toggle->GetComponent<engine::Toggle>()->isOn()) << path;
  }
}

// After Ready: the fight plays itself until its result shows.
void FightToTheResult(Road& road, const std::string& shot) {
  road.Seconds(3);
  EXPECT_EQ(engine::Time::timeScale(), 2.0f) << "double speed";
  road.Shot(shot);
  road.ExpectClean(shot);
  // Two minutes of game time at most (the stages' limit), a minute of frames at double speed.
  ASSERT_TRUE(road.WaitFor(
      [] { return Road::Find("BattleResultCanvas/Result/Panel/BackButton") != nullptr; }, 240))
      << "the fight never ended";
  road.Settle();
  road.Seconds(2);  // the counters run up
}

// Auto and double speed on, then Ready: the fight plays itself until its result shows.
void PlayOnAutoAtDoubleSpeed(Road& road, const std::string& shot) {
  AutoAtDoubleSpeed(road);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(road.Click("BattleControlCanvas/ReadyButton"));
  FightToTheResult(road, shot);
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

  // A quest: the day's free supply taken, its reward claimed in the quest screen.
  ASSERT_TRUE(road.Click("LobbyCanvas/Menu/SupplyButton"));
  ASSERT_TRUE(road.WaitScene("Supply"));
  road.Shot("supply");
  road.ExpectClean("supply");
  ASSERT_TRUE(road.Click("Canvas/SilverShop/Tiles/SUPPLY_SILVER_FREE_DONUTS/Price"));
  road.Settle();
  road.Shot("free-supply-confirm");
  const int64_t bars = ItemCount(road.ServerSnapshot(), "CONSUMABLE_CP_CHOCOLATEBAR");
  ASSERT_TRUE(road.Click("Canvas/SilverConfirm/Panel/Buy"));
  road.Settle();
  road.Shot("free-supply-bought");
  road.ExpectClean("free supply");
  EXPECT_EQ(Road::TextOf("Canvas/SilverShop/Tiles/SUPPLY_SILVER_FREE_DONUTS/Left/Value"), "0");
  account = road.ServerSnapshot();
  EXPECT_EQ(ItemCount(account, "CONSUMABLE_CP_CHOCOLATEBAR"), bars + 1) << account["items"].dump();
  ASSERT_TRUE(road.Click("Canvas/BackButton"));
  ASSERT_TRUE(road.WaitScene("Lobby"));
  ASSERT_TRUE(road.Click("LobbyCanvas/QuestButton"));
  road.Settle();
  const std::string row = "QuestCanvas/BackgroundBoard/DailyPage/Rows/BuyFreeItemInSupply";
  EXPECT_EQ(Road::TextOf(row + "/Progress"), "1/1");
  road.Shot("quest-done");
  const int64_t reward = ParseInt(Road::TextOf(row + "/RewardCount"));
  const int64_t silver = account["user"].value("silver", int64_t{0});
  ASSERT_TRUE(road.Click(row + "/CompleteButton"));
  road.Settle();
  road.Seconds(1);
  road.Shot("quest-reward");
  road.ExpectClean("quest reward");
  EXPECT_EQ(ParseInt(Road::TextOf("QuestCanvas/BackgroundBoard/CompletePopup/RewardCount")),
            reward);
  account = road.ServerSnapshot();
  EXPECT_EQ(account["user"].value("silver", int64_t{0}), silver + reward);
  ASSERT_TRUE(road.Click("QuestCanvas/BackgroundBoard/CompletePopup/OkButton"));
  ASSERT_TRUE(road.Click("QuestCanvas/BackgroundBoard/CloseButton"));
  road.Settle();
}

// The stage's story before the fight, tap by tap.
void ReadTheStory(Road& road) {
  for (int i = 0; i < 80 && Road::Find("DialogueCanvas/TapArea"); ++i) {
    road.ClickObject(Road::Find("DialogueCanvas/TapArea"));
    road.Seconds(1);
  }
  ASSERT_EQ(Road::Find("DialogueCanvas/TapArea"), nullptr) << "the story never ended";
}

constexpr const char* READY = "BattleControlCanvas/ReadyButton";

// Back at the battle of 2-1 from wherever a failure left the player: the chapters (a refused
// start), the result (a refused end: back to the stages), or a new battle of the stage (after a
// re-sign-in the battle scene opens again); the squad is the remembered one. At the deployment:
// the story read, Auto and double speed on.
bool BackToTheBattle(Road& road) {
  const char* leave = road.scene() == "SelectChapter" ? "Canvas/Chapter2Button"
                      : Road::Find("BattleResultCanvas/Result/Panel/BackButton")
                          ? "BattleResultCanvas/Result/Panel/BackButton"
                          : nullptr;
  if (leave) {
    if (!road.Click(leave)) return false;
    if (!road.WaitScene("SelectStage") ||
        !road.Click("StageSelectCanvas/Chapter2Board(Clone)/Viewport/Content/2-1"))
      return false;
    road.Settle();
    if (!road.Click("StageSelectCanvas/MissionBack/StartButton") || !road.WaitScene("Battle"))
      return false;
  }
  road.Seconds(1);
  ReadTheStory(road);
  AutoAtDoubleSpeed(road);
  return !::testing::Test::HasFatalFailure() && Road::Find(READY) != nullptr;
}

// The battle logs kept on the device (a refused end keeps the fight's log there).
size_t DeviceBattleLogs() {
  const std::filesystem::path folder = engine::Paths::PersistentDataFolder() / "Logs";
  std::error_code error;
  size_t count = 0;
  for (auto it = std::filesystem::directory_iterator(folder, error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error))
    ++count;
  return count;
}

void StoryBattle(Road& road) {
  ASSERT_TRUE(road.Click("LobbyCanvas/Menu/BattleButton"));
  ASSERT_TRUE(road.WaitScene("SelectChapter"));
  road.Shot("chapters");
  road.ExpectClean("chapters");
  ASSERT_TRUE(road.Click("Canvas/Chapter2Button"));
  ASSERT_TRUE(road.WaitScene("SelectStage"));
  road.Shot("stages");
  road.ExpectClean("stages");
  ASSERT_TRUE(road.Click("StageSelectCanvas/Chapter2Board(Clone)/Viewport/Content/2-1"));
  road.Settle();
  road.Seconds(1);
  road.Shot("stage-2-1");
  road.ExpectClean("stage 2-1");
  ASSERT_TRUE(road.Click("StageSelectCanvas/MissionBack/EntryPanel"));
  road.Settle();
  PickSquad(road, "StageSelectCanvas/MaidSelect/Maids", 5);
  road.Shot("squad-picked");
  road.ExpectClean("squad");
  ASSERT_TRUE(road.Click("StageSelectCanvas/MaidSelect/Back"));
  road.Settle();
  road.Shot("stage-squad");
  ASSERT_TRUE(road.Click("StageSelectCanvas/MissionBack/StartButton"));
  ASSERT_TRUE(road.WaitScene("Battle"));
  road.Seconds(1);
  road.Shot("battle-story");
  road.ExpectClean("battle story");
  ReadTheStory(road);
  if (::testing::Test::HasFatalFailure()) return;
  road.Shot("battle-deploy");
  AutoAtDoubleSpeed(road);
  if (::testing::Test::HasFatalFailure()) return;
  // The end is sent after the win: a refused end shows its box on the result, keeps the fight's
  // log on the device and records nothing; the player goes back through the stages (or, signed
  // in again, meets a new battle of the stage) and fights again.
  const auto logsKept = road.ServerInt("SELECT COUNT(*) FROM battle_logs WHERE user_id = ?1");
  size_t deviceLogs = 0;
  ASSERT_TRUE(FailEach(
      road,
      [&] {
        deviceLogs = DeviceBattleLogs();
        return road.Click(READY);
      },
      {"POST", "/api/Battle/End", "END_BATTLE_ERROR_ALERT_BOX", "", 240},
      [&] {
        // The win's log and, after the refusal, the log again.
        EXPECT_EQ(DeviceBattleLogs(), deviceLogs + 2) << "the refused fight's log";
        return BackToTheBattle(road);
      }));
  EXPECT_EQ(road.ServerInt("SELECT COUNT(*) FROM battle_logs WHERE user_id = ?1"), logsKept);
  // The start is sent by Ready while the fight already runs: a refused start leaves the fight
  // for the chapters, whatever the failure.
  ASSERT_TRUE(Send(road, READY,
                   {"POST", "/api/Battle/Start", "START_BATTLE_ERROR_ALERT_BOX", "SelectChapter"},
                   [&] { return BackToTheBattle(road); }));
  FightToTheResult(road, "battle");
  if (::testing::Test::HasFatalFailure()) return;
  // The result: three stars at most, the stage's loot, its silver and EXP.
  road.Shot("battle-result");
  road.ExpectClean("battle result");
  int stars = 0;
  for (const char* star : {"Star0", "Star1", "Star2"})
    stars += Road::Find(std::string("BattleResultCanvas/Result/Panel/") + star) ? 1 : 0;
  EXPECT_GE(stars, 1);
  EXPECT_NE(Road::Find("BattleResultCanvas/Result/Panel/Slot0"), nullptr) << "no loot shown";
  EXPECT_EQ(Road::TextOf("BattleResultCanvas/Result/Panel/Silver/Number"), "1500");
  // The server recorded the clear with those stars and scored the log as valid (below 50).
  EXPECT_EQ(road.ServerInt("SELECT cleared FROM battles WHERE user_id = ?1 AND stage_id LIKE "
                           "'%2_1'"),
            1);
  EXPECT_EQ(road.ServerInt("SELECT best_star FROM battles WHERE user_id = ?1 AND stage_id LIKE "
                           "'%2_1'"),
            stars);
  std::optional<int64_t> score = road.ServerInt(
      "SELECT score FROM battle_logs WHERE user_id = ?1 AND mode = 'story' ORDER BY id DESC");
  ASSERT_TRUE(score.has_value());
  EXPECT_LT(*score, 50);
  EXPECT_EQ(road.ServerInt("SELECT valid FROM battle_logs WHERE user_id = ?1 ORDER BY id DESC"), 1);
  ASSERT_TRUE(road.Click("BattleResultCanvas/Result/Panel/BackButton"));
  ASSERT_TRUE(road.WaitScene("SelectStage"));
  road.Seconds(1);
  road.Shot("back-to-stages");
  road.ExpectClean("back to the stages");
  ASSERT_TRUE(road.Click("StageSelectCanvas/BackButton"));
  ASSERT_TRUE(road.WaitScene("SelectChapter"));
  ASSERT_TRUE(road.Click("Canvas/BackButton"));
  ASSERT_TRUE(road.WaitScene("Lobby"));
}

// The server's record of the maid with `id`.
json ServerMaid(Road& road, int64_t id) {
  const json account = road.ServerSnapshot();
  for (const json& maid : account["maids"])
    if (maid.value("id", int64_t{0}) == id) return maid;
  ADD_FAILURE() << "the server has no maid " << id;
  return json::object();
}

// The battle reports, in the order the level-up panel lists them.
constexpr const char* REPORTS[] = {"MATERIAL_ELEMENTARYBATTLEREPORT",
                                   "MATERIAL_INTERMEDIATEBATTLEREPORT",
                                   "MATERIAL_ADVANCEDBATTLEREPORT", "MATERIAL_SUPERBBATTLEREPORT"};

// The text of a child's Text.
std::string ChildText(engine::GameObject* parent, const char* child) {
  engine::GameObject* found = parent ? parent->FindChild(child) : nullptr;
  auto* text = found ? found->GetComponent<engine::Text>() : nullptr;
  return text ? text->text() : std::string();
}

// The server's id of the maid whose name the popup shows ("Lv.3 Acrobat": MAID_ACROBAT).
int64_t ServerMaidShown(Road& road, const std::string& popupName) {
  std::string name = popupName.substr(popupName.find(' ') + 1);
  std::string type = "MAID_";
  for (char c : name)
    if (c != ' ') type += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const json account = road.ServerSnapshot();
  for (const json& maid : account["maids"])
    if (maid.value("type", "") == type) return maid.value("id", int64_t{0});
  ADD_FAILURE() << "the server has no " << type;
  return 0;
}

// The portrait of the maid named `name` in the manage-maids list, or null.
engine::GameObject* Portrait(const std::string& name) {
  for (engine::GameObject* portrait : Children("Canvas/ManageMaids/Maids"))
    if (ChildText(portrait, "Name") == name) return portrait;
  return nullptr;
}

// The popup of the maid named `name`, opened from the list when it is not open (as after a
// re-sign-in, which opens the screen anew).
bool OpenMaid(Road& road, const std::string& name) {
  if (Road::Find("Canvas/Popup")) return true;
  engine::GameObject* portrait = Portrait(name);
  if (!portrait || !road.ClickObject(portrait)) return false;
  road.Settle();
  road.Seconds(1);
  return Road::Find("Canvas/Popup/Left/Name") != nullptr;
}

// The tile of the chip type `type` among the chip tiles under `list`, or null.
Vestrel::ChipItemSlotBehaviour* ChipTile(const std::string& list, const std::string& type) {
  for (engine::GameObject* tile : Children(list))
    if (auto* chip = tile->GetComponent<Vestrel::ChipItemSlotBehaviour>();
        chip && chip->itemType == type)
      return chip;
  return nullptr;
}

// The ids of the chips the tiles under `list` show, sorted.
std::vector<int64_t> TileChips(const std::string& list) {
  std::vector<int64_t> ids;
  for (engine::GameObject* tile : Children(list))
    if (auto* chip = tile->GetComponent<Vestrel::ChipItemSlotBehaviour>())
      ids.push_back(chip->chipId);
  std::sort(ids.begin(), ids.end());
  return ids;
}

// The full stars of a star row.
int64_t FullStars(const std::string& row) {
  int64_t n = 0;
  for (engine::GameObject* star : Children(row))
    n += star->name().rfind(Vestrel::StarViewBehaviour::FULL_STAR, 0) == 0 ? 1 : 0;
  return n;
}

// The server's record of the chip with `id` (null when it has none).
json ServerChip(const json& account, int64_t id) {
  for (const json& chip : account["chips"])
    if (chip.value("id", int64_t{0}) == id) return chip;
  return nullptr;
}

// The id of the chip the server has in a maid's slot (0: none).
int64_t ServerChipIn(const json& maid, size_t slot) {
  for (const json& worn : maid["maidChips"])
    if (worn.value("slot", int64_t{-1}) == static_cast<int64_t>(slot))
      return worn.value("chipId", int64_t{0});
  return 0;
}

void ManageMaids(Road& road) {
  ASSERT_TRUE(road.Click("LobbyCanvas/Menu/ManageMaidsButton"));
  ASSERT_TRUE(road.WaitScene("ManageMaids"));
  road.Shot("manage-maids");
  road.ExpectClean("manage maids");
  std::vector<engine::GameObject*> portraits = Children("Canvas/ManageMaids/Maids");
  ASSERT_FALSE(portraits.empty());
  // The list shows every maid the server holds.
  EXPECT_EQ(portraits.size(), road.ServerSnapshot()["maids"].size());
  ASSERT_TRUE(road.ClickObject(portraits.back()));
  road.Settle();
  road.Seconds(1);
  const int64_t maidId = ServerMaidShown(road, Road::TextOf("Canvas/Popup/Left/Name"));
  ASSERT_NE(maidId, 0);
  road.Shot("maid-details");
  road.ExpectClean("maid details");
  ASSERT_TRUE(road.Click("Canvas/Popup/Left/Buttons/LevelUp"));
  road.Settle();
  const std::string panel = "Canvas/Popup/LevelUpPanel";
  // The wallet and the reports as the server holds them.
  json account = road.ServerSnapshot();
  const int64_t silver = account["user"].value("silver", int64_t{0});
  EXPECT_EQ(ParseInt(Road::TextOf(panel + "/Silver/Value")), silver);
  std::vector<int64_t> shown;
  for (engine::GameObject* slot : Children(panel + "/Reports"))
    shown.push_back(ParseInt(ChildText(slot, "Count")));
  std::vector<int64_t> held;
  for (const char* report : REPORTS) held.push_back(ItemCount(account, report));
  EXPECT_EQ(shown, held) << "the reports' counts";
  const int64_t exp = ServerMaid(road, maidId).value("exp", int64_t{0});

  ASSERT_TRUE(road.ClickObject(Children(panel + "/Reports").front()));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(road.ClickChild(panel, "Up"));
  road.Shot("level-up");
  ASSERT_EQ(Road::TextOf(panel + "/Quantity/Row/Count"), "3");
  const int64_t gain = ParseInt(Road::TextOf(panel + "/Gain/Value"));
  const int64_t cost = ParseInt(Road::TextOf(panel + "/Cost/Value"));
  // After a re-sign-in the screen opens anew: the same maid, its level-up, the report, three.
  auto readyToConfirm = [&] {
    if (Road::TextOf(panel + "/Quantity/Row/Count") == "3") return true;
    std::vector<engine::GameObject*> list = Children("Canvas/ManageMaids/Maids");
    if (list.empty() || !road.ClickObject(list.back())) return false;
    road.Settle();
    road.Seconds(1);
    if (!road.Click("Canvas/Popup/Left/Buttons/LevelUp")) return false;
    road.Settle();
    std::vector<engine::GameObject*> reports = Children(panel + "/Reports");
    if (reports.empty() || !road.ClickObject(reports.front())) return false;
    for (int i = 0; i < 3; ++i)
      if (!road.ClickChild(panel, "Up")) return false;
    return Road::TextOf(panel + "/Quantity/Row/Count") == "3";
  };
  ASSERT_TRUE(Send(road, panel + "/Confirm",
                   {"PUT", "/api/Maid/LevelUp", "LEVELUP_ERROR_ALERT_BOX"}, readyToConfirm));
  road.Settle();
  road.Seconds(1);
  road.Shot("levelled-up");
  road.ExpectClean("level-up");
  account = road.ServerSnapshot();
  json maid = ServerMaid(road, maidId);
  EXPECT_EQ(maid.value("exp", int64_t{0}), exp + gain);
  EXPECT_EQ(account["user"].value("silver", int64_t{0}), silver - cost);
  EXPECT_EQ(ItemCount(account, REPORTS[0]), held[0] - 3);
  const std::string level =
      "Lv." + std::to_string(Vestrel::Common::Logics::Utility::GetLevel(exp + gain));
  EXPECT_EQ(Road::TextOf("Canvas/Popup/Left/Name").rfind(level + " ", 0), 0u)
      << Road::TextOf("Canvas/Popup/Left/Name") << " vs " << level;
  if (Road::Find(panel + "/Close")) ASSERT_TRUE(road.Click(panel + "/Close"));

  // The passive skill a level up: the server's level and the popup's agree.
  const int64_t passive = ServerMaid(road, maidId).value("passiveLevel", int64_t{0});
  ASSERT_TRUE(road.Click("Canvas/Popup/Right/StatsPage/Passive"));
  road.Settle();
  road.Shot("skill-level-up");
  road.ExpectClean("skill level-up");
  // The panel's wallet and manuals are the server's; what the step takes is what it shows.
  const std::string skill = "Canvas/Popup/SkillPanel";
  account = road.ServerSnapshot();
  const int64_t silverOwned = account["user"].value("silver", int64_t{0});
  EXPECT_EQ(ParseInt(Road::TextOf(skill + "/Silver/Value")), silverOwned);
  const int64_t skillCost = ParseInt(Road::TextOf(skill + "/Cost/Value"));
  std::vector<std::pair<std::string, int64_t>> manualsTaken;  // type, count required
  for (engine::GameObject* material : Children(skill + "/Materials")) {
    engine::GameObject* picture = material->FindChild("Picture");
    if (!picture || !picture->activeInHierarchy()) continue;  // a place the step needs not
    auto* image = picture->GetComponent<engine::Image>();
    std::string type;
    for (const char* manual : {"MATERIAL_ELEMENTARYSKILLMANUAL", "MATERIAL_INTERMEDIATESKILLMANUAL",
                               "MATERIAL_ADVANCEDSKILLMANUAL"})
      if (const Vestrel::ItemDataModel* item = Vestrel::LoadedData::FindItemData(manual);
          item && image && item->thumbnail.Get() == image->sprite())
        type = manual;
    ASSERT_FALSE(type.empty()) << "a material the panel shows is no skill manual";
    const std::string group = skill + "/Materials/" + material->name() + "/Group";
    EXPECT_EQ(ParseInt(Road::TextOf(group + "/Owned")), ItemCount(account, type)) << type;
    manualsTaken.emplace_back(type, ParseInt(Road::TextOf(group + "/Required")));
  }
  EXPECT_FALSE(manualsTaken.empty()) << "the skill level-up shows no manuals";
  const std::string maidName = Road::TextOf("Canvas/Popup/Left/Name")
                                   .substr(Road::TextOf("Canvas/Popup/Left/Name").find(' ') + 1);
  auto readySkill = [&] {
    if (Road::Find("Canvas/Popup/SkillPanel/Confirm")) return true;
    if (!OpenMaid(road, maidName) || !road.Click("Canvas/Popup/Right/StatsPage/Passive"))
      return false;
    return road.Settle() && Road::Find("Canvas/Popup/SkillPanel/Confirm") != nullptr;
  };
  ASSERT_TRUE(Send(road, "Canvas/Popup/SkillPanel/Confirm",
                   {"PUT", "/api/Maid/SkillLevelUp", "LEVELUP_ERROR_ALERT_BOX"}, readySkill));
  road.Settle();
  road.Seconds(1);
  road.Shot("skill-levelled-up");
  road.ExpectClean("skill levelled up");
  EXPECT_EQ(ServerMaid(road, maidId).value("passiveLevel", int64_t{0}), passive + 1);
  {
    const json after = road.ServerSnapshot();
    EXPECT_EQ(after["user"].value("silver", int64_t{0}), silverOwned - skillCost);
    for (const auto& [type, required] : manualsTaken)
      EXPECT_EQ(ItemCount(after, type), ItemCount(account, type) - required) << type;
  }
  EXPECT_EQ(Road::TextOf("Canvas/Popup/Right/StatsPage/Passive/Level"),
            "Lv. " + std::to_string(passive + 1));
  if (Road::Find("Canvas/Popup/SkillPanel/Close"))
    ASSERT_TRUE(road.Click("Canvas/Popup/SkillPanel/Close"));

  // The chip page: each slot shows the chip the server has in it.
  ASSERT_TRUE(road.Click("Canvas/Popup/Tabs/ChipsTab"));
  road.Settle();
  road.Shot("maid-chips");
  road.ExpectClean("maid chips");
  const std::string page = "Canvas/Popup/Right/ChipsPage/Slots";
  ASSERT_EQ(Children(page).size(), 1u) << "one row of chip slots";
  const std::string row = page + "/" + Children(page).front()->name();
  auto slotsAsServer = [&](const std::string& where) {
    SCOPED_TRACE(where);
    const json maid = ServerMaid(road, maidId);
    const std::vector<engine::GameObject*> slots = Children(row);
    for (size_t i = 0; i < slots.size(); ++i) {
      auto* slot = slots[i]->GetComponent<Vestrel::ChipsetSlotBehaviour>();
      ASSERT_NE(slot, nullptr);
      const int64_t shown = slot->Chip() ? slot->Chip()->id : 0;
      EXPECT_EQ(shown, ServerChipIn(maid, i)) << "slot " << i;
      engine::GameObject* picture = slots[i]->FindChild("Chip");
      EXPECT_EQ(picture && picture->activeSelf(), shown != 0) << "the picture of slot " << i;
    }
  };
  slotsAsServer("the chip page");

  // A chip equipped into the first open empty slot from the picker, which lists every chip no
  // maid wears.
  std::string emptySlot;
  for (engine::GameObject* slot : Children(row)) {
    auto* chipSlot = slot->GetComponent<Vestrel::ChipsetSlotBehaviour>();
    auto* button = slot->GetComponent<engine::Button>();
    if (chipSlot && !chipSlot->filled() && button && button->IsInteractable()) {
      emptySlot = row + "/" + slot->name();
      break;
    }
  }
  ASSERT_FALSE(emptySlot.empty()) << "no open empty slot";
  const size_t slotNumber =
      static_cast<size_t>(std::stoi(emptySlot.substr(emptySlot.rfind("Slot") + 4)));
  ASSERT_TRUE(road.Click(emptySlot));
  road.Settle();
  road.Shot("chip-picker");
  road.ExpectClean("chip picker");
  const std::string picker = "Canvas/Popup/SelectChipPanel/Chips";
  account = road.ServerSnapshot();
  std::vector<int64_t> unworn;
  for (const json& chip : account["chips"])
    if (!chip.value("isEquipped", false)) unworn.push_back(chip.value("id", int64_t{0}));
  std::sort(unworn.begin(), unworn.end());
  EXPECT_EQ(TileChips(picker), unworn) << "the picker's chips";
  // The seed's two-star Cups 6, upgraded below with its Cups 7.
  const std::string equipped = "CHIP_CUPS_6";
  const std::string material = "CHIP_CUPS_7";
  Vestrel::ChipItemSlotBehaviour* tile = ChipTile(picker, equipped);
  ASSERT_NE(tile, nullptr) << "the picker offers no " << equipped;
  const int64_t chipId = tile->chipId;
  auto readyToEquip = [&] {
    if (ChipTile(picker, equipped)) return true;
    if (!OpenMaid(road, maidName) || !road.Click("Canvas/Popup/Tabs/ChipsTab")) return false;
    road.Settle();
    if (!road.Click(emptySlot)) return false;
    return road.Settle() && ChipTile(picker, equipped) != nullptr;
  };
  auto tileOf = [&](const std::string& list, const std::string& type) {
    return [list, type]() -> engine::GameObject* {
      Vestrel::ChipItemSlotBehaviour* found = ChipTile(list, type);
      return found ? found->gameObject() : nullptr;
    };
  };
  ASSERT_TRUE(Send(road, tileOf(picker, equipped),
                   {"PUT", "/api/Maid/EquipChip", "TOGGLE_EQUIP_UNEQUIP_CHIP_ERROR_ALERT_BOX"},
                   readyToEquip));
  road.Settle();
  road.Seconds(1);
  road.Shot("chip-equipped");
  road.ExpectClean("chip equipped");
  EXPECT_EQ(ServerChipIn(ServerMaid(road, maidId), slotNumber), chipId);
  EXPECT_TRUE(ServerChip(road.ServerSnapshot(), chipId).value("isEquipped", false));
  slotsAsServer("after the equip");

  // The chip's panel: its level (full stars) is the server's upgrade count; its upgrade panel
  // offers as material every chip of its arcana that may be spent.
  ASSERT_TRUE(road.Click(emptySlot));
  road.Settle();
  road.Shot("chip-panel");
  road.ExpectClean("chip panel");
  account = road.ServerSnapshot();
  const json before = ServerChip(account, chipId);
  EXPECT_EQ(FullStars("Canvas/Popup/ChipPanel/Stars"), before.value("upgradeCount", int64_t{0}));
  // The panel's name: the chip's label, a space and its number ("Cups 6").
  const std::string chipName = Road::TextOf("Canvas/Popup/ChipPanel/Name");
  ASSERT_NE(chipName.rfind(' '), std::string::npos) << chipName;
  ASSERT_TRUE(road.Click("Canvas/Popup/ChipPanel/Upgrade"));
  road.Settle();
  const std::string upgrade = "Canvas/Popup/UpgradeChipPanel";
  // The upgrade panel names it now and after, without the space ("Cups6").
  const std::string joined =
      chipName.substr(0, chipName.rfind(' ')) + chipName.substr(chipName.rfind(' ') + 1);
  EXPECT_EQ(Road::TextOf(upgrade + "/Current/Name"), joined);
  EXPECT_EQ(Road::TextOf(upgrade + "/Next/Name"), joined);
  const std::string materials = upgrade + "/Materials";
  const Vestrel::ChipDataModel* definition = Vestrel::LoadedData::FindChipData(equipped);
  ASSERT_NE(definition, nullptr);
  std::vector<int64_t> spendable;
  for (const json& chip : account["chips"]) {
    const Vestrel::ChipDataModel* d = Vestrel::LoadedData::FindChipData(chip.value("type", ""));
    if (!chip.value("isEquipped", false) && !chip.value("isLocked", false) && d &&
        d->arcane == definition->arcane && chip.value("id", int64_t{0}) != chipId)
      spendable.push_back(chip.value("id", int64_t{0}));
  }
  std::sort(spendable.begin(), spendable.end());
  EXPECT_EQ(TileChips(materials), spendable) << "the materials offered";
  EXPECT_EQ(FullStars(upgrade + "/Current/Stars"), before.value("upgradeCount", int64_t{0}));
  Vestrel::ChipItemSlotBehaviour* materialTile = ChipTile(materials, material);
  ASSERT_NE(materialTile, nullptr) << "no " << material << " to spend";
  const int64_t materialId = materialTile->chipId;
  ASSERT_TRUE(road.ClickObject(materialTile->gameObject()));
  road.Settle();
  road.Shot("chip-upgrade");
  road.ExpectClean("chip upgrade");
  const int64_t chipCost = ParseInt(Road::TextOf(upgrade + "/Cost/Value"));
  const int64_t reached = FullStars(upgrade + "/Next/Stars");
  EXPECT_GT(reached, before.value("upgradeCount", int64_t{0})) << "the pick reaches no level";
  const int64_t silverBefore = account["user"].value("silver", int64_t{0});
  auto readyToUpgrade = [&] {
    auto* confirm = Road::Find(upgrade + "/Confirm");
    auto* button = confirm ? confirm->GetComponent<engine::Button>() : nullptr;
    if (button && button->IsInteractable()) return true;
    if (!Road::Find(upgrade)) {
      if (!OpenMaid(road, maidName) || !road.Click("Canvas/Popup/Tabs/ChipsTab")) return false;
      road.Settle();
      if (!road.Click(emptySlot) || !road.Settle()) return false;
      if (!road.Click("Canvas/Popup/ChipPanel/Upgrade") || !road.Settle()) return false;
    }
    Vestrel::ChipItemSlotBehaviour* pick = ChipTile(materials, material);
    if (!pick || !road.ClickObject(pick->gameObject())) return false;
    return road.Settle() && ParseInt(Road::TextOf(upgrade + "/Cost/Value")) == chipCost;
  };
  ASSERT_TRUE(Send(road, upgrade + "/Confirm",
                   {"PUT", "/api/Chip/UpgradeStar", "LEVELUP_ERROR_ALERT_BOX"}, readyToUpgrade));
  road.Settle();
  road.Seconds(1);
  road.Shot("chip-upgraded");
  road.ExpectClean("chip upgraded");
  account = road.ServerSnapshot();
  const json after = ServerChip(account, chipId);
  EXPECT_EQ(after.value("upgradeCount", int64_t{0}), reached);
  EXPECT_GT(after.value("exp", int64_t{0}), before.value("exp", int64_t{0}));
  EXPECT_TRUE(ServerChip(account, materialId).is_null()) << "the material was not spent";
  EXPECT_EQ(account["user"].value("silver", int64_t{0}), silverBefore - chipCost);
  if (Road::Find("Canvas/Popup/ChipPanel/Stars"))
    EXPECT_EQ(FullStars("Canvas/Popup/ChipPanel/Stars"), reached);
  if (Road::Find("Canvas/Popup/ChipPanel/Close"))
    ASSERT_TRUE(road.Click("Canvas/Popup/ChipPanel/Close"));
  road.Settle();
  slotsAsServer("after the upgrade");
  // The wallet the level-up panel shows is the server's after the upgrade's cost.
  ASSERT_TRUE(road.Click("Canvas/Popup/Left/Buttons/LevelUp"));
  road.Settle();
  EXPECT_EQ(ParseInt(Road::TextOf(panel + "/Silver/Value")),
            account["user"].value("silver", int64_t{0}));
  road.Shot("silver-after-chips");
  if (Road::Find(panel + "/Close")) ASSERT_TRUE(road.Click(panel + "/Close"));
  road.Settle();
  ASSERT_TRUE(road.Click("Canvas/Popup/Back"));
  ASSERT_TRUE(road.Click("Canvas/BackButton"));
  ASSERT_TRUE(road.WaitScene("Lobby"));
}
void GachaAndShop(Road& road) {
  ASSERT_TRUE(road.Click("LobbyCanvas/Menu/SupplyButton"));
  ASSERT_TRUE(road.WaitScene("Supply"));
  json account = road.ServerSnapshot();
  const size_t maids = account["maids"].size();
  const size_t chips = account["chips"].size();
  const int64_t holdings = Holdings(account);

  // One maid drawn, revealed tap by tap: a new maid, or her core when she is owned already.
  const char* maidPull = Road::Find("Canvas/MaidGacha/Ticket1") ? "Canvas/MaidGacha/Ticket1"
                                                                : "Canvas/MaidGacha/Garnet1";
  // After a failed draw the player is back in the supply screen (signed in again after a 401).
  auto inSupply = [] { return Road::Find("Canvas/MaidGacha") != nullptr; };
  ASSERT_TRUE(Send(road, maidPull, {"POST", "/api/Store/GachaMaid", "MAID_GACHA_ERROR_ALERT_BOX"},
                   inSupply));
  ASSERT_TRUE(road.WaitFor([] { return Road::Find("Canvas/MaidGachaStage/Reveal/TapArea"); }));
  road.Seconds(1.5f);
  road.Shot("maid-draw-reveal");
  road.ExpectClean("maid draw");
  for (int i = 0; i < 20 && !Road::Find("Canvas/MaidGachaStage/Result/Close"); ++i) {
    if (auto* tap = Road::Find("Canvas/MaidGachaStage/Reveal/TapArea")) road.ClickObject(tap);
    road.Seconds(1);
  }
  road.Shot("maid-draw-result");
  ASSERT_TRUE(road.Click("Canvas/MaidGachaStage/Result/Close"));
  road.Settle();
  account = road.ServerSnapshot();
  EXPECT_TRUE(account["maids"].size() == maids + 1 || Holdings(account) != holdings)
      << "the draw gave nothing";

  // One chip drawn, its card turned.
  const char* chipPull = Road::Find("Canvas/ChipGacha/Ticket1") ? "Canvas/ChipGacha/Ticket1"
                                                                : "Canvas/ChipGacha/Garnet1";
  ASSERT_TRUE(Send(road, chipPull, {"POST", "/api/Store/GachaChip", "CHIP_GACHA_ERROR_ALERT_BOX"},
                   inSupply));
  ASSERT_TRUE(road.WaitFor([] { return Road::Find("Canvas/ChipGachaStage/TapArea"); }));
  road.Seconds(1.5f);
  road.Shot("chip-draw");
  road.ExpectClean("chip draw");
  for (int i = 0; i < 20 && !Road::Find("Canvas/ChipGachaStage/Close"); ++i) {
    if (auto* tap = Road::Find("Canvas/ChipGachaStage/TapArea")) road.ClickObject(tap);
    road.Seconds(1);
  }
  road.Shot("chip-draw-reveal");
  road.ExpectClean("chip reveal");
  ASSERT_TRUE(road.Click("Canvas/ChipGachaStage/Close"));
  road.Settle();
  account = road.ServerSnapshot();
  EXPECT_EQ(account["chips"].size(), chips + 1);

  // Five battle reports bought with silver: the tile's day limit and the server agree.
  const std::string tile = "Canvas/SilverShop/Tiles/SUPPLY_SILVER_REPORTS";
  const int64_t left = ParseInt(Road::TextOf(tile + "/Left/Value"));
  const int64_t silver = account["user"].value("silver", int64_t{0});
  const int64_t reports = ItemCount(account, REPORTS[1]);  // the offer sells intermediate ones
  const int64_t price = ParseInt(Road::TextOf(tile + "/Price/Amount"));
  ASSERT_TRUE(road.Click(tile + "/Price"));
  road.Settle();
  road.Shot("reports-confirm");
  // After a failed purchase the confirmation is asked for again when it is gone.
  auto readyToBuy = [&] {
    if (Road::Find("Canvas/SilverConfirm/Panel/Buy")) return true;
    return road.Click(tile + "/Price") && road.Settle() &&
           Road::Find("Canvas/SilverConfirm/Panel/Buy") != nullptr;
  };
  ASSERT_TRUE(Send(road, "Canvas/SilverConfirm/Panel/Buy",
                   {"POST", "/api/Store/PurchaseSilverItem", "ITEM_PURCHASE_ERROR_ALERT_BOX"},
                   readyToBuy));
  road.Settle();
  road.Shot("reports-bought");
  road.ExpectClean("reports bought");
  account = road.ServerSnapshot();
  EXPECT_EQ(ParseInt(Road::TextOf(tile + "/Left/Value")), left - 1);
  EXPECT_EQ(account["user"].value("silver", int64_t{0}), silver - price);
  EXPECT_EQ(ItemCount(account, REPORTS[1]), reports + ParseInt(Road::TextOf(tile + "/Count")));
  ASSERT_TRUE(road.Click("Canvas/BackButton"));
  ASSERT_TRUE(road.WaitScene("Lobby"));
}

// The visible texts that a translation fills (their widget names a key) but that still read as
// another script's words: a run of four or more Latin letters.
std::vector<std::string> LatinWordsIn(
    const std::vector<std::pair<std::string, std::string>>& texts) {
  std::vector<std::string> out;
  for (const auto& [path, text] : texts) {
    engine::GameObject* object = engine::GameObject::Find(path);
    if (!object || !object->GetComponent<Vestrel::LocalizeBehaviour>()) continue;
    int run = 0, longest = 0;
    for (char c : text) {
      run = std::isalpha(static_cast<unsigned char>(c)) ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    if (longest >= 4) out.push_back(path + ": " + text);
  }
  return out;
}

// On the fault pass: a start whose sign-in with the stored token fails (each kind in turn) shows
// no box but the sign-in screen; the player signs in as this device's guest again and finds the
// same account, as the server holds it.
void RefusedTokenSignIns(Road& road) {
  if (!FaultPass()) return;
  devserver::Service& service = road.server().service();
  for (const Injected& injected : InjectedFaults()) {
    SCOPED_TRACE(injected.name + " for the sign-in with the stored token");
    const json before = ServerAccount(road);
    const size_t boxes = road.boxes().boxes.size();
    road.StopClient();
    service.InjectFault({injected.fault, "POST", "/api/User/Auth"});
    road.StartClient(false);
    const bool login = road.WaitScene("Login");
    EXPECT_EQ(service.pendingFaults(), 0u) << "the start sent no sign-in";
    service.ClearFaults();
    ASSERT_TRUE(login) << "scene " << road.scene();
    road.Settle();
    road.Shot("login-after-" + injected.name);
    EXPECT_EQ(road.boxes().boxes.size(), boxes) << "a box for a refused token sign-in";
    ASSERT_TRUE(road.Click("LoginCanvas/GuestLoginButton"));
    ASSERT_TRUE(road.WaitFor([] { return Road::Find("TitleCanvas/TouchToStart") != nullptr; }));
    road.Settle();
    const json after = ServerAccount(road);
    EXPECT_EQ(after["user"].value("id", int64_t{0}), before["user"].value("id", int64_t{-1}))
        << "another account";
    EXPECT_TRUE(after == before) << "the account changed: " << json::diff(before, after).dump();
    road.ExpectClean("signed in again after the " + injected.name);
  }
}

void SecondStart(Road& road) {
  RefusedTokenSignIns(road);
  if (::testing::Test::HasFatalFailure()) return;
  // The client ends and starts again on the same device: the stored refresh token signs in
  // through "Reauth" alone, the title loads and the touch opens the lobby.
  road.StopClient();
  road.StartClient(false);
  bool login = false;
  ASSERT_TRUE(road.WaitFor([&] {
    login = login || road.scene() == "Login";
    return Road::Find("TitleCanvas/TouchToStart") != nullptr && !road.Busy();
  }));
  EXPECT_FALSE(login) << "the second start asked for a sign-in";
  road.Shot("second-start-title");
  road.ExpectClean("second start");
  ASSERT_TRUE(road.Click("TitleCanvas/StartButton"));
  ASSERT_TRUE(road.WaitScene("Lobby"));
  road.Seconds(1);
  for (const char* panel :
       {"DailyRewardCanvas/DailyLoginPanel(Clone)/OkButton", "NoticeCanvas/Panel/CloseButton"})
    if (Road::Find(panel)) ASSERT_TRUE(road.Click(panel));
  road.Shot("second-start-lobby");
  road.ExpectClean("second start lobby");

  // Japanese in the settings (the client reloads through the title), and back: every text the
  // screen shows is translated.
  auto switchTo = [&](const char* toggle, const std::string& shot) {
    if (!road.Click("LobbyCanvas/SettingsButton")) return false;
    road.Settle();
    road.Shot("settings-before-" + shot);
    if (!road.Click(std::string("SettingsCanvas/Panel/Board/Options/Languages/") + toggle))
      return false;
    if (!road.WaitFor([&] {
          return road.scene() == "Title" && Road::Find("TitleCanvas/TouchToStart") && !road.Busy();
        }))
      return false;
    road.Shot("title-" + shot);
    road.ExpectClean("title " + shot);
    if (!road.Click("TitleCanvas/StartButton") || !road.WaitScene("Lobby")) return false;
    road.Seconds(1);
    road.Shot("lobby-" + shot);
    road.ExpectClean("lobby " + shot);
    return true;
  };
  ASSERT_TRUE(switchTo("Japanese", "ja"));
  std::vector<std::string> latin = LatinWordsIn(Road::VisibleTexts());
  EXPECT_TRUE(latin.empty()) << "left in another language: " << latin.size() << " texts, first "
                             << (latin.empty() ? "" : latin.front());
  EXPECT_NE(Road::TextOf("LobbyCanvas/Menu/ManageMaidsButton/Label"), "Maids");
  ASSERT_TRUE(switchTo("English", "en"));
  EXPECT_EQ(Road::TextOf("LobbyCanvas/Menu/ManageMaidsButton/Label"), "Maids");
}

}  // namespace road
