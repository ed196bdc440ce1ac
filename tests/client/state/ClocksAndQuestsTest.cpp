// The clocks across snapshots, and the quest engine with its event and the lobby's dots.

#include <gtest/gtest.h>

#include "client/state/MyInfo.h"
#include "lobby/RedDotManager.h"
#include "tests/client/state/StateFixture.h"

namespace {

using Vestrel::RedDotManager;
using Vestrel::Client::MyInfo;
using Vestrel::Client::QuestEventHandler;
using Vestrel::Client::QuestManager;
using Vestrel::Client::QuestProgress;
using Tier = VestrelServer::Common::Logics::Rating::Tier;

// Two server times six hours apart, so that a clock still counting from the first snapshot can't
// be mistaken for one restarted by the second.
const engine::DateTime FIRST(2026, 3, 1, 12, 0, 0, engine::DateTimeKind::Utc);
const engine::DateTime SECOND(2026, 3, 1, 18, 0, 0, engine::DateTimeKind::Utc);

// Builds a snapshot with only the two clocks and the quests set; everything else keeps its
// default. Local time is nine hours ahead of the server's, so a test notices if the two are mixed
// up.
statetest::Total SnapshotAt(const engine::DateTime& server,
                            std::vector<Vestrel::Client::Models::Quest> quests = {}) {
  statetest::Total snapshot;
  snapshot.nowServerTime = server;
  snapshot.nowLocalTime = server.AddHours(9);
  snapshot.quests = std::move(quests);
  return snapshot;
}

class ClocksTest : public statetest::StateTest {};

// The clocks read the snapshot's time plus the engine time passed since it was applied. The 100
// seconds before the first snapshot must not count: a clock measured from the start of the
// application would read FIRST plus 100 seconds.
TEST_F(ClocksTest, ALaterSnapshotRestartsTheCountOfRealTime) {
  engine.Step(100.0f);  // the application has been running for a while
  Apply(SnapshotAt(FIRST));
  EXPECT_EQ(MyInfo::NowTime(), FIRST);
  EXPECT_EQ(MyInfo::lastTokenCheckTime, FIRST);
  engine.Step(30.0f);
  EXPECT_EQ(MyInfo::NowTime(), FIRST.AddSeconds(30));
  EXPECT_EQ(MyInfo::NowLocalTime(), FIRST.AddHours(9).AddSeconds(30));

  // By now 630 seconds have passed since the start and 530 since the first snapshot. Neither may
  // show after the second one, which moves the starting point of both clocks and the token check
  // time.
  engine.Step(500.0f);
  Apply(SnapshotAt(SECOND));
  EXPECT_EQ(MyInfo::NowTime(), SECOND);
  EXPECT_EQ(MyInfo::NowLocalTime(), SECOND.AddHours(9));
  EXPECT_EQ(MyInfo::lastTokenCheckTime, SECOND);
  engine.Step(2.0f);
  // Both clocks must have advanced by the same two seconds from their own starting points.
  EXPECT_EQ(MyInfo::NowTime() - SECOND, MyInfo::NowLocalTime() - SECOND.AddHours(9));
  EXPECT_EQ(MyInfo::NowTime(), SECOND.AddSeconds(2));
}

TEST_F(ClocksTest, TheGuestFlagReadsTrueInAnyLetterCase) {
  const std::pair<const char*, bool> cases[] = {{"True", true}, {"true", true},   {"TRUE", true},
                                                {"", false},    {"False", false}, {"yes", false},
                                                {"1", false}};
  for (const auto& [entry, guest] : cases) {
    // The reader stays installed after this statement, so the lambda owns its copy of the text. It
    // answers only for the key "guest".
    Vestrel::Client::StateStores::SetSecureReader(
        [text = std::string(entry)](std::string_view key) {
          return key == "guest" ? text : std::string();
        });
    // The flag is kept in MyInfo and not read on each use, so a changed entry shows only after
    // this call.
    MyInfo::RefreshGuestState();
    EXPECT_EQ(MyInfo::IAmGuest, guest) << '"' << entry << '"';
  }
}

// An empty component that serves as the host RaiseQuestProgress asks for.
class QuestHost : public engine::Behaviour {
  VESTREL_OBJECT(QuestHost, engine::Behaviour)
};
VESTREL_TYPE(QuestHost) {}

class QuestTest : public statetest::StateTest {
 protected:
  // Looks the manager up each time, since every applied snapshot replaces it; a reference kept
  // across Apply would go on showing the old progress.
  QuestManager& quests() { return *MyInfo::QuestManager; }
};

// The event handler must find the manager through MyInfo when the event fires. Had it kept the
// first one, the second event would leave the new manager's ClearFiveStages at 4.
TEST_F(QuestTest, TheEventCountsForTheCurrentKeeperAfterASecondSnapshot) {
  int refreshes = 0;
  engine::ListenerId dots = RedDotManager::refreshEvent().Add([&] {
    ++refreshes;
    // The dots are re-evaluated after the local progress has grown.
    EXPECT_TRUE(MyInfo::QuestManager->ThereIsACompletedQuest());
  });
  Apply(SnapshotAt(FIRST, {{0, 0, "ClearFiveStages", 4, false}}));
  // A stage clear takes ClearFiveStages from 4 to its goal of 5, which is why the listener above
  // finds a completed quest.
  QuestEventHandler::questEvent().Invoke(quests().GetTypesByEventName("stageClear"));
  EXPECT_EQ(quests().GetProgress("ClearFiveStages"), 5);
  EXPECT_EQ(refreshes, 1);

  Apply(SnapshotAt(SECOND, {{0, 0, "ClearFiveStages", 4, false}}));
  EXPECT_EQ(quests().GetProgress("ClearFiveStages"), 4);
  QuestEventHandler::questEvent().Invoke(quests().GetTypesByEventName("stageClear"));
  EXPECT_EQ(quests().GetProgress("ClearFiveStages"), 5);
  // Counted once in the new manager. A 2 here would mean that the count from before the second
  // snapshot was carried over.
  EXPECT_EQ(quests().GetProgress("ClearThirtyStages"), 1);
  EXPECT_EQ(refreshes, 2);
  // The listener refers to a local counter, so it must be gone before the test returns.
  RedDotManager::refreshEvent().Remove(dots);
}

// Two of the four stageClear quests are closed in different ways: ClearFiveStages is at its goal
// of 5 but not yet claimed, and WIN_50_STAGE_ACHIEVEMENT is already claimed. Both are left out.
TEST_F(QuestTest, EventNamesYieldOnlyOpenQuestsInTableOrder) {
  Apply(SnapshotAt(
      FIRST, {{0, 0, "ClearFiveStages", 5, false}, {0, 0, "WIN_50_STAGE_ACHIEVEMENT", 0, true}}));
  // Quests outside the catalogue count as done and are left out too.
  EXPECT_EQ(quests().GetTypesByEventName("stageClear"),
            (std::vector<std::string>{"ClearThirtyStages", "WIN_10_STAGE_ACHIEVEMENT"}));
  // Event names are matched with their letter case, and an empty name matches no quest.
  EXPECT_TRUE(quests().GetTypesByEventName("StageClear").empty());
  EXPECT_TRUE(quests().GetTypesByEventName("").empty());
  EXPECT_EQ(quests().GetTypesByEventName("stage1-1Clear"),
            std::vector<std::string>{"CLEAR_1-1_GUIDE"});
  // An unknown id reads as maxed, done and received, with progress 0. That keeps it out of any
  // counting without a separate check by the caller.
  for (const char* id : {"NOT_A_QUEST"}) {
    EXPECT_TRUE(quests().IsMax(id));
    EXPECT_TRUE(quests().IsDone(id));
    EXPECT_TRUE(quests().IsReceived(id));
    EXPECT_EQ(quests().GetProgress(id), 0);
  }
  // A taken reward is done and never counted again.
  EXPECT_TRUE(quests().IsDone("WIN_50_STAGE_ACHIEVEMENT"));
  // Claimed quests hold -1 as their progress, whatever count the snapshot gave, and AddUnlessDone
  // must not raise that to 0.
  quests().AddUnlessDone("WIN_50_STAGE_ACHIEVEMENT");
  EXPECT_EQ(quests().GetProgress("WIN_50_STAGE_ACHIEVEMENT"), -1);
}

TEST_F(QuestTest, CountingClaimingAndTheCompletedFlags) {
  Apply(SnapshotAt(FIRST));
  EXPECT_FALSE(quests().ThereIsACompletedQuest());
  // The goal is 1, so the first count completes the quest and the repeated id must not take it to
  // 2.
  quests().OnQuestEventInvoked({"CLEAR_1-1_GUIDE", "CLEAR_1-1_GUIDE"});
  EXPECT_EQ(quests().GetProgress("CLEAR_1-1_GUIDE"), 1);  // the second count found it maxed
  EXPECT_TRUE(quests().ThereIsACompletedGuideQuest());
  EXPECT_TRUE(quests().GuideQuestmaxReached("CLEAR_1-1_GUIDE"));
  // The check for one category answers false for a quest of another, even one that is complete.
  EXPECT_FALSE(quests().DailyQuestMaxReached("CLEAR_1-1_GUIDE"));
  EXPECT_FALSE(quests().ThereIsACompletedQuest());  // guide quests do not count

  quests().OnQuestEventInvoked({"BuyFreeItemInSupply"});
  EXPECT_TRUE(quests().ThereIsACompletedDailyQuest());
  EXPECT_TRUE(quests().ThereIsACompletedQuest());
  quests().RewardReceived("BuyFreeItemInSupply");
  EXPECT_TRUE(quests().IsReceived("BuyFreeItemInSupply"));
  // A claimed quest is no longer at its maximum, because its progress is now -1. This is what
  // lowers the completed flag; an unknown id, by contrast, reads as maxed.
  EXPECT_FALSE(quests().IsMax("BuyFreeItemInSupply"));
  EXPECT_FALSE(quests().ThereIsACompletedQuest());

  engine::LogCapture log;
  quests().RewardReceived("NOT_A_QUEST");
  // Fatal, because back() needs at least one line.
  ASSERT_FALSE(log.lines().empty());
  EXPECT_EQ(log.lines().back().text, "NOT_A_QUEST는 없는 퀘스트");
}

TEST_F(QuestTest, TierQuestsFromBronzeUp) {
  Apply(SnapshotAt(FIRST));
  // A tier brings its own quest and those of the tiers below it, lowest first, so a player who
  // jumps straight to gold completes all three. Iron and unranked have none.
  EXPECT_EQ(quests().GetTypesByTier(Tier::gold),
            (std::vector<std::string>{"ARENA_TIER_BRONZE_GUIDE", "ARENA_TIER_SILVER_GUIDE",
                                      "ARENA_TIER_GOLD_ACHIEVEMENT"}));
  EXPECT_TRUE(quests().GetTypesByTier(Tier::iron).empty());
  EXPECT_TRUE(quests().GetTypesByTier(Tier::unranked).empty());
  // This only maps a tier to its quest name: the name returned here is not among the fixture's
  // quests.
  EXPECT_EQ(quests().GetTypeByTier(Tier::vestrel),
            std::optional<std::string>("ARENA_VESTREL_ACHIEVEMENT"));
  EXPECT_EQ(quests().GetTypeByTier(Tier::iron), std::nullopt);
  // A claimed quest drops out of the list, so silver now yields only its own.
  quests().RewardReceived("ARENA_TIER_BRONZE_GUIDE");
  EXPECT_EQ(quests().GetTypesByTier(Tier::silver),
            std::vector<std::string>{"ARENA_TIER_SILVER_GUIDE"});
}

TEST_F(QuestTest, RaisingCountsLocallyBeforeTheServerCallAndSkipsEmptyActions) {
  Apply(SnapshotAt(FIRST, {{0, 0, "ClearFiveStages", 4, false}}));
  auto* host = engine::GameObject::Create("Screen")->AddComponent<QuestHost>();
  std::vector<std::string> steps;
  // Each hook and the dots listener adds a word to one list, which records the order in which they
  // run.
  QuestEventHandler::SetServerHooks(
      {[&] { steps.push_back("overlay"); }, [&] { steps.push_back("hide"); },
       [&](const Vestrel::Client::Utils::RequestError&) { steps.push_back("error"); }});
  engine::ListenerId dots = RedDotManager::refreshEvent().Add([&] { steps.push_back("dots"); });
  // Nothing open for these events: no event, no overlay, no call.
  EXPECT_TRUE(
      QuestEventHandler::RaiseQuestProgress(*host, {"noSuchEvent", "tenFurniture"}).empty());
  EXPECT_TRUE(steps.empty());
  // The ids come in the order of the events and, within one event, in table order.
  // BuyFreeItemInSupply is therefore first, although the table has it after ClearFiveStages.
  const auto ids =
      QuestEventHandler::RaiseQuestProgress(*host, {"freeItemPurchased", "stageClear"});
  EXPECT_EQ(ids,
            (std::vector<std::string>{"BuyFreeItemInSupply", "ClearFiveStages", "ClearThirtyStages",
                                      "WIN_10_STAGE_ACHIEVEMENT", "WIN_50_STAGE_ACHIEVEMENT"}));
  EXPECT_EQ(quests().GetProgress("ClearFiveStages"), 5);
  // Only the first two steps are fixed: the local count refreshes the dots, then the overlay opens
  // for the server call. What follows depends on the answer, so it is not checked.
  ASSERT_GE(steps.size(), 2u);
  EXPECT_EQ(steps[0], "dots");
  EXPECT_EQ(steps[1], "overlay");
  RedDotManager::refreshEvent().Remove(dots);
  // The hooks write to a local list and must not outlive it.
  QuestEventHandler::SetServerHooks({});
}

TEST_F(QuestTest, UnknownSnapshotTypesAreLoggedAndSkipped) {
  engine::LogCapture log;
  // The unknown type comes first, so the 7 read below shows that the loop went on to the next
  // quest.
  Apply(SnapshotAt(FIRST, {{0, 0, "NO_SUCH", 3, false}, {0, 0, "ClearThirtyStages", 7, false}}));
  EXPECT_EQ(quests().GetProgress("ClearThirtyStages"), 7);
  bool logged = false;
  for (const auto& line : log.lines()) logged |= line.text == "NO_SUCH은 없는 퀘스트타입임";
  EXPECT_TRUE(logged);
}

}  // namespace
