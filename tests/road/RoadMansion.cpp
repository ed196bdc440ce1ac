// The road's seventh step: a dispatch sent and collected; the mansion.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "client/ui/Localizer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lobby/DispatchTimerView.h"
#include "tests/road/Faults.h"
#include "tests/road/RoadSteps.h"

namespace road {

// The steps' shared helpers (RoadSteps.cpp).
void ReadThrough(Road& road, const std::string& canvas, const std::string& shot);
std::vector<engine::GameObject*> Children(const std::string& path);
void PickSquad(Road& road, const std::string& list, size_t count);
int64_t Holdings(const json& account);
int64_t ItemCount(const json& account, const std::string& type);
int64_t ParseInt(const std::string& text);

namespace {

const std::string MISSION = "DispatchCanvas/MissionList/Viewport/Content/Garden 1";
const std::string PICKER = "DispatchCanvas/DispatchMaidSelect/Panel/Window";
const std::string POPUP = "DispatchCanvas/ConfirmPopupParent/Popup/Box";

// The server's count of what a reward pays: a currency of the wallet, else the item stack.
int64_t Held(const json& account, const std::string& type) {
  if (type == "MONEYITEM_SILVER") return account["user"].value("silver", int64_t{0});
  if (type == "MONEYITEM_GARNET")
    return account["user"].value("freeGarnet", int64_t{0}) +
           account["user"].value("paidGarnet", int64_t{0});
  return ItemCount(account, type);
}

// The counts a rewards panel shows: each place (Reward0..) that shows a picture, with the number
// of its Count text (an empty count is one).
std::vector<int64_t> ShownCounts(const std::string& rewards) {
  std::vector<int64_t> counts;
  for (engine::GameObject* reward : Children(rewards)) {
    engine::GameObject* picture = reward->FindChild("Picture");
    auto* image =
        picture && picture->activeInHierarchy() ? picture->GetComponent<engine::Image>() : nullptr;
    if (!image || !image->enabled() || !image->sprite()) continue;
    engine::GameObject* count = reward->FindChild("Count");
    auto* text =
        count && count->activeInHierarchy() ? count->GetComponent<engine::Text>() : nullptr;
    const int64_t shown = text && text->enabled() ? ParseInt(text->text()) : -1;
    counts.push_back(shown < 0 ? 1 : shown);
  }
  return counts;
}

// What the server paid between two snapshots, as the positive changes of every wallet currency,
// item stack and chip type, sorted.
std::vector<int64_t> Gains(const json& before, const json& after) {
  std::map<std::string, int64_t> change;
  for (const char* type : {"MONEYITEM_SILVER", "MONEYITEM_GARNET"})
    change[type] = Held(after, type) - Held(before, type);
  for (const json& item : after["items"]) {
    const std::string type = item.value("type", "");
    change[type] = Held(after, type) - Held(before, type);
  }
  for (const json& chip : after["chips"]) ++change[chip.value("type", "")];
  for (const json& chip : before["chips"]) --change[chip.value("type", "")];
  std::vector<int64_t> gains;
  for (const auto& [type, gain] : change)
    if (gain > 0) gains.push_back(gain);
  std::sort(gains.begin(), gains.end());
  return gains;
}

// The dispatch screen open (the lobby's button when the player is elsewhere).
bool OpenDispatch(Road& road) {
  if (road.scene() == "Dispatch") return road.Settle();
  return road.Click("LobbyCanvas/Menu/DispatchButton") && road.WaitScene("Dispatch");
}

}  // namespace

void DispatchAndMansion(Road& road) {
  ASSERT_TRUE(OpenDispatch(road));
  // The dispatch tutorial, once on this device.
  ReadThrough(road, "DispatchTutorialCanvas", "dispatch-tutorial");
  road.Shot("dispatch");
  road.ExpectClean("dispatch");
  // The mission's rewards as its row lists them.
  const std::vector<int64_t> listed = ShownCounts(MISSION + "/Rewards");
  ASSERT_FALSE(listed.empty());

  // One maid picked (again after a failed start: the picker closed, or the screen opened anew).
  auto pickOne = [&] {
    if (!OpenDispatch(road)) return false;
    if (Road::TextOf(PICKER + "/Requirements/Selected") == "1") return true;
    if (!Road::Find(PICKER) && !road.Click(MISSION + "/TimerButton")) return false;
    road.Settle();
    std::vector<engine::GameObject*> maids = Children(PICKER + "/Maids");
    if (maids.empty() || !road.ClickObject(maids.front())) return false;
    road.Settle();
    return Road::TextOf(PICKER + "/Requirements/Selected") == "1";
  };
  ASSERT_TRUE(pickOne());
  road.Shot("dispatch-maids");
  ASSERT_TRUE(Send(road, PICKER + "/DispatchButton",
                   {"POST", "/api/Dispatch/Start", "DISPATCH_START_ERROR_ALERT_BOX"}, pickOne));
  road.Settle();
  road.Seconds(1);
  road.Shot("dispatch-sent");
  road.ExpectClean("dispatch sent");
  json account = road.ServerSnapshot();
  ASSERT_EQ(account["dispatches"].size(), 1u);
  EXPECT_EQ(account["dispatches"][0]["dispatchMaids"].size(), 1u);
  // The mission's button counts down; back to the lobby.
  EXPECT_EQ(Road::TextOf(MISSION + "/TimerButton/Label").find("00h:"), 0u)
      << Road::TextOf(MISSION + "/TimerButton/Label");
  ASSERT_TRUE(road.Click("DispatchCanvas/BackButton"));
  ASSERT_TRUE(road.WaitScene("Lobby"));

  // The player is away while the mission runs (half an hour), comes back to the dispatch screen
  // (which reads the mission's start on the server clock again) and collects.
  road.PassTime(30 * 60 + 1);
  ASSERT_TRUE(OpenDispatch(road));
  road.Seconds(1.5f);
  road.Shot("dispatch-done");
  road.ExpectClean("dispatch done");
  const std::string timer = MISSION + "/TimerButton";
  EXPECT_EQ(Road::TextOf(timer + "/Label"),
            Vestrel::Localizer::KeyToTerm(Vestrel::DispatchTimerView::DONE_KEY).value_or("?"));
  auto* collect = Road::Find(timer) ? Road::Find(timer)->GetComponent<engine::Button>() : nullptr;
  ASSERT_TRUE(collect && collect->interactable()) << "the collect button is not offered";
  account = road.ServerSnapshot();
  // After a failure the mission stays complete; a re-sign-in opens the screen anew.
  auto readyToCollect = [&] {
    if (!OpenDispatch(road)) return false;
    road.Seconds(1.5f);
    auto* button = Road::Find(timer) ? Road::Find(timer)->GetComponent<engine::Button>() : nullptr;
    return button && button->interactable();
  };
  ASSERT_TRUE(Send(road, timer,
                   {"POST", "/api/Dispatch/Reward", "RECEIVING_REWARDS_ERROR_ALERT_BOX"},
                   readyToCollect));
  ASSERT_TRUE(road.WaitFor([] { return Road::Find(POPUP) != nullptr; }, 20)) << "no reward popup";
  road.Settle();
  road.Seconds(1);
  road.Shot("dispatch-collected");
  road.ExpectClean("dispatch collected");
  // What the popup shows, what the mission listed and what the server paid agree.
  const json after = road.ServerSnapshot();
  std::vector<int64_t> paid = Gains(account, after);
  std::vector<int64_t> popup = ShownCounts(POPUP + "/Rewards");
  std::vector<int64_t> sortedListed = listed;
  std::sort(sortedListed.begin(), sortedListed.end());
  std::sort(popup.begin(), popup.end());
  EXPECT_EQ(paid, sortedListed) << "the server paid other than the mission lists";
  EXPECT_EQ(popup, sortedListed) << "the popup shows other than the mission lists";
  EXPECT_TRUE(after["dispatches"].empty());
  ASSERT_TRUE(road.Click(POPUP + "/CloseButton"));
  road.Settle();
  EXPECT_EQ(Road::TextOf(timer + "/Label"),
            Vestrel::Localizer::KeyToTerm("DISPATCH_GARDEN").value_or("?"));
  road.Shot("dispatch-idle-again");
  road.ExpectClean("dispatch idle again");
  ASSERT_TRUE(road.Click("DispatchCanvas/BackButton"));
  ASSERT_TRUE(road.WaitScene("Lobby"));
}

}  // namespace road
