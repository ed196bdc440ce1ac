// The arena battle on the stand-in server: the seeded opponent's team, the one ready press, the
// time-out's decision, the end reply's points and intimacy, surrender, bad replies, and the
// evaluation countdown.

#include <gtest/gtest.h>

#include <cmath>

#include "battle/flow/ArenaBarBehaviour.h"
#include "battle/flow/ArenaResultView.h"
#include "battle/flow/ArenaStageManager.h"
#include "battle/flow/BattleInstantiationData.h"
#include "battle/flow/BattleLogger.h"
#include "battle/framework/MaidBehaviour.h"
#include "battle/framework/Party.h"
#include "client/state/MyInfo.h"
#include "client/state/QuestManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "tests/battle/flow/BattleFlowWorld.h"

namespace flowtest {
namespace {

using Vestrel::ArenaBarBehaviour;
using Vestrel::ArenaEvaluationViewBehaviour;
using Vestrel::ArenaStageManager;
using Vestrel::BattleLogger;
using Vestrel::StageManager;
using Vestrel::Client::MyInfo;

// Compares x and y only; z is ignored. The tolerance is inclusive and holds for each axis by
// itself, not for the distance.
bool Near(engine::Vector3 a, float x, float y, float tolerance = 1e-4f) {
  return std::abs(a.x - x) <= tolerance && std::abs(a.y - y) <= tolerance;
}

// Gathers the ids of each quest event in questEvents. The counts of starts, wins and losses and
// the recorded boxes come from the base fixture.
class ArenaBattle : public BattleFlowWorld {
 protected:
  void SetUp() override {
    BattleFlowWorld::SetUp();
    // The listener needs an engine object as its owner, which the fixture is not, so FlowRunner
    // stands in. The base set-up has to run first.
    engine::GameObject* holder = engine::GameObject::Find("FlowRunner");
    Vestrel::Client::QuestEventHandler::questEvent().Add(
        engine::Ref<engine::Object>(holder),
        [this](const std::vector<std::string>& ids) { questEvents.push_back(ids); });
  }
  // The ready press and its reply: the fight has begun.
  void Ready(ArenaStageManager* manager) {
    // A failed ASSERT only leaves this helper, not the test that called it, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    manager->ReadyButtonClicked();
    // An error box ends the wait too, so that a refused start fails at once with its message
    // instead of running out the time.
    ASSERT_TRUE(WaitUntil([&] { return battleStarts > 0 || !boxes->boxes.empty(); }, 30));
    ASSERT_TRUE(boxes->boxes.empty()) << boxes->boxes.front().message;
  }
  std::vector<std::vector<std::string>> questEvents;
};

TEST_F(ArenaBattle, TheStandInOpponentIsMirroredAndOneReadyPressStartsOneFight) {
  const int32_t tickets = MyInfo::Wallet->ArenaTicket;
  ArenaStageManager* manager = OpenArena({ROVEZOD, AKINA});
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->myUnits.size(), 2u);
  EXPECT_TRUE(manager->autoToggle && manager->autoToggle->isOn());
  EXPECT_EQ(MyInfo::MyMaids->LastArenaSquad, (std::vector<std::string>{ROVEZOD, AKINA}));

  // Read before the press, so the event is compared with the quests as they stood before the
  // fight.
  const std::vector<std::string> fightQuests =
      MyInfo::QuestManager->GetTypesByEventName("arenaFight");
  // The second press comes while the first one's reply is still awaited; it must neither take a
  // second ticket nor start a second battle.
  manager->ReadyButtonClicked();
  manager->ReadyButtonClicked();
  ASSERT_TRUE(WaitUntil([&] { return battleStarts > 0; }, 30));
  // Two more frames give a wrong second start the time to show itself.
  StepFrames(2);
  EXPECT_EQ(battleStarts, 1);
  EXPECT_EQ(MyInfo::Wallet->ArenaTicket, tickets - 1);
  if (!fightQuests.empty()) {
    ASSERT_EQ(questEvents.size(), 1u);
    EXPECT_EQ(questEvents.front(), fightQuests);
  }
  EXPECT_FALSE(manager->hourglass->activeSelf());
  EXPECT_NE(manager->opponentId, MyInfo::Player->ID);

  // The seeded team stands at (-x, y) of its placement (two frames of walking later); the one
  // placed outside is moved inside.
  ASSERT_EQ(manager->opponentUnits.size(), 3u);
  // Placements at x = -6 and x = -9 are expected at 6 and 9, with y unchanged. The third unit was
  // moved, so only its being inside is checked. The tolerance of 0.1 covers the walking.
  int mirrored = 0;
  for (const engine::Ref<engine::GameObject>& unit : manager->opponentUnits) {
    ASSERT_TRUE(unit);
    const engine::Vector3 p = unit->transform()->position();
    EXPECT_TRUE(StageManager::InsideMirrorDeploymentGround(p)) << p.x << ", " << p.y;
    if (Near(p, 6, -3, 0.1f) || Near(p, 9, 2, 0.1f)) ++mirrored;
  }
  EXPECT_EQ(mirrored, 2);
  // Their invisible buttons, and the chips they wear for the checker.
  EXPECT_EQ(Children(StageManager::HIDDEN_MAID_BUTTON_PANEL).size(), 3u);
  ASSERT_EQ(ArenaStageManager::battleOpponentChips.size(), 1u);
  EXPECT_EQ(ArenaStageManager::battleOpponentChips.front().type, "CHIP_SWORDS_3");
  EXPECT_TRUE(ArenaStageManager::battleOpponentChips.front().isEquipped);
  EXPECT_EQ(engine::GameObject::Find("ArenaCanvas/ArenaBar/OpponentName")
                ->GetComponent<engine::Text>()
                ->text(),
            "Seraphine");

  // A few seconds of fight, then the time-out decides; the log, opponent chips included,
  // passes and the end call brings the points.
  StepFrames(180);
  Vestrel::TimerViewPVP::TimeOut.Invoke();
  // Who leads after 180 frames is left open; the test only asks for exactly one result and then
  // follows whichever came.
  ASSERT_EQ(wins + losses, 1);
  BattleLogger* logger = Logger();
  // The log's inspection ends some time after the result, so its outcome has to be waited for.
  ASSERT_TRUE(WaitUntil([&] { return logger->InspectResult != BattleLogger::Result::notYet; }, 5));
  EXPECT_EQ(logger->battleLog.clearedStageName, "PVP");
  EXPECT_LT(logger->inspectNumber, BattleLogger::VALID_BELOW);
  engine::Text* points = manager->arenaResultViewBehaviour->arenaPointText.Get();
  ASSERT_NE(points, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return points->gameObject()->activeSelf(); }, 30));
  // Starting from 950 points, a win gives 950 + 20 = 970 and a loss 950 - 10 = 940.
  EXPECT_EQ(points->text(), wins ? "+20" : "-10");
  EXPECT_EQ(MyInfo::Player->ArenaPoint, wins ? 970u : 940u);
}

// Calls the comparison directly, without a scene. The own side wins only with a strictly larger
// share, so a tie is a loss.
TEST_F(ArenaBattle, TheTimeOutComparesTheSharesOfHPInSinglePrecision) {
  struct Case {
    const char* name;
    int64_t own, ownStart, opponent, opponentStart;
    bool win;
  };
  // 0 / 0 is NaN in floating point, and a comparison with NaN is false, so those rows are losses.
  // In the last row 16777217 has no exact float and becomes 16777216: the share is exactly 1,
  // equal to the opponent's, although as integers it would be larger.
  const Case cases[] = {
      {"50 % against 50 %", 500, 1000, 700, 1400, false},
      {"51 % against 50 %", 510, 1000, 700, 1400, true},
      {"both wiped out (0 / 0)", 0, 0, 0, 0, false},
      {"own side 0 / 0", 0, 0, 100, 1000, false},
      {"opponent wiped before the roster's check", 1, 1000, 0, 1400, true},
      {"close shares equal in floats", 16777217, 16777216, 1, 1, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ArenaBarBehaviour::OwnShareIsLarger(c.own, c.ownStart, c.opponent, c.opponentStart),
              c.win)
        << c.name;
}

// Hands replies straight to EndArenaCallback, so no fight is needed and the difference can be
// chosen freely.
TEST_F(ArenaBattle, TheEndReplyShowsThePointsAndRaisesIntimacyOnlyForAGain) {
  ArenaStageManager* manager = OpenArena({ROVEZOD, AKINA});
  ASSERT_NE(manager, nullptr);
  StepFrames(1);
  engine::Text* points = manager->arenaResultViewBehaviour->arenaPointText.Get();
  ASSERT_NE(points, nullptr);
  // Hidden before the first reply; otherwise the check for visibility in the loop would prove
  // nothing.
  ASSERT_FALSE(points->gameObject()->activeSelf());
  auto* rovezod = MyInfo::MyMaids->GetMaidInstantiationData(ROVEZOD);
  auto* akina = MyInfo::MyMaids->GetMaidInstantiationData(AKINA);
  struct Case {
    int32_t diff;
    uint32_t before[2];
    const char* text;
    uint32_t after[2];
  };
  // A gain adds 2 to each squad member and stops at 100: 99 becomes 100, 100 stays, 10 becomes 12.
  // A difference of 0 is shown with a plus sign but is no gain, and a loss takes no intimacy away.
  const Case cases[] = {
      {0, {50, 50}, "+0", {50, 50}},
      {15, {99, 100}, "+15", {100, 100}},
      {15, {10, 0}, "+15", {12, 2}},
      {-12, {40, 40}, "-12", {40, 40}},
  };
  for (const Case& c : cases) {
    // Set anew for each case, because all of them share one manager and the same two maids.
    rovezod->intimacy = c.before[0];
    akina->intimacy = c.before[1];
    ArenaStageManager::EndResult reply;
    // The new total, not something to add: the player has 1000 after each case, whatever the
    // difference is.
    reply.arenaPoint = 1000;
    reply.arenaPointDiff = c.diff;
    reply.rank = 7;
    manager->EndArenaCallback(reply);
    EXPECT_TRUE(points->gameObject()->activeSelf());
    EXPECT_EQ(points->text(), c.text);
    EXPECT_EQ(rovezod->intimacy, c.after[0]) << c.diff;
    EXPECT_EQ(akina->intimacy, c.after[1]) << c.diff;
    EXPECT_EQ(MyInfo::Player->ArenaPoint, 1000u);
    EXPECT_EQ(MyInfo::Player->user.rank, 7u);
  }
}

// Covers both ways out: before the ready press the lobby opens with the ticket kept, while in a
// fight the surrender goes to the server and costs points.
TEST_F(ArenaBattle, SurrenderBeforeTheFightLeavesAtOnceDuringItSendsTheSurrender) {
  const int32_t tickets = MyInfo::Wallet->ArenaTicket;
  {
    ArenaStageManager* manager = OpenArena({ROVEZOD, AKINA});
    ASSERT_NE(manager, nullptr);
    manager->Surrender();
    ASSERT_TRUE(
        WaitUntil([] { return engine::SceneManager::activeSceneName() == "PvpLobby"; }, 10));
    EXPECT_EQ(MyInfo::Wallet->ArenaTicket, tickets);
    EXPECT_EQ(battleStarts, 0);
  }
  ArenaStageManager* manager = OpenArena({ROVEZOD, AKINA});
  ASSERT_NE(manager, nullptr);
  ASSERT_NO_FATAL_FAILURE(Ready(manager));
  StepFrames(30);
  const std::vector<std::string> loseQuests =
      MyInfo::QuestManager->GetTypesByEventName("arenaLose");
  // The ready press may have raised the arenaFight event; it is dropped so that only the
  // surrender's own event is counted.
  questEvents.clear();
  manager->Surrender();
  // The repeated surrender must not raise a second event.
  manager->Surrender();
  if (!loseQuests.empty()) {
    ASSERT_EQ(questEvents.size(), 1u);
    EXPECT_EQ(questEvents.front(), loseQuests);
  }
  ASSERT_TRUE(WaitUntil([] { return engine::SceneManager::activeSceneName() == "PvpLobby"; }, 30));
  // A surrender is a loss on the server: 950 - 10; no result was raised here.
  EXPECT_EQ(MyInfo::Player->ArenaPoint, 940u);
  EXPECT_EQ(wins + losses, 0);
  EXPECT_TRUE(boxes->boxes.empty());
}

// Two moments when Surrender must do nothing: while the start call is out, and once a result has
// been raised.
TEST_F(ArenaBattle, NoSurrenderWhileTheOpponentIsAskedForOrAfterTheResult) {
  ArenaStageManager* manager = OpenArena({ROVEZOD, AKINA});
  ASSERT_NE(manager, nullptr);
  manager->ReadyButtonClicked();
  // Makes sure the call is still out; without this the surrender below could fall into an ordinary
  // moment of the fight and test something else.
  ASSERT_TRUE(manager->startCallOut());
  manager->Surrender();
  ASSERT_TRUE(WaitUntil([&] { return battleStarts > 0; }, 30));
  // A wrongly accepted surrender would need some frames to change the scene, so the name is
  // checked only after them.
  StepFrames(30);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Arena");
  // Raised by hand, so the result comes at a known moment instead of depending on the fight.
  StageManager::Lose.Invoke();
  manager->Surrender();
  StepFrames(30);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Arena");
}

// Feeds hand-made replies to StartArenaCallback, from empty to nearly complete. The same reply
// object is mended step by step, so each call fails at a later point than the one before.
TEST_F(ArenaBattle, BadRepliesShowTheirBoxAndStartNothing) {
  ArenaStageManager* manager = OpenArena({ROVEZOD, AKINA});
  ASSERT_NE(manager, nullptr);
  const int32_t tickets = MyInfo::Wallet->ArenaTicket;
  engine::GameObject* hourglass = manager->hourglass.Get();
  ASSERT_NE(hourglass, nullptr);

  // An empty reply: no battle, no ticket; the start error box leads to the lobby.
  hourglass->SetActive(true);
  manager->StartArenaCallback({});
  EXPECT_FALSE(hourglass->activeSelf());
  ASSERT_EQ(boxes->boxes.size(), 1u);
  EXPECT_EQ(boxes->boxes[0].message, "START_ARENA_ERROR_ALERT_BOX");
  ASSERT_TRUE(boxes->boxActions[0]);

  // A placement naming a maid without record, then a record of an unknown type: the box with the
  // opponent's id; nothing starts.
  ArenaStageManager::StartResult reply;
  reply.opponent.id = 4242;
  // The placement names maid 77 at x = -6, while the only record added below has the id 78, so the
  // lookup finds nothing.
  reply.opponentArena.arenaMaids.push_back({0, 77, -6, 0});
  Vestrel::Client::Models::Possessions::Maid record;
  record.id = 78;
  record.type = "MAID_NOBODY";
  reply.opponentMaids.push_back(record);
  manager->StartArenaCallback(reply);
  ASSERT_EQ(boxes->boxes.size(), 2u);
  EXPECT_EQ(boxes->boxes[1].errorCode, "4242");
  // Now the record is found, and its unknown type is what stops the start.
  reply.opponentArena.arenaMaids[0].maidId = 78;
  manager->StartArenaCallback(reply);
  ASSERT_GE(boxes->boxes.size(), 3u);  // the template lookup may show its own box first
  EXPECT_EQ(boxes->boxes.back().errorCode, "4242");
  EXPECT_TRUE(boxes->boxActions.back());
  StepFrames(2);
  EXPECT_EQ(battleStarts, 0);
  // Neither the empty reply nor the two with a bad maid may cost a ticket.
  EXPECT_EQ(MyInfo::Wallet->ArenaTicket, tickets);

  // A chip the list lacks: its box, and the maid fights without it. A placement that is not a
  // number counts as outside.
  boxes->boxes.clear();
  record.type = "MAID_AKINA";
  record.exp = 36000;
  // Both chips are assigned to maid 78, but the reply lists only chip 11; chip 12 is the one that
  // can't be found.
  record.maidChips.push_back({0, 78, 0, 11});
  record.maidChips.push_back({0, 78, 1, 12});
  Vestrel::Client::Models::Possessions::Chip chip;
  chip.id = 11;
  chip.type = "CHIP_SWORDS_3";
  reply.opponentMaids = {record};
  reply.opponentChips = {chip};
  // NaN fails each range comparison, so the placement can't pass as inside and has to be replaced
  // by a point that is.
  reply.opponentArena.arenaMaids[0].x = std::nanf("");
  manager->StartArenaCallback(reply);
  ASSERT_EQ(boxes->boxes.size(), 1u);
  // The text is compared as it stands, with no space before the number.
  EXPECT_EQ(boxes->boxes[0].message, "Cannot find the chip of the id12");
  ASSERT_EQ(manager->opponentUnits.size(), 1u);
  EXPECT_TRUE(StageManager::InsideMirrorDeploymentGround(
      manager->opponentUnits[0]->transform()->position()));
  auto* data = manager->opponentUnits[0]->GetComponent<Vestrel::BattleInstantiationData>();
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->chips.size(), 1u);
  EXPECT_EQ(data->chips[0].id, 11);
  // The one start of this test: a missing chip shows a box but doesn't stop the battle.
  EXPECT_EQ(battleStarts, 1);
}

// The limit is checked at the press, not when the scene opens: all six maids are placed, and only
// then is the start refused.
TEST_F(ArenaBattle, MoreThanFiveMaidsAreRefusedAtTheReadyPress) {
  const std::vector<std::string> six = {ROVEZOD,
                                        AKINA,
                                        "MAID_ACROBAT_NAME",
                                        "MAID_ADELHEID_NAME",
                                        "MAID_ARACHNE_NAME",
                                        "MAID_BARDICHE_NAME"};
  // The same six as last time: the saved table has five rows, the sixth takes a point inside.
  MyInfo::MyMaids->SetLastSquad(true, six);
  ArenaStageManager* manager = OpenArena(six);
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->usedLastSquad);
  ASSERT_EQ(manager->myteamTransforms.size(), 6u);
  EXPECT_TRUE(StageManager::InsideDeploymentGround(manager->myteamTransforms[5]->position()));
  manager->ReadyButtonClicked();
  ASSERT_EQ(boxes->alerts.size(), 1u);
  EXPECT_EQ(boxes->alerts[0], "ARENA_MAID_WRONG_ALERT_BOX");
  // The refusal comes before any request, so no call is out that could start a fight later.
  EXPECT_FALSE(manager->startCallOut());
  StepFrames(5);
  EXPECT_EQ(battleStarts, 0);
}

// Positions are remembered for a squad in its order. The first scene drags the second maid and
// fights, the second one repeats the squad, and the third swaps the two maids.
TEST_F(ArenaBattle, TheSameSquadStandsWhereItStoodWhenItLastFought) {
  {
    ArenaStageManager* manager = OpenArena({ROVEZOD, AKINA});
    ASSERT_NE(manager, nullptr);
    // Moves the maid off her default slot, so that a restored position can be told from a default
    // one.
    manager->myteamTransforms[1]->SetPosition(StageManager::deploymentBounds.center +
                                              engine::Vector3{0.5f, 0.25f, 0.0f});
    ASSERT_NO_FATAL_FAILURE(Ready(manager));
  }
  const engine::Vector3 dragged =
      StageManager::deploymentBounds.center + engine::Vector3{0.5f, 0.25f, 0.0f};
  ArenaStageManager* again = OpenArena({ROVEZOD, AKINA});
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->usedLastSquad);
  EXPECT_TRUE(Near(again->myteamTransforms[1]->position(), dragged.x, dragged.y));
  // Another order: the default slots, saved at once.
  ArenaStageManager* other = OpenArena({AKINA, ROVEZOD});
  ASSERT_NE(other, nullptr);
  // The same two maids in another order count as a new squad.
  EXPECT_FALSE(other->usedLastSquad);
  const engine::Vector3 slot = other->GetMaidSpawnPosition(1, true);
  EXPECT_TRUE(Near(other->myteamTransforms[1]->position(), slot.x, slot.y));
  // Row 1 is the second maid and column 0 her x. No ready press came before, so the default slots
  // were saved when the scene opened.
  EXPECT_FLOAT_EQ(MyInfo::MyMaids->LastArenaDeploymentPositions.positions[1][0], slot.x);
}

// Fixed times go in, so the result doesn't depend on the clock. From Monday 0:00 until 4:59 zeros
// are shown; from 5:00 on the count aims at the next Monday.
TEST(ArenaEvaluation, CountsDownToMondayMidnightAndShowsZerosWhileItRuns) {
  struct Case {
    engine::DateTime now;
    ArenaEvaluationViewBehaviour::Left left;
  };
  // 2026-12-27 is a Sunday.
  const Case cases[] = {
      {engine::DateTime(2026, 12, 27, 23, 30, 0), {0, 0, 30}},
      {engine::DateTime(2026, 12, 28, 4, 59, 0), {0, 0, 0}},
      {engine::DateTime(2026, 12, 28, 5, 0, 0), {6, 19, 0}},
      {engine::DateTime(2026, 12, 29, 0, 0, 0), {6, 0, 0}},
      {engine::DateTime(2027, 1, 2, 12, 15, 30), {1, 11, 44}},
  };
  for (const Case& c : cases) {
    const ArenaEvaluationViewBehaviour::Left left = ArenaEvaluationViewBehaviour::TimeLeft(c.now);
    EXPECT_EQ(left, c.left) << c.now.Day() << " " << c.now.Hour() << ":" << c.now.Minute() << " -> "
                            << left.d << "/" << left.h << "/" << left.m;
  }
}

}  // namespace
}  // namespace flowtest
