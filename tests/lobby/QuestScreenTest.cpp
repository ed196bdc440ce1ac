// The quest screen built in code over a small catalogue: the row order, each row's state, a claim
// (once per double tap, the popup, the taken look, the reward, the dots), a refused category, the
// guide list and the notification dots.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/ui/DotableObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/Settings.h"
#include "engine/render/ColorUtility.h"
#include "engine/testing/LoopbackHttpServer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "lobby/GuideQuestSlotBehaviour.h"
#include "lobby/QuestCompletePopupBehaviour.h"
#include "lobby/QuestRedDotBehaviour.h"
#include "lobby/QuestSlotBehaviour.h"
#include "lobby/QuestSlotSorter.h"
#include "lobby/RedDotManager.h"
#include "mansion/Mansion.h"
#include "tests/client/state/StateFixture.h"

namespace {

using statetest::MyInfo;
using Vestrel::GuideQuestDataModel;
using Vestrel::QuestDataModel;
using Vestrel::QuestSlotBehaviour;
using Vestrel::RewardCategory;
using Progress = Vestrel::Client::QuestProgress;

// Runs the quest rows, the guide list and the red dots, with claims that travel as HTTP requests
// to a loopback server. Define enters a quest in the LoadedData lists and in statics, UseProgress
// builds the global QuestManager from those statics, and then the rows are built over both, so a
// test works in that order. A click sends the claim, and the test steps the engine until the reply
// has changed QuestManager, the wallet or the mansion. SetUp points the global request client and
// server address at the fixture, and TearDown takes them back.
class QuestScreenTest : public statetest::StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    Apply(statetest::GoldenSnapshot());
    boxes.boxes.clear();
    engine.AddSystem(client.get());
    Vestrel::Client::Utils::Request::SetHttpClient(client.get());
    engine::Settings::Global().Set(engine::build::SERVER_URL_SETTING, server.Url(""));
    clock = Keep(engine::Sprite::FromImage("ClockPicture", {}));
  }
  // The engine and Request were given bare pointers to the client, so both must let go before
  // client.reset() destroys it.
  void TearDown() override {
    engine.RemoveSystem(client.get());
    Vestrel::Client::Utils::Request::SetHttpClient(nullptr);
    client.reset();
    engine::Settings::Global().Unset(engine::build::SERVER_URL_SETTING);
    StateTest::TearDown();
  }

  // Moves the asset into the fixture's list, which keeps it alive, and returns a plain pointer to
  // it; the caller must not delete it.
  template <typename T>
  T* Keep(std::unique_ptr<T> asset) {
    T* raw = asset.get();
    assets.push_back(std::move(asset));
    return raw;
  }

  // A definition in the catalogue list of its category (0 daily, 1 weekly, 2 normal, 3 guide).
  QuestDataModel* Define(const std::string& id, int category, uint32_t maxProgress,
                         RewardCategory reward = RewardCategory::Furniture, float priority = 0) {
    std::unique_ptr<QuestDataModel> quest;
    if (category == 3) {
      auto guide = std::make_unique<GuideQuestDataModel>();
      guide->priority = priority;
      quest = std::move(guide);
    } else {
      quest = std::make_unique<QuestDataModel>();
    }
    quest->questId = id;
    quest->maxProgress = maxProgress;
    quest->rewardCategory = reward;
    quest->rewardType = "FURNITURE_CLOCK";
    quest->rewardCount = 1;
    quest->rewardFurnitureThumbnail = engine::Ref<engine::Sprite>(clock);
    // The category is the index into this list, unchecked, so it must be 0 to 3, and the order of
    // the four entries decides which catalogue list gets the quest.
    auto* lists = std::vector<std::vector<engine::Ref<QuestDataModel>>*>{
        &Vestrel::LoadedData::DailyQuests, &Vestrel::LoadedData::WeeklyQuests,
        &Vestrel::LoadedData::NormalQuests, &Vestrel::LoadedData::GuideQuests}[category];
    // The Ref is taken from the raw pointer before Keep takes ownership; moving the unique_ptr
    // leaves the object where it is, so the Ref still points at it.
    lists->emplace_back(quest.get());
    Vestrel::Common::StaticData::QuestStaticData record;
    record.QuestId = id;
    // The same number is cast to the enum, so the values of QuestCategory must follow the order of
    // the lists above.
    record.Category = static_cast<Vestrel::Common::StaticData::QuestCategory>(category);
    record.MaxProgress = maxProgress;
    statics[id] = record;
    return Keep(std::move(quest));
  }

  // Call it after the Define calls, so that the manager is built with their records; a quest left
  // out of the progress has none stored.
  void UseProgress(const Progress& progress) {
    MyInfo::QuestManager = std::make_shared<Vestrel::Client::QuestManager>(progress, statics);
  }

  // "QuestCanvas/BackgroundBoard/CompletePopup" (hidden) and a list whose rows show `quests`.
  engine::GameObject* MakeScreen(const std::vector<QuestDataModel*>& quests) {
    engine::GameObject* canvas = engine::UiFactory::CreateCanvas("QuestCanvas");
    engine::GameObject* board = engine::UiFactory::CreateElement(canvas, "BackgroundBoard", {}, {});
    popup = MakePopup(board, "CompletePopup");
    engine::GameObject* rows = engine::UiFactory::CreateElement(board, "Rows", {}, {});
    // The list and each row stay inactive while they are wired. The rows are switched on under the
    // hidden list, the sorter joins once they are all there, and the list is shown last.
    rows->SetActive(false);
    for (QuestDataModel* quest : quests) {
      // The background image sits on the row object itself, where a taken quest's row switches it
      // off.
      engine::Image* background =
          engine::UiFactory::CreateImage(rows, quest->questId, {}, {1000, 80});
      engine::GameObject* row = background->gameObject();
      row->SetActive(false);
      auto* slot = row->AddComponent<QuestSlotBehaviour>();
      slot->questDataModel = engine::Ref<QuestDataModel>(quest);
      slot->title =
          engine::Ref<engine::Text>(engine::UiFactory::CreateText(row, "Title", "", {}, {}));
      slot->progress =
          engine::Ref<engine::Text>(engine::UiFactory::CreateText(row, "Progress", "", {}, {}));
      slot->reward =
          engine::Ref<engine::Image>(engine::UiFactory::CreateImage(row, "Reward", {}, {}));
      slot->rewardCount =
          engine::Ref<engine::Text>(engine::UiFactory::CreateText(row, "Count", "", {}, {}));
      slot->completeButton = engine::Ref<engine::Button>(
          engine::UiFactory::CreateButton(row, "CompleteButton", "", {}, {}));
      row->SetActive(true);
    }
    rows->AddComponent<Vestrel::QuestSlotSorter>();
    rows->SetActive(true);
    engine.Step();
    return rows;
  }

  engine::GameObject* MakePopup(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* object = engine::UiFactory::CreateElement(parent, name, {}, {});
    auto* filler = object->AddComponent<Vestrel::QuestCompletePopupBehaviour>();
    filler->rewardSlot =
        engine::Ref<engine::Image>(engine::UiFactory::CreateImage(object, "Slot", {}, {}));
    filler->rewardItemText =
        engine::Ref<engine::Text>(engine::UiFactory::CreateText(object, "Name", "", {}, {}));
    filler->rewardCount =
        engine::Ref<engine::Text>(engine::UiFactory::CreateText(object, "Count", "", {}, {}));
    object->SetActive(false);
    return object;
  }

  // Puts each child's name in the slot of its sibling index, so the result is the order on screen
  // whatever order children() has. The indices are used unchecked and must run from 0 to the child
  // count less one.
  static std::vector<std::string> Order(engine::GameObject* rows) {
    std::vector<std::string> names;
    for (const auto& child : rows->children()) names.push_back(child->name());
    std::vector<std::string> sorted(names.size());
    for (const auto& child : rows->children())
      sorted[static_cast<size_t>(child->transform()->GetSiblingIndex())] = child->name();
    return sorted;
  }

  static QuestSlotBehaviour* Row(engine::GameObject* rows, const std::string& name) {
    engine::GameObject* row = rows->FindChild(name);
    return row ? row->GetComponent<QuestSlotBehaviour>() : nullptr;
  }

  // The server answers in real time, so each step is followed by a sleep of a millisecond; 5000
  // steps give a claim at least five seconds. The condition is asked once more on return, so one
  // met by the last step counts. It runs many times and must not change anything.
  bool StepUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 5000 && !done(); ++i) {
      engine.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  size_t Requests(const std::string& path) {
    size_t n = 0;
    for (const auto& request : server.Requests()) n += request.path == path;
    return n;
  }

  Vestrel::Client::QuestManager::StaticDatas statics;
  engine::Sprite* clock = nullptr;
  engine::GameObject* popup = nullptr;
  engine::testing::LoopbackHttpServer server;
  // Members go in reverse order, so the client, declared after the server, does not outlive it.
  std::unique_ptr<engine::HttpClient> client = std::make_unique<engine::HttpClient>();
};

TEST_F(QuestScreenTest, RowsAreOrderedCompletedRunningTakenAndShowTheirState) {
  std::vector<QuestDataModel*> quests = {Define("A", 0, 5), Define("B", 0, 5), Define("C", 0, 5),
                                         Define("D", 0, 5), Define("E", 0, 5), Define("F", 2, 3),
                                         Define("G", 2, 0)};
  Progress progress;
  // A is running, C has just reached its maximum of 5, D is past it, and -1 marks B and E as
  // taken.
  progress.dailyQuestProgress = {{"A", 2}, {"B", -1}, {"C", 5}, {"D", 9}, {"E", -1}};
  UseProgress(progress);  // F and G have no stored progress
  engine::GameObject* rows = MakeScreen(quests);
  // F and G, without stored progress, come after the completed C and D and before the running A;
  // the taken B and E close the list. Inside a group the order of definition stays.
  EXPECT_EQ(Order(rows), (std::vector<std::string>{"C", "D", "F", "G", "A", "B", "E"}));

  struct Expect {
    const char* id;
    bool button;
    bool pressable;
    const char* progress;
  };
  // A taken quest shows 0 in place of -1 and keeps a visible button that cannot be pressed.
  // Progress is not capped, so D reads 9/5. G needs 0 and counts as completed with nothing stored.
  // E would repeat B.
  const Expect expected[] = {{"A", false, true, "2/5"}, {"B", true, false, "0/5"},
                             {"C", true, true, "5/5"},  {"D", true, true, "9/5"},
                             {"F", false, true, "0/3"}, {"G", true, true, "0/0"}};
  for (const Expect& e : expected) {
    SCOPED_TRACE(e.id);
    QuestSlotBehaviour* row = Row(rows, e.id);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->completeButton->gameObject()->activeSelf(), e.button);
    EXPECT_EQ(row->completeButton->interactable(), e.pressable);
    EXPECT_EQ(row->progress->text(), e.progress);
    EXPECT_EQ(row->rewardCount->text(), "1");  // the count is shown even when it is 1
    EXPECT_EQ(row->reward->sprite(), clock);
  }
  engine::Color grey;
  ASSERT_TRUE(engine::TryParseHtmlColor("#9E9D94", grey));
  EXPECT_EQ(Row(rows, "B")->title->color(), grey);
  EXPECT_FALSE(Row(rows, "B")->gameObject()->GetComponent<engine::Image>()->enabled());
}

TEST_F(QuestScreenTest, AFurnitureClaimIsSentOnceAndFillsThePopupTheMansionAndTheDots) {
  QuestDataModel* quest = Define("OWN_A_CLOCK", 2, 1);
  Progress progress;
  progress.normalQuestProgress = {{"OWN_A_CLOCK", 1}};
  UseProgress(progress);
  // The 0.05 second delay keeps the first claim unanswered while the second click arrives, which
  // is the moment a double claim could slip out.
  server.Route("POST", "/api/Quest/Reward",
               {.body = R"({"Category": "Furniture", "Type": "FURNITURE_CLOCK", "Count": 1,
                            "rewardId": 901})",
                .delaySeconds = 0.05});
  int refreshes = 0;
  // The listener refers to the local counter, so it is removed at the end, before the counter
  // goes.
  engine::ListenerId listener = Vestrel::RedDotManager::refreshEvent().Add([&] { ++refreshes; });
  engine::GameObject* rows = MakeScreen({quest});
  QuestSlotBehaviour* row = Row(rows, "OWN_A_CLOCK");
  const size_t pieces = MyInfo::MyMansion->furniturePieces.size();
  row->completeButton->Click();
  row->completeButton->Click();  // a double tap
  ASSERT_TRUE(StepUntil([&] { return MyInfo::QuestManager->IsReceived("OWN_A_CLOCK"); }));
  // A few more frames give a second request, if the double click had made one, the time to reach
  // the server.
  engine.StepFrames(3);
  EXPECT_EQ(Requests("/api/Quest/Reward"), 1u);
  EXPECT_EQ(server.LastRequest().body, R"({"type":"OWN_A_CLOCK"})");

  EXPECT_TRUE(popup->activeSelf());
  auto* filler = popup->GetComponent<Vestrel::QuestCompletePopupBehaviour>();
  EXPECT_EQ(filler->rewardSlot->sprite(), clock);  // the definition's furniture picture
  EXPECT_EQ(filler->rewardCount->text(), "");      // the definition's count, 1
  ASSERT_EQ(MyInfo::MyMansion->furniturePieces.size(), pieces + 1);
  EXPECT_EQ(MyInfo::MyMansion->furniturePieces.back().id, 901);
  EXPECT_EQ(MyInfo::QuestManager->GetProgress("OWN_A_CLOCK"), -1);
  EXPECT_FALSE(row->completeButton->interactable());
  EXPECT_EQ(row->progress->text(), "0/1");
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(Vestrel::LoadingCanvasBehaviour::count, 0);
  EXPECT_TRUE(boxes.boxes.empty());
  Vestrel::RedDotManager::refreshEvent().Remove(listener);
}

TEST_F(QuestScreenTest, ARefusedCategoryShowsTheBoxButTheQuestIsTakenAllTheSame) {
  QuestDataModel* quest = Define("GET_A_MAID", 0, 1, RewardCategory::Maid);
  Progress progress;
  progress.dailyQuestProgress = {{"GET_A_MAID", 1}};
  UseProgress(progress);
  server.Route(
      "POST", "/api/Quest/Reward",
      {.body = R"({"Category": "Maid", "Type": "MAID_AKINA", "Count": 1, "rewardId": 5})"});
  engine::GameObject* rows = MakeScreen({quest});
  const size_t maids = MyInfo::MyMaids->totalServerMaids.size();
  boxes.boxes.clear();
  Row(rows, "GET_A_MAID")->OnCompleteButtonClicked();
  const RecordingAlertBoxCreator::Box refused{"", "Reward category doesn't exist"};
  // The wait is for the box, and the checks after it run without another frame, so the quest must
  // be taken and the popup open by the frame that shows the box.
  ASSERT_TRUE(StepUntil([&] {
    return std::find(boxes.boxes.begin(), boxes.boxes.end(), refused) != boxes.boxes.end();
  }));
  EXPECT_TRUE(MyInfo::QuestManager->IsReceived("GET_A_MAID"));
  EXPECT_TRUE(popup->activeSelf());
  EXPECT_EQ(MyInfo::MyMaids->totalServerMaids.size(), maids);
}

TEST_F(QuestScreenTest, TheGuideListShowsOpenQuestsByPriorityAndAClaimedRowGoes) {
  // The quests are defined in an order that differs from their priorities; a lower number is shown
  // higher, so FIRST with 2 goes before LATE with 5. TAKEN with 0 and UNKNOWN with 1 would lead
  // the list if they were not left out.
  Define("GUIDE_LATE", 3, 1, RewardCategory::Silver, 5);
  Define("GUIDE_TAKEN", 3, 1, RewardCategory::Silver, 0);
  Define("GUIDE_UNKNOWN", 3, 1, RewardCategory::Silver, 1);
  Define("GUIDE_FIRST", 3, 1, RewardCategory::Silver, 2);
  Progress progress;
  progress.guideQuestprogress = {{"GUIDE_LATE", 0}, {"GUIDE_TAKEN", -1}, {"GUIDE_FIRST", 1}};
  UseProgress(progress);
  // The reply's 250 differs from the definition's count of 1, so the checks can tell which one the
  // wallet and popup use.
  server.Route("POST", "/api/Quest/Reward",
               {.body = R"({"Category": "Silver", "Type": "MONEYITEM_SILVER", "Count": 250,
                            "rewardId": 0})"});

  // The page: dialog (0), rows' parent (1), the shared popup (2); the row template elsewhere.
  engine::GameObject* canvas = engine::UiFactory::CreateCanvas("GuideCanvas");
  engine::GameObject* page = engine::UiFactory::CreateElement(canvas, "GuidePage", {}, {});
  page->SetActive(false);
  engine::GameObject* dialog = engine::UiFactory::CreateElement(page, "Dialog", {}, {});
  dialog->SetActive(false);
  engine::GameObject* panel = engine::UiFactory::CreateElement(page, "Panel", {}, {});
  // The view is handed no reference to this popup, so it must stay the page's third child.
  engine::GameObject* guidePopup = MakePopup(page, "GuidePopup");
  engine::GameObject* rowTemplate =
      engine::UiFactory::CreateImage(canvas, "Row", {}, {})->gameObject();
  rowTemplate->SetActive(false);
  auto* templateSlot = rowTemplate->AddComponent<Vestrel::GuideQuestSlotBehaviour>();
  templateSlot->title =
      engine::Ref<engine::Text>(engine::UiFactory::CreateText(rowTemplate, "Title", "", {}, {}));
  templateSlot->completeButton = engine::Ref<engine::Button>(
      engine::UiFactory::CreateButton(rowTemplate, "CompleteButton", "", {}, {}));
  auto* view = page->AddComponent<Vestrel::GuideQuestViewBehaviour>();
  view->questSlot = engine::Ref<engine::GameObject>(rowTemplate);
  view->panel = engine::Ref<engine::Transform>(panel->transform());
  view->dialogObject = engine::Ref<engine::GameObject>(dialog);
  page->SetActive(true);
  engine.StepFrames(2);

  ASSERT_EQ(view->rows.size(), 2u);  // the taken one and the one without progress get no row
  EXPECT_TRUE(dialog->activeSelf());
  std::vector<std::string> shown(2);
  for (const auto& row : view->rows)
    shown[static_cast<size_t>(row->transform()->GetSiblingIndex())] = row->questDataModel->questId;
  EXPECT_EQ(shown, (std::vector<std::string>{"GUIDE_FIRST", "GUIDE_LATE"}));

  Vestrel::GuideQuestSlotBehaviour* first = view->rows[0]->questDataModel->questId == "GUIDE_FIRST"
                                                ? view->rows[0].Get()
                                                : view->rows[1].Get();
  EXPECT_TRUE(first->completeButton->gameObject()->activeSelf());
  const int32_t silver = MyInfo::Wallet->Silver;
  // The Ref turns false once the row is destroyed, which is the sign awaited below; the plain
  // pointer must not be used after that.
  engine::Ref<Vestrel::GuideQuestSlotBehaviour> firstRef(first);
  first->completeButton->Click();
  ASSERT_TRUE(StepUntil([&] { return !firstRef; }));
  EXPECT_EQ(MyInfo::Wallet->Silver, silver + 250);
  EXPECT_TRUE(guidePopup->activeSelf());
  EXPECT_EQ(guidePopup->GetComponent<Vestrel::QuestCompletePopupBehaviour>()->rewardCount->text(),
            "250");  // the reply's count
  EXPECT_TRUE(MyInfo::QuestManager->IsReceived("GUIDE_FIRST"));
}

TEST_F(QuestScreenTest, DotsFollowTheRefreshEventAndGuideOrTakenQuestsNeverLightThem) {
  Define("DAILY_ONE", 0, 2);
  Define("WEEKLY_ONE", 1, 0);
  Define("GUIDE_ONE", 3, 1);
  Progress progress;
  progress.dailyQuestProgress = {{"DAILY_ONE", 1}};
  progress.weeklyQuestProgress = {{"WEEKLY_ONE", -1}};  // taken, though its maximum is 0
  progress.guideQuestprogress = {{"GUIDE_ONE", 1}};     // completed, but a guide quest
  UseProgress(progress);

  engine::GameObject* canvas = engine::UiFactory::CreateCanvas("Dots");
  // Sets type and dot while the tab is inactive, so the behaviour has both when it is shown, and
  // returns the dot for the checks.
  auto makeTab = [&](const char* type) {
    engine::GameObject* tab = engine::UiFactory::CreateElement(canvas, type, {}, {});
    tab->SetActive(false);
    engine::GameObject* dot = engine::UiFactory::CreateElement(tab, "RedDot", {}, {});
    dot->SetActive(false);
    auto* behaviour = tab->AddComponent<Vestrel::QuestRedDotBehaviour>();
    behaviour->questRedDot = engine::Ref<engine::GameObject>(dot);
    behaviour->questType = type;
    tab->SetActive(true);
    return dot;
  };
  engine::GameObject* daily = makeTab("daily");
  engine::GameObject* weekly = makeTab("weekly");
  // Capture starts just before the odd tab. Types are matched by exact case, so "Daily" is unknown
  // and logged, and its dot is left alone on refresh.
  engine::LogCapture log;
  engine::GameObject* odd = makeTab("Daily");
  EXPECT_TRUE(log.Contains("없는 퀘스트타입"));

  engine::GameObject* lobby = engine::UiFactory::CreateCanvas("Lobby");
  lobby->SetActive(false);
  engine::Button* questButton = engine::UiFactory::CreateButton(lobby, "Quest", "", {}, {});
  auto* dotable = questButton->gameObject()->AddComponent<Vestrel::DotableObject>();
  dotable->button = engine::Ref<engine::Button>(questButton);
  dotable->redDot = engine::Ref<engine::Image>(
      engine::UiFactory::CreateImage(questButton->gameObject(), "RedDot", {}, {}));
  auto* manager = lobby->AddComponent<Vestrel::RedDotManager>();
  manager->questRedDot = engine::Ref<Vestrel::DotableObject>(dotable);
  lobby->SetActive(true);

  // Nothing may light yet: the daily quest is at 1 of 2, the weekly one is taken, and the
  // completed guide quest does not count for the lobby's button either.
  EXPECT_FALSE(daily->activeSelf());
  EXPECT_FALSE(weekly->activeSelf());
  EXPECT_FALSE(dotable->redDot->gameObject()->activeSelf());

  // The stored progress is changed directly, so the dots move when the event is raised by hand: 2
  // of 2 lights the daily tab and the lobby button.
  MyInfo::QuestManager->questProgress.dailyQuestProgress["DAILY_ONE"] = 2;
  Vestrel::RedDotManager::refreshEvent().Invoke();
  EXPECT_TRUE(daily->activeSelf());
  EXPECT_FALSE(weekly->activeSelf());
  EXPECT_FALSE(odd->activeSelf());  // unchanged
  EXPECT_TRUE(dotable->redDot->gameObject()->activeSelf());

  // Taking the reward ends the completed state, so the next refresh puts out both dots.
  MyInfo::QuestManager->RewardReceived("DAILY_ONE");
  Vestrel::RedDotManager::refreshEvent().Invoke();
  EXPECT_FALSE(daily->activeSelf());
  EXPECT_FALSE(dotable->redDot->gameObject()->activeSelf());
}

}  // namespace
