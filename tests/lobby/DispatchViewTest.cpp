// A dispatch mission view and the reward popup, built in code: the countdown of a running mission
// from the server clock, the rewards panel, the reward reply into the caches and the popup, the
// figures' count check, and the repeat button's refusal.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/state/MyDispatches.h"
#include "client/ui/UISpineViewBehaviour.h"
#include "engine/anim/SkeletonAnimation.h"
#include "lobby/DispatchTimerView.h"
#include "lobby/DispatchViewBehaviour.h"
#include "tests/collection/CollectionFixture.h"

namespace {

using namespace collectiontest;
using Common::JobEnum;
using Reward = DispatchViewBehaviour::DispatchReward;

// Names and ids pair up by letter: a running record holding A_ID and B_ID comes back from the
// view's dispatchEntry as A and B, in that order.
const std::string A = "MAID_A_NAME", B = "MAID_B_NAME", C = "MAID_C_NAME";
constexpr int64_t A_ID = 100, B_ID = 101, C_ID = 102;
const engine::DateTime NOW(2026, 1, 1, 12, 0, 0, engine::DateTimeKind::Utc);

// A null category leaves Category at its default, which gives a reply entry without a category. An
// id of 0 is the default for rewards such as silver, where no test looks at the id.
Reward Granted(const char* category, const char* type, uint32_t count, int64_t id = 0) {
  Reward reward;
  if (category) reward.Category = category;
  reward.Type = type;
  reward.Count = count;
  reward.rewardId = id;
  return reward;
}

// Holds the catalogue entries, the mission and the popup that each test shares. A test first
// queues records with Running, then calls BuildView, which turns the queue into the MyDispatches
// cache and starts the view. Rewards and button presses are then passed straight to the view or
// the popup, and the outcome is read from MyInfo, the widgets and the recorded boxes.
class DispatchViewTest : public CollectionTest {
 protected:
  void SetUp() override {
    CollectionTest::SetUp();
    MakeMaids({{"A", 5, JobEnum::fighter, 0, 0},
               {"B", 5, JobEnum::caster, 0, 1},
               {"C", 6, JobEnum::caster, 0, 2}});
    MakeInventory({}, {});
    MakeWallet(1000);
    // Both clocks start at the same instant, so the time a mission has run is just the distance
    // from NOW to its start time.
    MyInfo::SetTimes(NOW, NOW);
    silver = AddItemDefinition("MONEYITEM_SILVER", ItemCategory::material);
    silver->thumbnail = Keep(engine::Sprite::FromImage("Silver", {}));
    report = AddItemDefinition("MATERIAL_REPORT", ItemCategory::material);
    report->thumbnail = Keep(engine::Sprite::FromImage("Report", {}));
    chip = AddChipDefinition("CHIP_CUPS_4", 4);
    chip->thumbnail = Keep(engine::Sprite::FromImage("Chip", {}));

    mission.titleKey = "DISPATCH_TEST";
    // 5400 seconds are one hour and thirty minutes, the "01h:30m:00s" an idle mission shows.
    mission.timeLength = 5400;
    mission.requiredMaidCount = 2;
    mission.requiredJob = JobEnum::none;
    // The entries stand for four cases by position: a count above 1, an entry without an item, a
    // count of exactly 1, and one entry more than the three places BuildView makes.
    mission.rewards = {{engine::Ref<ItemDataModel>(silver), 3000, 1},
                       {engine::Ref<ItemDataModel>(), 0, 0},
                       {engine::Ref<ItemDataModel>(report), 1, 1},
                       {engine::Ref<ItemDataModel>(report), 2, 1}};
    // The popup has to exist before a view starts, because BuildView never hands it over: the view
    // finds it by itself.
    BuildPopup(2);
  }

  // Only appends to the dispatches list. The cache is built from that list in BuildView, so a
  // record queued after that reaches the view only when MyInfo::MyDispatches is built again.
  void Running(const std::vector<int64_t>& maidIds, double secondsAgo,
               const std::string& type = "DISPATCH_TEST") {
    Client::Models::Dispatch running;
    running.type = type;
    for (int64_t id : maidIds) {
      Client::Models::DispatchMaid maid;
      maid.maidId = id;
      running.dispatchMaids.push_back(maid);
    }
    // Half a second less: the view starts a frame or two after the clocks were set.
    running.startTime = NOW.AddSeconds(-secondsAgo + 0.5);
    dispatches.push_back(running);
  }

  // The popup on "ConfirmPopupParent" with `pictures` images and count labels.
  void BuildPopup(int pictures) {
    GameObject* parent = UiFactory::CreateElement(canvas, "ConfirmPopupParent", {0, 0}, {900, 500});
    popup = parent->AddComponent<DispatchConfirmPopupBehaviour>();
    popup->confirmPopup = UiFactory::CreateElement(parent, "Popup", {0, 0}, {900, 500});
    // Closed at first, so an active popup later on proves that the reward reply opened it.
    popup->confirmPopup->SetActive(false);
    // Pictures and count labels are paired by index: images[i] and rewardCounts[i] belong to the
    // same reward.
    for (int i = 0; i < pictures; ++i) {
      popup->images.emplace_back(UiFactory::CreateImage(popup->confirmPopup.Get(), "Picture",
                                                        {0, 0}, {90, 90}, engine::Color::white()));
      popup->rewardCounts.emplace_back(
          UiFactory::CreateText(popup->confirmPopup.Get(), "Count", "", {0, 0}, {90, 30}));
    }
  }

  // The mission view with its timer button, three reward places and `figures` figures; the
  // running dispatches as set so far. It starts in the next frame.
  DispatchViewBehaviour* BuildView(int figures) {
    // A fresh cache for each view, so nothing an earlier view did to its records carries over.
    MyInfo::MyDispatches = std::make_shared<Client::MyDispatches>(dispatches);
    GameObject* object = UiFactory::CreateElement(canvas, "Mission 1", {0, 0}, {1600, 140});
    // Kept off until the fields and children are in place, so the view does not start half built.
    object->SetActive(false);
    view = object->AddComponent<DispatchViewBehaviour>();
    view->dispatchDataModel = &mission;
    engine::Button* button = UiFactory::CreateButton(object, "TimerButton", "", {0, 0}, {300, 80});
    timer = button->gameObject()->AddComponent<DispatchTimerView>();
    view->dispatchTimerView = timer;
    view->requiredTimeText = UiFactory::CreateText(object, "Duration", "", {0, 0}, {200, 40});
    GameObject* rewards = UiFactory::CreateElement(object, "Rewards", {0, 0}, {400, 100});
    view->rewardsPanel = rewards->transform();
    // The order of the children matters: the picture is child 0 and the count is child 1, and
    // PlaceCount and the tests fetch them by these indexes.
    for (int i = 0; i < 3; ++i) {
      GameObject* place = UiFactory::CreateElement(rewards, "Reward", {0, 0}, {90, 90});
      UiFactory::CreateImage(place, "Picture", {0, 0}, {80, 80}, engine::Color::white());
      UiFactory::CreateText(place, "Count", "", {0, 0}, {80, 20});
    }
    // Each figure is an object with the spine view and a child that carries the skeleton. Their
    // number is what the view compares with the number of maids in the running record.
    for (int i = 0; i < figures; ++i) {
      GameObject* figure = UiFactory::CreateElement(object, "Maid", {0, 0}, {80, 120});
      figure->AddComponent<UISpineViewBehaviour>();
      UiFactory::CreateElement(figure, "Figure", {0, 0}, {80, 120})
          ->AddComponent<engine::SkeletonAnimation>();
    }
    object->SetActive(true);
    engine.Step();
    return view;
  }

  // Needs a built view, and i from 0 to 2, the places BuildView makes.
  engine::GameObject* Place(int i) const { return view->rewardsPanel->GetChild(i)->gameObject(); }
  engine::Text* PlaceCount(int i) const {
    return Place(i)->transform()->GetChild(1)->gameObject()->GetComponent<engine::Text>();
  }

  DispatchDataModel mission;
  // What Running has queued. It is not emptied by BuildView, so a test that builds several views
  // clears it in between.
  std::vector<Client::Models::Dispatch> dispatches;
  NonProperItem* silver = nullptr;
  NonProperItem* report = nullptr;
  ChipDataModel* chip = nullptr;
  DispatchConfirmPopupBehaviour* popup = nullptr;
  // Set by BuildView and not reset when a test destroys the view's object, so build again before
  // using it or timer after that.
  DispatchViewBehaviour* view = nullptr;
  DispatchTimerView* timer = nullptr;
};

// Nothing is queued with Running, so the cache holds no record for the mission and the button
// offers it by name.
TEST_F(DispatchViewTest, AnIdleMissionShowsItsNameDurationAndRewardPlaces) {
  BuildView(2);
  EXPECT_EQ(view->requiredTimeText->text(), "01h:30m:00s");
  EXPECT_EQ(timer->textUI->text(), "DISPATCH_TEST");
  EXPECT_TRUE(timer->button->interactable());
  EXPECT_TRUE(view->dispatchEntry.empty());
  EXPECT_EQ(view->dispatchConfirmPopupBehaviour.Get(), popup);

  // Silver 3000 with its number; the empty entry keeps its place hidden; a single report shows
  // no number; the fourth reward has no place (and breaks nothing).
  EXPECT_TRUE(Place(0)->activeSelf());
  EXPECT_EQ(
      Place(0)->transform()->GetChild(0)->gameObject()->GetComponent<engine::Image>()->sprite(),
      silver->thumbnail.Get());
  EXPECT_TRUE(PlaceCount(0)->enabled());
  EXPECT_EQ(PlaceCount(0)->text(), "3000");
  EXPECT_FALSE(Place(1)->activeSelf());
  EXPECT_TRUE(Place(2)->activeSelf());
  EXPECT_FALSE(PlaceCount(2)->enabled());
}

TEST_F(DispatchViewTest, ARunningMissionCountsDownWhatIsLeftOnTheServerClock) {
  struct Case {
    double startedAgo;
    std::vector<int64_t> maids;
    const char* shown;  // null: the collect text
    bool collectable;
    bool mismatchBox;
  };
  // In the first case the start lies 999.5 seconds back, so 5400 - 999.5 leaves 4400.5 seconds. A
  // few frames later that is still above 4400, which reads 1 h, 13 min and 20 s. In the second
  // case 6000 seconds exceed 5400, so the mission is over and the button can be pressed.
  const Case cases[] = {
      {1000, {A_ID, B_ID}, "01h:13m:20s", false, false},
      {6000, {A_ID, B_ID}, nullptr, true, false},              // over while away
      {1000, {A_ID, B_ID, C_ID}, "01h:13m:20s", false, true},  // three maids, two figures
  };
  for (const Case& c : cases) {
    // Without this the records of earlier cases, all of the same mission type, would still be in
    // the list.
    dispatches.clear();
    boxes.boxes.clear();
    Running(c.maids, c.startedAgo);
    BuildView(2);
    engine.Step();
    EXPECT_EQ(timer->textUI->text(), c.shown ? c.shown : timer->finishedText) << c.startedAgo;
    EXPECT_EQ(timer->button->interactable(), c.collectable) << c.startedAgo;
    EXPECT_EQ(view->dispatchEntry.size(), c.maids.size());
    if (c.mismatchBox) {
      // The mismatch gives one box without an error code, and its message holds maids over
      // figures. The countdown still runs in this case.
      ASSERT_EQ(boxes.boxes.size(), 1u);
      EXPECT_EQ(boxes.boxes[0].errorCode, "");
      EXPECT_NE(boxes.boxes[0].message.find("3/2"), std::string::npos) << boxes.boxes[0].message;
    } else {
      EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().message;
    }
    // The old view goes before the next case builds its own, so two views never watch the same
    // mission side by side.
    engine::Destroy(view->gameObject());
    engine.Step();
  }
}

// One reward goes to the wallet (1000 + 100 silver) and one to the inventory as a chip with the id
// from the reply, which covers both kinds of cache.
TEST_F(DispatchViewTest, TheRewardReplyFillsTheCachesEndsTheRecordAndOpensThePopup) {
  Running({A_ID, B_ID}, 6000);
  BuildView(2);
  view->RewardDispatchCallback(
      {Granted("Silver", "MONEYITEM_SILVER", 100), Granted("Chip", "CHIP_CUPS_4", 1, 77)});

  EXPECT_EQ(MyInfo::Wallet->Silver, 1100);
  ASSERT_EQ(MyInfo::Inventory->chips.size(), 1u);
  EXPECT_EQ(MyInfo::Inventory->chips[0].id, 77);
  // Starts as true so that the check passes only if the call itself writes false for the ended
  // mission.
  bool exists = true;
  MyInfo::MyDispatches->ElapsedTimeLength("DISPATCH_TEST", exists);
  EXPECT_FALSE(exists);
  EXPECT_EQ(timer->textUI->text(), "DISPATCH_TEST");
  EXPECT_TRUE(timer->button->interactable());
  EXPECT_EQ(view->dispatchEntry, (std::vector<std::string>{A, B}));  // kept for the repeat

  EXPECT_TRUE(popup->confirmPopup->activeSelf());
  EXPECT_EQ(popup->popupOpener.Get(), view);
  EXPECT_EQ(popup->images[0]->sprite(), silver->thumbnail.Get());
  EXPECT_EQ(popup->images[1]->sprite(), chip->thumbnail.Get());
  EXPECT_EQ(popup->rewardCounts[0]->text(), "100");
  EXPECT_EQ(popup->rewardCounts[1]->text(), "");  // a count of 1
  EXPECT_TRUE(boxes.boxes.empty());
}

// Both the unknown "Furniture" and the entry without a category give a box, one for each entry,
// while the silver beside them is still added: 1000 + 50.
TEST_F(DispatchViewTest, AnUnknownCategoryIsReportedOnceAndTheOtherRewardsStillCount) {
  Running({A_ID, B_ID}, 6000);
  BuildView(2);
  view->RewardDispatchCallback({Granted("Silver", "MONEYITEM_SILVER", 50),
                                Granted("Furniture", "FURNITURE_BED", 1, 5),
                                Granted(nullptr, "NOTHING", 2)});
  EXPECT_EQ(MyInfo::Wallet->Silver, 1050);
  EXPECT_EQ(boxes.boxes, (std::vector<RecordingAlertBoxCreator::Box>{
                             {"Cannot find", "The reward category doesn't exist"},
                             {"Cannot find", "The reward category doesn't exist"}}));
  // One picture for three counts: no count is shown.
  EXPECT_TRUE(popup->images[0]->enabled());
  EXPECT_FALSE(popup->images[1]->enabled());
  EXPECT_EQ(popup->rewardCounts[0]->text(), "");

  // More rewards than the popup has pictures: the first ones are shown, nothing breaks.
  boxes.boxes.clear();
  Running({A_ID, B_ID}, 6000);
  // A reply ends the running record, so the cache is built again from the list before the second
  // reply comes in.
  MyInfo::MyDispatches = std::make_shared<Client::MyDispatches>(dispatches);
  view->RewardDispatchCallback({Granted("Silver", "MONEYITEM_SILVER", 10),
                                Granted("Item", "MATERIAL_REPORT", 3, 9),
                                Granted("Chip", "CHIP_CUPS_4", 1, 78)});
  EXPECT_EQ(popup->images[1]->sprite(), report->thumbnail.Get());
  EXPECT_EQ(popup->rewardCounts[1]->text(), "3");
  // The chip comes third and has no picture in the popup, yet it still reaches the inventory: the
  // popup's size limits what is shown, not what is granted.
  EXPECT_EQ(MyInfo::Inventory->chips.size(), 1u);
  EXPECT_TRUE(boxes.boxes.empty());
}

// The repeat uses the group the view kept after the reply, here A and B, and checks it again at
// the moment of the press.
TEST_F(DispatchViewTest, AgainRefusesAGroupThatNoLongerQualifies) {
  Running({A_ID, B_ID}, 6000);
  BuildView(2);
  view->RewardDispatchCallback({Granted("Silver", "MONEYITEM_SILVER", 10)});
  ASSERT_TRUE(popup->confirmPopup->activeSelf());
  // B left meanwhile on another mission.
  MyInfo::MyDispatches->DispatchStarted("DISPATCH_OTHER", {B_ID});
  popup->Again();
  EXPECT_EQ(boxes.alerts, std::vector<std::string>{"CANT_DISPATCH_MAID_INCLUDED_ALERT_BOX"});
  // No pending request and an overlay count of 0 show that the refusal came before anything was
  // sent. The popup closes all the same, and the mission stays idle.
  EXPECT_FALSE(view->requestPending());
  EXPECT_EQ(LoadingCanvasBehaviour::count, 0);
  EXPECT_FALSE(popup->confirmPopup->activeSelf());
  EXPECT_EQ(timer->textUI->text(), "DISPATCH_TEST");
}

}  // namespace
