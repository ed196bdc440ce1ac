// The road's sixth step: the arena (the guest's account linked first, the lobby against the
// server, a fight on auto, the new rating) and the obelisk (floor 0 won, the next floor open).
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/state/MyInfo.h"
#include "client/state/MyWallet.h"
#include "engine/platform/PlatformServices.h"
#include "engine/testing/FakePlatformServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/road/Faults.h"
#include "tests/road/RoadSteps.h"

namespace road {

// The steps' shared helpers (RoadSteps.cpp).
std::vector<engine::GameObject*> Children(const std::string& path);
void PickSquad(Road& road, const std::string& list, size_t count);
int64_t ParseInt(const std::string& text);

namespace {

// The box the screen shows now was expected: it is the one named, and the clean check that
// follows does not count it.
void ExpectTheBox(Road& road, const std::string& kind, const std::string& message,
                  const std::string& where) {
  ASSERT_FALSE(road.boxes().boxes.empty()) << where << ": no box";
  const RecordingBoxes::Box& box = road.boxes().boxes.back();
  EXPECT_EQ(box.kind, kind) << where;
  EXPECT_EQ(box.message, message) << where;
  const bool allowed = road.allowErrorBoxes;
  road.allowErrorBoxes = true;
  road.ExpectClean(where);
  road.allowErrorBoxes = allowed;
}

// The OK button of the last box on screen, whichever kind.
bool CloseBox(Road& road) {
  for (const std::string& path : Road::OfferedButtons())
    if (path.find("AlertBox(Clone)/Panel/OkButton") != std::string::npos) return road.Click(path);
  ADD_FAILURE() << "no box to close";
  return false;
}

// The child of `parent` named `name` (any depth), active or not.
engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
  return parent ? parent->FindChild(name) : nullptr;
}

std::string TextIn(engine::GameObject* parent, const std::string& name) {
  engine::GameObject* child = Child(parent, name);
  auto* text = child ? child->GetComponent<engine::Text>() : nullptr;
  return text ? text->text() : std::string();
}

bool Pressable(engine::GameObject* object) {
  auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
  return button && object->activeInHierarchy() && button->interactable();
}

constexpr const char* LINK_PANEL = "SettingsCanvas/LinkPanel/Box";

// The settings' link panel open (it greets a device without Apple sign-in with that box).
bool OpenLinkPanel(Road& road) {
  if (Road::Find(std::string(LINK_PANEL) + "/GoogleButton") && !Road::Find("ErrorAlertBox(Clone)"))
    return true;
  for (const char* panel :
       {"DailyRewardCanvas/DailyLoginPanel(Clone)/OkButton", "NoticeCanvas/Panel/CloseButton"})
    if (Road::Find(panel) && !road.Click(panel)) return false;
  if (!Road::Find("SettingsCanvas/Panel/Board") && !road.Click("LobbyCanvas/SettingsButton"))
    return false;
  road.Settle();
  if (!road.Click("SettingsCanvas/Panel/Board/Profile/LinkButton")) return false;
  road.Settle();
  if (Road::Find("ErrorAlertBox(Clone)/Panel/OkButton") &&
      !road.Click("ErrorAlertBox(Clone)/Panel/OkButton"))
    return false;
  return road.Settle();
}

// A guest meets the arena's refusal and links the account in the settings, with Google (the
// platform's sign-in, standing in for the phone's): the server turns the guest into a normal
// account, the settings' link button goes, and the arena lets the player in.
void LinkTheGuest(Road& road) {
  ASSERT_TRUE(road.Click("LobbyCanvas/Menu/ArenaButton"));
  road.Settle();
  road.Shot("arena-refuses-guest");
  ExpectTheBox(road, "alert", "GUEST_ARENA_NOT_ALLOWED_ALERT_BOX", "arena refuses guest");
  EXPECT_EQ(road.scene(), "Lobby");
  ASSERT_TRUE(CloseBox(road));
  EXPECT_EQ(road.ServerInt("SELECT guest FROM users WHERE id = ?1"), 1);

  engine::PlatformServices::SetGoogle(std::make_unique<engine::testing::FakeGoogleSignIn>());
  struct Restore {
    ~Restore() {
      engine::PlatformServices::SetGoogle(std::make_unique<engine::DesktopGoogleSignIn>());
    }
  } restore;
  ASSERT_TRUE(road.Click("LobbyCanvas/SettingsButton"));
  road.Settle();
  ASSERT_TRUE(road.Click("SettingsCanvas/Panel/Board/Profile/LinkButton"));
  road.Settle();
  // This device has no Apple sign-in: the panel says so when it opens.
  ExpectTheBox(road, "error", "Signin with Apple Not Supported on Current Platform", "link panel");
  ASSERT_TRUE(CloseBox(road));
  road.Settle();
  road.Shot("link-account");
  road.ExpectClean("link panel");
  ASSERT_TRUE(Send(road, std::string(LINK_PANEL) + "/GoogleButton",
                   {"PUT", "/api/User/ChangeGuestToNormal", "AUTH_ERROR_ALERT_BOX", "", 30,
                    "LINK_ACCOUNT_500_ERROR_MESSAGE"},
                   [&] { return OpenLinkPanel(road); }));
  ASSERT_TRUE(road.WaitFor([] { return Road::Find(std::string(LINK_PANEL) + "/LinkSuccess"); }, 20))
      << "the link never succeeded";
  road.Settle();
  road.Shot("account-linked");
  road.ExpectClean("account linked");
  EXPECT_EQ(road.ServerInt("SELECT guest FROM users WHERE id = ?1"), 0);
  EXPECT_FALSE(Vestrel::Client::MyInfo::IAmGuest);
  ASSERT_TRUE(road.Click(std::string(LINK_PANEL) + "/CloseButton"));
  road.Settle();
  EXPECT_FALSE(Pressable(Road::Find("SettingsCanvas/Panel/Board/Profile/LinkButton")))
      << "a linked account is offered the link again";
  ASSERT_TRUE(road.Click("SettingsCanvas/Panel/Board/CloseButton"));
  road.Settle();
}

// The player's own row and the top of the board show what the server holds.
void ExpectTheStanding(Road& road, const std::string& where) {
  SCOPED_TRACE(where);
  EXPECT_EQ(ParseInt(Road::TextOf("PvpLobbyCanvas/MyInfo/Score")),
            road.ServerInt("SELECT arena_point FROM users WHERE id = ?1"));
  EXPECT_EQ(ParseInt(Road::TextOf("PvpLobbyCanvas/MyInfo/Rank")),
            road.ServerInt("SELECT rank FROM users WHERE id = ?1"));
  EXPECT_EQ(Road::TextOf("PvpLobbyCanvas/MyInfo/Name"),
            road.ServerSnapshot()["user"].value("name", ""));
  EXPECT_EQ(ParseInt(Road::TextOf("PvpLobbyCanvas/Top1/Score")),
            road.ServerInt("SELECT MAX(arena_point) FROM users WHERE unranked = 0 OR id = ?1"));
  // The tickets the client counts are the server's; the fight is offered while one is left.
  const std::optional<int64_t> tickets =
      road.ServerInt("SELECT arena_ticket_count FROM users WHERE id = ?1");
  ASSERT_TRUE(Vestrel::Client::MyInfo::Wallet);
  EXPECT_EQ(Vestrel::Client::MyInfo::Wallet->ArenaTicket, tickets);
}

// The leaderboard row of the player named `name`.
engine::GameObject* BoardRow(const std::string& name) {
  for (engine::GameObject* row : Children("PvpLobbyCanvas/Leaderboard/Viewport/Content"))
    if (TextIn(row, "Name") == name) return row;
  return nullptr;
}

// Drags the list whose viewport is `viewport` until `row` shows near its middle.
bool ScrollTo(Road& road, const std::string& viewport,
              const std::function<engine::GameObject*()>& row) {
  for (int i = 0; i < 6; ++i) {
    std::optional<engine::Vector2> middle = Road::ScreenPoint(Road::Find(viewport));
    std::optional<engine::Vector2> at = Road::ScreenPoint(row());
    if (!middle || !at) return false;
    const float off = middle->y - at->y;
    if (std::abs(off) < 100) return true;
    const float by = std::clamp(off, -250.0f, 250.0f);
    road.Drag(*middle, {middle->x, middle->y + by}, 20);
    road.Seconds(1);
  }
  return false;
}

void Arena(Road& road) {
  ASSERT_TRUE(road.Click("LobbyCanvas/Menu/ArenaButton"));
  ASSERT_TRUE(road.WaitScene("PvpLobby"));
  road.Settle();
  road.Shot("arena-lobby");
  road.ExpectClean("arena lobby");
  ExpectTheStanding(road, "arena lobby");
  // No arena squad yet: nothing to fight with.
  EXPECT_EQ(Road::Find("PvpLobbyCanvas/StartButton"), nullptr);

  // The opponent's stored squad, from the board: as many maids as the server keeps in the team.
  const std::string opponent = "Seraphine";
  ASSERT_NE(BoardRow(opponent), nullptr) << opponent << " not on the board";
  ASSERT_TRUE(
      ScrollTo(road, "PvpLobbyCanvas/Leaderboard/Viewport", [&] { return BoardRow(opponent); }))
      << "the board never showed " << opponent;
  auto boardAgain = [&] {
    if (road.scene() != "PvpLobby") return false;
    if (Road::Find("UserArenaMaid/Panel/Close") && !road.Click("UserArenaMaid/Panel/Close"))
      return false;
    return road.Settle();
  };
  // (The board opens at its top again after a re-sign-in: the row is scrolled to each time.)
  const auto lookAtSquad = [&] {
    return ScrollTo(road, "PvpLobbyCanvas/Leaderboard/Viewport",
                    [&] { return BoardRow(opponent); }) &&
           road.ClickObject(BoardRow(opponent));
  };
  ASSERT_TRUE(FailEach(road, lookAtSquad,
                       {"GET", "/api/Arena/ArenaUser", "ARENAUSER_ERROR_ALERT_BOX"}, boardAgain) &&
              lookAtSquad());
  ASSERT_TRUE(road.WaitFor([] { return Road::Find("UserArenaMaid/Panel/Maid0"); }, 20));
  road.Settle();
  road.Shot("arena-opponent-squad");
  road.ExpectClean("opponent squad");
  size_t shown = 0;
  for (int i = 0; i < 5; ++i)
    shown += Road::Find("UserArenaMaid/Panel/Maid" + std::to_string(i)) ? 1 : 0;
  EXPECT_EQ(static_cast<int64_t>(shown),
            road.ServerInt("SELECT COUNT(*) FROM arena_maids WHERE user_id = (SELECT id FROM users "
                           "WHERE name = '" +
                           opponent + "' AND id <> ?1)"));
  ASSERT_TRUE(road.Click("UserArenaMaid/Panel/Close"));
  road.Settle();

  // The arena squad: five maids; the fight is offered.
  ASSERT_TRUE(road.Click("PvpLobbyCanvas/EntryPanel"));
  road.Settle();
  PickSquad(road, "PvpLobbyCanvas/MaidSelect/Maids", 5);
  road.Shot("arena-squad-picked");
  road.ExpectClean("arena squad");
  ASSERT_TRUE(road.Click("PvpLobbyCanvas/MaidSelect/Back"));
  road.Settle();
  road.Shot("arena-squad");
  ASSERT_NE(Road::Find("PvpLobbyCanvas/StartButton"), nullptr) << "no fight with a squad";

  ASSERT_TRUE(road.Click("PvpLobbyCanvas/StartButton"));
  ASSERT_TRUE(road.WaitScene("Arena"));
  road.Seconds(1);
  road.Shot("arena-deploy");
  road.ExpectClean("arena deploy");
  EXPECT_EQ(Road::TextOf("ArenaCanvas/ArenaBar/MyName"),
            road.ServerSnapshot()["user"].value("name", ""));
  EXPECT_EQ(ParseInt(Road::TextOf("ArenaCanvas/ArenaBar/MyScore")),
            road.ServerInt("SELECT arena_point FROM users WHERE id = ?1"));
  // Both sides fight on auto (the arena offers no speed control: it runs at x1).
  auto* autoToggle = Road::Find("ArenaCanvas/AutoToggle");
  ASSERT_NE(autoToggle, nullptr);
  EXPECT_TRUE(autoToggle->GetComponent<engine::Toggle>()->isOn());
  // The end is sent after the fight: a refused end shows its box on the result and records
  // nothing (the fight's ticket stays spent, on the device as on the server, and the fight's
  // quests stay counted, as the device counts them when a fight ends); the player goes
  // back to the arena lobby (or, signed in again, meets a new deployment) and fights again.
  const auto fightAgain = [&] {
    if (Road::Find("ArenaResultCanvas/Result/Panel/BackButton")) {
      if (!road.Click("ArenaResultCanvas/Result/Panel/BackButton") || !road.WaitScene("PvpLobby"))
        return false;
    }
    if (road.scene() == "PvpLobby") {
      road.Settle();
      if (!road.Click("PvpLobbyCanvas/StartButton") || !road.WaitScene("Arena")) return false;
    }
    road.Seconds(1);
    EXPECT_EQ(Vestrel::Client::MyInfo::Wallet->ArenaTicket,
              road.ServerInt("SELECT arena_ticket_count FROM users WHERE id = ?1"));
    return Road::Find("BattleControlCanvas/ReadyButton") != nullptr;
  };
  // The start is sent by Ready while the fight already runs; it is left plain here: an expired
  // sign-in fails it together with the fight's quest report sent at the same moment, and the
  // player meets two sign-in boxes (see the notes).
  const auto logs = road.ServerInt("SELECT COUNT(*) FROM battle_logs WHERE user_id = ?1");
  ASSERT_TRUE(FailEach(
      road, [&] { return road.Click("BattleControlCanvas/ReadyButton"); },
      {"POST", "/api/Arena/End", "END_ARENA_ERROR_ALERT_BOX", "", 240, "", {"quests"}},
      fightAgain));
  EXPECT_EQ(road.ServerInt("SELECT COUNT(*) FROM battle_logs WHERE user_id = ?1"), logs);
  const int64_t points = road.ServerInt("SELECT arena_point FROM users WHERE id = ?1").value_or(-1);
  const int64_t records =
      road.ServerInt("SELECT COUNT(*) FROM arena_records WHERE attacker_id = ?1").value_or(-1);
  const int64_t tickets =
      road.ServerInt("SELECT arena_ticket_count FROM users WHERE id = ?1").value_or(-1);
  ASSERT_TRUE(road.Click("BattleControlCanvas/ReadyButton"));
  road.Seconds(3);
  road.Shot("arena-fight");
  road.ExpectClean("arena fight");
  EXPECT_EQ(Road::TextOf("ArenaCanvas/ArenaBar/OpponentName"), opponent);
  // Sixty seconds of game time at most.
  ASSERT_TRUE(road.WaitFor(
      [] { return Road::Find("ArenaResultCanvas/Result/Panel/ArenaPoint") != nullptr; }, 240))
      << "the arena fight never ended";
  road.Settle();
  road.Seconds(2);
  road.Shot("arena-result");
  road.ExpectClean("arena result");

  // The result: the change shown is the server's, the rating moved by it, one ticket spent, the
  // fight recorded with a valid log.
  const int64_t after = road.ServerInt("SELECT arena_point FROM users WHERE id = ?1").value_or(-1);
  const std::string change = Road::TextOf("ArenaResultCanvas/Result/Panel/ArenaPoint");
  EXPECT_EQ(change, (after >= points ? "+" : "") + std::to_string(after - points));
  EXPECT_NE(after, points) << "the rating did not move";
  EXPECT_EQ(road.ServerInt("SELECT arena_ticket_count FROM users WHERE id = ?1"), tickets - 1);
  EXPECT_EQ(Vestrel::Client::MyInfo::Wallet->ArenaTicket, tickets - 1);
  EXPECT_EQ(road.ServerInt("SELECT COUNT(*) FROM arena_records WHERE attacker_id = ?1"),
            records + 1);
  EXPECT_EQ(road.ServerInt("SELECT valid FROM battle_logs WHERE user_id = ?1 AND mode = 'arena' "
                           "ORDER BY id DESC"),
            1);
  std::optional<int64_t> score = road.ServerInt(
      "SELECT score FROM battle_logs WHERE user_id = ?1 AND mode = 'arena' ORDER BY id DESC");
  ASSERT_TRUE(score.has_value());
  EXPECT_LT(*score, 50);

  // Back in the arena lobby: the new rating and rank.
  ASSERT_TRUE(road.Click("ArenaResultCanvas/Result/Panel/BackButton"));
  ASSERT_TRUE(road.WaitScene("PvpLobby"));
  road.Settle();
  road.Shot("arena-lobby-after");
  road.ExpectClean("arena lobby after");
  ExpectTheStanding(road, "arena lobby after the fight");
  ASSERT_TRUE(road.Click("PvpLobbyCanvas/BackButton"));
  ASSERT_TRUE(road.WaitScene("Lobby"));
}

// The obelisk's row of floor `floor` (shown as floor + 1).
engine::GameObject* FloorRow(uint32_t floor) {
  for (engine::GameObject* row : Children("ObeliskLobbyCanvas/FloorList/Viewport/Content"))
    if (TextIn(row, "Floor") == std::to_string(floor + 1)) return row;
  return nullptr;
}

// To floor 1's deployment from the obelisk lobby (or at a new one of the obelisk scene): the
// floor's challenge, a squad of five, auto on (the obelisk, like the arena, offers no speed
// control). `shots`: the screens' names, or empty when the player comes back after a failure.
bool ToTheDeployment(Road& road, const std::string& shots) {
  if (road.scene() == "ObeliskLobby") {
    if (!road.ClickObject(Child(FloorRow(0), "Challenge"))) return false;
    road.Settle();
    PickSquad(road, "ObeliskLobbyCanvas/MaidSelect/Maids", 5);
    if (::testing::Test::HasFatalFailure()) return false;
    if (!shots.empty()) {
      road.Shot(shots + "-squad");
      road.ExpectClean(shots + " squad");
    }
    if (!road.Click("ObeliskLobbyCanvas/MaidSelect/Challenge") || !road.WaitScene("Obelisk"))
      return false;
  }
  road.Seconds(1);
  if (!shots.empty()) {
    road.Shot(shots + "-deploy");
    road.ExpectClean(shots + " deploy");
  }
  engine::GameObject* autoToggle = Road::Find("ObeliskCanvas/AutoToggle");
  if (!autoToggle) return false;
  if (!autoToggle->GetComponent<engine::Toggle>()->isOn() &&
      !road.Click("ObeliskCanvas/AutoToggle"))
    return false;
  EXPECT_TRUE(autoToggle->GetComponent<engine::Toggle>()->isOn());
  return Road::Find("BattleControlCanvas/ReadyButton") != nullptr;
}

// Ready, and the fight to the keeper popup of the won floor.
bool FightFloor0(Road& road, const std::string& shots) {
  if (!road.Click("BattleControlCanvas/ReadyButton")) return false;
  road.Seconds(3);
  if (!shots.empty()) {
    road.Shot(shots + "-fight");
    road.ExpectClean(shots + " fight");
  }
  if (!road.WaitFor(
          [] {
            return Road::Find("ObeliskCanvas/Result/KeeperPopup/Portrait0") ||
                   Road::Find("ObeliskCanvas/Result/Panel/BackButton");
          },
          240)) {
    ADD_FAILURE() << "the obelisk fight never ended";
    return false;
  }
  road.Settle();
  EXPECT_NE(Road::Find("ObeliskCanvas/Result/KeeperPopup/Portrait0"), nullptr) << "floor 1 lost";
  return Road::Find("ObeliskCanvas/Result/KeeperPopup/Portrait0") != nullptr;
}

// Back at the keeper popup of floor 1 won, from wherever a refused end left the player: the
// result (back to the obelisk lobby, the floor fought again) or a new battle of the floor (after
// a re-sign-in the obelisk scene opens again).
bool BackToTheKeeper(Road& road) {
  if (Road::Find("ObeliskCanvas/Result/Panel/BackButton")) {
    if (!road.Click("ObeliskCanvas/Result/Panel/BackButton") || !road.WaitScene("ObeliskLobby"))
      return false;
    road.Settle();
    road.Seconds(1);
  }
  return ToTheDeployment(road, "") && FightFloor0(road, "");
}

void Obelisk(Road& road) {
  ASSERT_TRUE(road.Click("LobbyCanvas/Menu/ObeliskButton"));
  ASSERT_TRUE(road.WaitScene("ObeliskLobby"));
  road.Settle();
  road.Seconds(1);
  road.Shot("obelisk-lobby");
  road.ExpectClean("obelisk lobby");
  const std::optional<int64_t> reached =
      road.ServerInt("SELECT obelisk_floor FROM users WHERE id = ?1");
  ASSERT_EQ(reached, 0);
  EXPECT_EQ(Children("ObeliskLobbyCanvas/FloorList/Viewport/Content").size(), 22u);
  // The player's floor is the one to challenge; the floor above is not open yet.
  ASSERT_NE(FloorRow(0), nullptr);
  EXPECT_TRUE(Pressable(Child(FloorRow(0), "Challenge")));
  EXPECT_FALSE(Pressable(Child(FloorRow(1), "Challenge")));

  ASSERT_TRUE(ToTheDeployment(road, "obelisk"));
  // The start is sent by Ready while the fight already runs; left plain here, as the arena's.
  ASSERT_TRUE(FightFloor0(road, "obelisk"));
  road.Shot("obelisk-keeper");
  road.ExpectClean("obelisk keeper");

  // The first maid keeps the floor, and the floor's end goes to the server. A refused end shows
  // its box on the result and records nothing: the player fights the floor again.
  ASSERT_TRUE(Send(road, "ObeliskCanvas/Result/KeeperPopup/Portrait0",
                   {"POST", "/api/Obelisk/End", "END_BATTLE_ERROR_ALERT_BOX"},
                   [&] { return BackToTheKeeper(road); }));
  ASSERT_TRUE(road.WaitFor(
      [] {
        return Road::Find("ObeliskCanvas/Result/Panel/BackButton") &&
               !Road::Find("ObeliskCanvas/Result/KeeperPopup");
      },
      30));
  road.Settle();
  road.Seconds(2);
  road.Shot("obelisk-result");
  road.ExpectClean("obelisk result");
  EXPECT_EQ(road.ServerInt("SELECT obelisk_floor FROM users WHERE id = ?1"), 1);
  EXPECT_EQ(road.ServerInt("SELECT COUNT(*) FROM obelisk_keepers WHERE user_id = ?1 AND floor = 0"),
            1);
  EXPECT_EQ(road.ServerInt("SELECT valid FROM battle_logs WHERE user_id = ?1 AND mode = 'obelisk' "
                           "ORDER BY id DESC"),
            1);
  EXPECT_NE(Road::Find("ObeliskCanvas/Result/Panel/Loot0"), nullptr) << "no loot shown";

  // Back in the obelisk lobby: the floor won has its keeper, the next floor is open.
  ASSERT_TRUE(road.Click("ObeliskCanvas/Result/Panel/BackButton"));
  ASSERT_TRUE(road.WaitScene("ObeliskLobby"));
  road.Settle();
  road.Seconds(1);
  road.Shot("obelisk-next-floor");
  road.ExpectClean("obelisk next floor");
  EXPECT_FALSE(Pressable(Child(FloorRow(0), "Challenge")));
  EXPECT_TRUE(Pressable(Child(FloorRow(1), "Challenge")));
  ASSERT_TRUE(road.Click("ObeliskLobbyCanvas/BackButton"));
  ASSERT_TRUE(road.WaitScene("Lobby"));
}

}  // namespace

void ArenaAndObelisk(Road& road) {
  LinkTheGuest(road);
  if (::testing::Test::HasFatalFailure()) return;
  Arena(road);
  if (::testing::Test::HasFatalFailure()) return;
  Obelisk(road);
}

}  // namespace road
