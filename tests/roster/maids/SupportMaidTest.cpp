// The control, close-range and support maids: their numbers at chosen levels in one table, and
// the sequences that need a manual clock (Nikkie's duel, Partisan's push and Sylvia's pull while
// game time stands still, Rudovu's second Dedication, Hemiola's sleep ending at a hit).

#include <functional>

#include "engine/core/Time.h"
#include "roster/effects/CrowdControls.h"
#include "roster/maids/ArachneBehaviour.h"
#include "roster/maids/ChaconneBehaviour.h"
#include "roster/maids/EllanBehaviour.h"
#include "roster/maids/GaspardBehaviour.h"
#include "roster/maids/GraceBehaviour.h"
#include "roster/maids/HemiolaBehaviour.h"
#include "roster/maids/IgnaBehaviour.h"
#include "roster/maids/MinuetBehaviour.h"
#include "roster/maids/NightingaleBehaviour.h"
#include "roster/maids/NikkieBehaviour.h"
#include "roster/maids/PartisanBehaviour.h"
#include "roster/maids/PassacagliaBehaviour.h"
#include "roster/maids/RovezodBehaviour.h"
#include "roster/maids/RudovuBehaviour.h"
#include "roster/maids/SeraphBehaviour.h"
#include "roster/maids/SylviaBehaviour.h"
#include "roster/maids/YukiBehaviour.h"
#include "tests/roster/maids/RosterWorld.h"

namespace {

// The fixture of both test groups. The using-declarations make inherited helpers public because
// the rows of the number table are free lambdas that reach the world through a reference, while
// the TEST_F bodies are members and could use them anyway.
class SupportMaids : public RosterWorld {
 public:
  // Open to the rows of the number table.
  using BattleTestWorld::harness;
  using MaidTestWorld::MakeButton;
  using RosterWorld::SpawnNurse;
  using RosterWorld::SpawnSample;

  // Counts the log lines of one unit that begin with the given text: rfind with position 0 can
  // match at the start alone. So "Hit " counts hits of whatever amount, and "Hit 0 " with its
  // closing space just the hits for nothing.
  size_t CountOf(int32_t who, const std::string& line) const {
    size_t count = 0;
    for (const std::string& text : LinesOf(who))
      if (text.rfind(line, 0) == 0) ++count;
    return count;
  }
  // Clears the unit's own fight flag, so the blows in a test are those the test deals. It hands
  // the same pointer back, which lets a spawn be wrapped in its declaration.
  TestFighter* Idle(TestFighter* unit) {
    unit->startFight = false;
    return unit;
  }
  static float X(const UnitBehaviour* unit) { return unit->transform()->position().x; }
};

// One row of the table: a name and a check run on a fresh world. The name becomes the suffix of
// the test's name, so it has to be unique and made of letters, digits or underscores.
struct NumberCase {
  const char* what;
  std::function<void(SupportMaids&)> check;
};

class MaidNumbers : public SupportMaids, public ::testing::WithParamInterface<NumberCase> {};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NumberCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const NumberCase& c, std::ostream* out) { *out << c.what; }

// An ASSERT inside a row returns from its lambda alone, which is enough here because nothing
// follows the call.
TEST_P(MaidNumbers, HoldAtTheirLevels) { GetParam().check(*this); }

INSTANTIATE_TEST_SUITE_P(
    Table, MaidNumbers,
    ::testing::Values(
        NumberCase{"ChaconneAtAL10LetsNoHitOfAThirtyPercentAttackerLand",
                   [](SupportMaids& w) {
                     auto* chaconne = w.SpawnSample<ChaconneBehaviour>("Chaconne", true, -4, 0,
                                                                       {.level = 5, .active = 10});
                     ASSERT_NE(chaconne, nullptr);
                     TestFighter* attacker = w.Idle(w.SpawnNurse(4, 0));
                     chaconne->fieldStat.agility = 467;  // a dexterity 467 below: 0.2999
                     attacker->fieldStat.dexterity = 0;
                     // The qualified call goes past Chaconne's own HitRate and gives the plain
                     // chance, to compare with what she answers during and after the skill.
                     const float rate = chaconne->MaidBehaviour::HitRate(attacker);
                     EXPECT_NEAR(rate, 0.3f, 0.001f);
                     // The 0.4 is more than the attacker's 0.3, so the skill must bring the chance
                     // to exactly 0 and not to -0.1.
                     EXPECT_FLOAT_EQ(chaconne->activeConst, 0.4f);
                     chaconne->OnAnimationSkill();
                     EXPECT_EQ(chaconne->HitRate(attacker), 0.0f);
                     // Twenty tries, because one miss proves little: at the plain chance of 0.3 a
                     // single hit misses 70 times in 100, but twenty misses in a row come about 8
                     // times in 10,000.
                     for (int i = 0; i < 20; ++i)
                       EXPECT_FALSE(chaconne->Attacked(100, 0, attacker, false));
                     w.harness->RunFor(5.2f);  // the wind is over: the usual chance again
                     EXPECT_FLOAT_EQ(chaconne->HitRate(attacker), rate);
                   }},
        NumberCase{"ArachneCocoonsTheMagicAttackerOnATie",
                   [](SupportMaids& w) {
                     auto* arachne = w.SpawnSample<ArachneBehaviour>("Arachne", true, -4, 0);
                     ASSERT_NE(arachne, nullptr);
                     // Both nurses stand equally far from Arachne, two units above and two below
                     // her line, so distance cannot settle the choice.
                     TestFighter* strong = w.Idle(w.SpawnNurse(4, 2));
                     TestFighter* wise = w.Idle(w.SpawnNurse(4, -2));
                     strong->fieldStat.attackPower = 500;
                     strong->fieldStat.magicAttackPower = 0;
                     wise->fieldStat.attackPower = 0;
                     wise->fieldStat.magicAttackPower = 500;
                     // Each nurse is measured by the attack she has: 500 physical against 500
                     // magic is a tie, and the magic one wins it.
                     EXPECT_EQ(arachne->CocoonTarget(), wise);
                     // One point more ends the tie, which shows that magic is preferred on
                     // equality alone.
                     strong->fieldStat.attackPower = 501;
                     EXPECT_EQ(arachne->CocoonTarget(), strong);
                     // The ultimate is given no target and picks by the same rule, so the cocoon
                     // must land on the nurse with 501.
                     arachne->OnAnimationUltimate();
                     EXPECT_TRUE(dynamic_cast<HardCocoon*>(strong->crowdControl.get()));
                     EXPECT_FALSE(wise->IsCrowdControlled());
                   }},
        NumberCase{"GaspardGainsWholeMPForMagicHitsOnly",
                   [](SupportMaids& w) {
                     // Passive levels 4, 5 and 10 are expected to give 1, 2 and 3 MP. Each turn
                     // spawns a new Gaspard with a button and attacker of his own, so no MP
                     // carries over from the turn before.
                     for (auto [level, mp] : {std::pair{4u, 1}, {5u, 2}, {10u, 3}}) {
                       auto* gaspard = w.SpawnSample<GaspardBehaviour>(
                           "Gaspard", true, -4, 0, {.level = 5, .passive = level});
                       ASSERT_NE(gaspard, nullptr);
                       EXPECT_EQ(gaspard->passiveConst, mp) << level;
                       MaidButtonBehaviour* button = w.MakeButton(gaspard);
                       TestFighter* attacker = w.Idle(w.SpawnNurse(4, 0));
                       attacker->fieldStat.dexterity = 100000;  // every hit lands
                       // The MP a hit gives without the passive, read from the character so that
                       // the sums below hold whatever its value.
                       const int32_t taken = gaspard->character->mpGainOnDamaged;
                       // The first argument is the physical part and the second the magic part. At
                       // passive level 10 this hit brings the bar to taken + 3, and the physical
                       // one after it to 2 * taken + 3.
                       gaspard->Attacked(0, 50, attacker, false);
                       EXPECT_EQ(button->mpBar->CurrentMp(), taken + mp) << level;
                       gaspard->Attacked(50, 0, attacker, false);  // physical: no extra
                       EXPECT_EQ(button->mpBar->CurrentMp(), 2 * taken + mp) << level;
                     }
                   }},
        NumberCase{"PassacagliaFollowsTheHPSheLosesAndGains",
                   [](SupportMaids& w) {
                     auto* passacaglia = w.SpawnSample<PassacagliaBehaviour>(
                         "Passacaglia", true, -4, 0, {.level = 5, .passive = 0});
                     ASSERT_NE(passacaglia, nullptr);
                     // runtimeStat holds the full HP and fieldStat the current HP. With both at
                     // 1000, a change of 100 is exactly a tenth.
                     passacaglia->runtimeStat.hp = passacaglia->fieldStat.hp = 1000;
                     passacaglia->fieldStat.attackPower = 200;
                     passacaglia->ReduceHP(100);  // a tenth of her HP: a tenth of her ATK
                     // 200 plus a tenth of 200.
                     EXPECT_EQ(passacaglia->fieldStat.attackPower, 220);
                     passacaglia->IncreaseHP(100);  // back: a tenth of the raised value taken
                     // 220 less 22. The share is taken from the current attack, so losing and
                     // regaining the same HP does not lead back to 200.
                     EXPECT_EQ(passacaglia->fieldStat.attackPower, 198);
                     // At full HP a heal gives nothing back and takes nothing.
                     passacaglia->IncreaseHP(500);
                     EXPECT_EQ(passacaglia->fieldStat.attackPower, 198);
                     // A heal beyond the cap counts only the HP it gave back.
                     passacaglia->fieldStat.hp = 900;
                     passacaglia->IncreaseHP(5000);
                     EXPECT_EQ(passacaglia->fieldStat.hp, 1000);
                     // From 900 the heal gives back 100, a tenth. A tenth of 198 is 19.8, which is
                     // cut to 19 before it is taken off: 179, not 178.
                     EXPECT_EQ(passacaglia->fieldStat.attackPower, 179);
                   }},
        NumberCase{"RudovuHealedAtFullHPKeepsHerDefense",
                   [](SupportMaids& w) {
                     auto* rudovu = w.SpawnSample<RudovuBehaviour>("Rudovu", true, -4, 0,
                                                                   {.level = 5, .passive = 0});
                     ASSERT_NE(rudovu, nullptr);
                     rudovu->runtimeStat.hp = rudovu->fieldStat.hp = 1000;
                     rudovu->runtimeStat.defense = rudovu->fieldStat.defense = 100;
                     // Nothing is gained at full HP, so defense must not fall below its starting
                     // value.
                     rudovu->IncreaseHP(300);
                     EXPECT_EQ(rudovu->fieldStat.defense, 100);
                     rudovu->ReduceHP(200);  // the base is her full defense
                     // A fifth of her HP lost adds a fifth of the full defense: 100 + 20.
                     EXPECT_EQ(rudovu->fieldStat.defense, 120);
                     rudovu->IncreaseHP(400);  // 200 gained
                     // The 20 comes off again because the share is of the full 100. A fifth of the
                     // current 120 would leave 96; this is where she differs from Passacaglia,
                     // whose changes compound.
                     EXPECT_EQ(rudovu->fieldStat.defense, 100);
                   }},
        NumberCase{"IgnasConeWrapsAroundHalfCircle",
                   [](SupportMaids&) {
                     // Angles in degrees, with the expected answer for a cone 60 wide, that is,
                     // less than 30 to each side. 179 and -179 are 2 apart across the seam, though
                     // plain subtraction gives 358; 150 and -179 are 31 apart and -151 and 180 are
                     // 29. Exactly 30 is outside.
                     struct {
                       float angle, aim;
                       bool inside;
                     } rows[] = {{179, -179, true}, {-175, 178, true}, {150, -179, false},
                                 {-151, 180, true}, {10, 0, true},     {30, 0, false},
                                 {-29.9f, 0, true}, {90, 180, false}};
                     for (auto row : rows)
                       EXPECT_EQ(IgnaBehaviour::InCone(row.angle, row.aim, 60), row.inside)
                           << row.angle << " at " << row.aim;
                   }}),
    [](const ::testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.what); });

TEST_F(SupportMaids, IgnasBreathAimedLeftReachesBothSidesOfTheLine) {
  auto* igna = SpawnSample<IgnaBehaviour>("Igna", true, 0, 0, {.level = 5});
  ASSERT_NE(igna, nullptr);
  TestFighter* aimed = Idle(SpawnNurse(-4, 0));
  // Seen from Igna this nurse stands at about 163 degrees and the one below at about -163, both
  // some 17 degrees off the aim at 180. Without the wrap, one of them would be missed.
  TestFighter* above = Idle(SpawnNurse(-4, 1.2f));
  TestFighter* below = Idle(SpawnNurse(-4, -1.2f));
  TestFighter* behind = Idle(SpawnNurse(4, 0));
  // No agility here and a huge dexterity for Igna keep a dodge from hiding who was reached.
  for (TestFighter* unit : {aimed, above, below, behind}) unit->fieldStat.agility = 0;
  igna->fieldStat.dexterity = 100000;
  igna->target = aimed;
  igna->BreathOfFire();
  for (TestFighter* unit : {aimed, above, below})
    EXPECT_EQ(CountOf(unit->InstanceID(), "Buff On Ignition"), 1u) << unit->InstanceID();
  EXPECT_EQ(CountOf(behind->InstanceID(), "Hit "), 0u);
}

TEST_F(SupportMaids, GraceFeedsOnRememberedDeathsNearHer) {
  auto* grace = SpawnSample<GraceBehaviour>("Grace", true, 0, 0, {.level = 5, .passive = 2});
  ASSERT_NE(grace, nullptr);
  MaidButtonBehaviour* button = MakeButton(grace);
  auto* maid = SpawnSample<RovezodBehaviour>("Rovezod", false, 2, 0);  // an enemy-side maid
  TestFighter* nurse = Idle(SpawnNurse(-2, 0));
  TestFighter* leaving = Idle(SpawnNurse(3, 2));
  ASSERT_NE(maid, nullptr);
  maid->StopFight();
  grace->StopFight();
  // Grace has to have the units among her contactedUnits before they die, so these frames must
  // come before the move and the deaths.
  harness->StepFrames(2);  // all three met
  // Moved after the meeting: this unit is remembered but far away when it dies, which separates
  // the two conditions.
  leaving->transform()->SetPosition({40, 0, 0});
  // Leaves room for both heals, which full HP would swallow.
  grace->fieldStat.hp = 1;
  // The list type is spelled out because the pointers are of different classes. The damage has no
  // attacker, so Grace feeds on deaths that are not credited to her.
  for (UnitBehaviour* unit : std::initializer_list<UnitBehaviour*>{maid, nurse, leaving})
    unit->GetTrueDamage(nullptr, 1'000'000);
  harness->StepFrames(4);
  EXPECT_EQ(button->mpBar->CurrentMp(), 22);  // 20 for the maid, 2 for the nurse, 0 far away
  const BattleNumber full = grace->runtimeStat.hp;
  // Each death heals its own share of full HP. The two amounts are worked out apart, as one Amount
  // of 0.08 could round differently.
  EXPECT_EQ(grace->fieldStat.hp, 1 + MaidKit::Amount(0.06f, full) + MaidKit::Amount(0.02f, full));
  // The far death gives nothing, yet it too must leave the list.
  EXPECT_TRUE(std::none_of(grace->contactedUnits.begin(), grace->contactedUnits.end(),
                           [&](const auto& unit) { return unit.Get() == leaving; }));
}

TEST_F(SupportMaids, NikkiesDuelLetsOnlyHerCurrentTargetHurtHer) {
  auto* nikkie = SpawnSample<NikkieBehaviour>("Nikkie", true, -4, 0, {.level = 5, .ultimate = 0});
  ASSERT_NE(nikkie, nullptr);
  MaidButtonBehaviour* button = MakeButton(nikkie);
  TestFighter* first = Idle(SpawnNurse(4, 0));
  TestFighter* other = Idle(SpawnNurse(4, 3));
  // With this dexterity the attacks land, so a "Hit 0" line comes from the duel, and a line that
  // does not begin so is a real hit and not a dodge.
  for (TestFighter* unit : {first, other}) unit->fieldStat.dexterity = 100000;
  nikkie->StopFight();
  nikkie->target = first;
  nikkie->OnAnimationUltimate();
  // StopFight is repeated after the ultimate so that she stays out of the fight while the test
  // deals the blows by hand.
  nikkie->StopFight();
  ASSERT_TRUE(nikkie->ultimateOn);
  const std::string byOther = " By " + std::to_string(other->InstanceID());
  nikkie->Attacked(100, 0, other, false);
  EXPECT_EQ(LinesOf(nikkie->InstanceID()).back(), "Hit 0" + byOther + " False");
  nikkie->Attacked(100, 0, first, false);
  // rfind gives 0 when the line begins with "Hit 0 ", so unequal to 0 means that she was hurt.
  EXPECT_NE(LinesOf(nikkie->InstanceID()).back().rfind("Hit 0 ", 0), 0u);
  // A new target is the one that can hurt her; the first one no longer can.
  nikkie->target = other;
  nikkie->Attacked(100, 0, other, false);
  EXPECT_NE(LinesOf(nikkie->InstanceID()).back().rfind("Hit 0 ", 0), 0u);
  nikkie->Attacked(100, 0, first, false);
  EXPECT_EQ(LinesOf(nikkie->InstanceID()).back().rfind("Hit 0 ", 0), 0u);
  EXPECT_EQ(button->mpBar->CurrentMp(), 0);  // no MP from hits during the duel
  // A second ultimate neither lengthens nor restarts it: over after 4 s of game time.
  harness->RunFor(2.0f);
  nikkie->OnAnimationUltimate();
  nikkie->StopFight();
  // 4.2 s after the first ultimate and 2.2 s after the second. Had the second restarted the 4 s,
  // the duel would still be on.
  harness->RunFor(2.2f);
  EXPECT_FALSE(nikkie->ultimateOn);
  // The MP per hit was held at nothing during the duel and must be back at its saved value, which
  // the last hit then pays out.
  EXPECT_EQ(nikkie->character->mpGainOnDamaged, nikkie->backupHitMP);
  const int32_t before = button->mpBar->CurrentMp();
  nikkie->Attacked(100, 0, first, false);
  EXPECT_NE(LinesOf(nikkie->InstanceID()).back().rfind("Hit 0 ", 0), 0u);
  EXPECT_EQ(button->mpBar->CurrentMp(), before + nikkie->backupHitMP);
}

TEST_F(SupportMaids, PartisansPushAndSylviasPullMoveWhileTimeStandsStill) {
  auto* partisan = SpawnSample<PartisanBehaviour>("Partisan", true, 0, 0, {.level = 5});
  ASSERT_NE(partisan, nullptr);
  partisan->StopFight();
  Face(*partisan, 1);
  TestFighter* behind = Idle(SpawnNurse(-1, 0));
  TestFighter* ahead = Idle(SpawnNurse(1.0f, 0.5f));
  // Placed by her actual range plus 0.3, that is, at 1.9, just past the point where the push
  // stops.
  ahead->transform()->SetPosition({partisan->fieldStat.attackRange + 0.3f, 0, 0});
  const float aheadX = X(ahead);
  // With game time stopped, movement scaled by it would be zero. Whatever moves now is moved by
  // the frame.
  engine::Time::SetTimeScale(0);
  partisan->OnAnimationSkill();
  partisan->StopFight();
  harness->StepFrames(5);
  // 2 units a frame through her toward her front, until it is her range (1.6) beyond her.
  EXPECT_FLOAT_EQ(X(behind), 3.0f);
  EXPECT_FLOAT_EQ(X(ahead), aheadX);  // already beyond her range: hit, not moved
  // The nurse's agility is left as it is, so her one line may be a hit or a dodge.
  EXPECT_EQ(CountOf(ahead->InstanceID(), "Hit ") + CountOf(ahead->InstanceID(), "Dodge"), 1u);

  auto* sylvia = SpawnSample<SylviaBehaviour>("Sylvia", true, -10, 0, {.level = 5});
  ASSERT_NE(sylvia, nullptr);
  sylvia->StopFight();
  TestFighter* far = Idle(SpawnNurse(10, 0));
  // 0.4 away on both axes gives a squared distance of 0.32, so she counts as already beside Sylvia
  // and is not pulled.
  TestFighter* close = Idle(SpawnNurse(-9.6f, 0.4f));  // within the squared distance 0.5
  sylvia->target = far;
  const float start = X(close);
  sylvia->OnAnimationUltimate();
  sylvia->StopFight();
  engine::Time::SetTimeScale(0);  // the ultimate's base step restored it
  harness->StepFrames(4);
  // Pulled 2 units a frame toward her target, standing still in game time.
  for (TestFighter* unit : {behind, ahead}) EXPECT_GT(X(unit), 8.0f) << unit->InstanceID();
  EXPECT_FLOAT_EQ(X(far), 10.0f);
  EXPECT_FLOAT_EQ(X(close), start);
  EXPECT_TRUE(close->IsCrowdControlled());  // stunned whether it was pulled or not
  // The time scale is static and outlives this fixture; left at 0, it would stop the clock for
  // later tests.
  engine::Time::SetTimeScale(1);
}

TEST_F(SupportMaids, RudovusSecondDedicationEndsWithTheFirst) {
  auto* rudovu = SpawnSample<RudovuBehaviour>("Rudovu", true, -4, 0, {.level = 5, .ultimate = 0});
  ASSERT_NE(rudovu, nullptr);
  rudovu->StopFight();
  rudovu->OnAnimationUltimate();
  EXPECT_EQ(rudovu->targetability, Vestrel::Common::Targetability::aggro);
  EXPECT_EQ(rudovu->reduceHPtype, ReduceHPtype::ultimate);
  // Compared with the base class's result for the same blow, so the check is of the halving alone
  // and holds for whatever defense she has.
  EXPECT_EQ(rudovu->CalculateDamage(100, 0, false),
            MaidKit::Amount(0.5f, rudovu->MaidBehaviour::CalculateDamage(100, 0, false)));
  harness->RunFor(3.0f);
  rudovu->OnAnimationUltimate();  // a second one, 3 s into the first (5 s each)
  // 5.2 s after the first and 2.2 s after the second: the first one's end already puts both fields
  // back.
  harness->RunFor(2.2f);
  EXPECT_EQ(rudovu->targetability, Vestrel::Common::Targetability::normal);
  EXPECT_EQ(rudovu->reduceHPtype, ReduceHPtype::passive);
  // The second's end sets them again to what they are.
  harness->RunFor(3.0f);
  EXPECT_EQ(rudovu->targetability, Vestrel::Common::Targetability::normal);
  EXPECT_EQ(rudovu->reduceHPtype, ReduceHPtype::passive);
}

TEST_F(SupportMaids, HemiolasSleepEndsWithAHit) {
  auto* hemiola = SpawnSample<HemiolaBehaviour>("Hemiola", true, -4, 0, {.level = 5});
  ASSERT_NE(hemiola, nullptr);
  hemiola->StopFight();
  TestFighter* sleeper = Idle(SpawnNurse(14, 0));
  TestFighter* other = Idle(SpawnNurse(14, 4));
  hemiola->OnAnimationUltimate();
  hemiola->StopFight();
  for (TestFighter* unit : {sleeper, other})
    EXPECT_TRUE(dynamic_cast<TimeToSleep*>(unit->crowdControl.get())) << unit->InstanceID();
  harness->RunFor(0.5f);
  hemiola->fieldStat.dexterity = 100000;
  // ASSERT, because everything below depends on this hit having landed. The other sleeper is left
  // alone for comparison.
  ASSERT_TRUE(sleeper->Attacked(10, 0, hemiola, false));
  harness->StepFrames(2);
  EXPECT_FALSE(sleeper->IsCrowdControlled());
  EXPECT_TRUE(other->IsCrowdControlled());
  EXPECT_EQ(CountOf(sleeper->InstanceID(), "CC Removed By hit"), 1u);
  // The shorter prefix leaves out the cause, so it would catch the end of her sleep for whatever
  // reason.
  EXPECT_EQ(CountOf(other->InstanceID(), "CC Removed By "), 0u);
}

TEST_F(SupportMaids, EllansCutLowersNoDefenseBeyondItsHitAndHerLineReachesBothWays) {
  auto* ellan = SpawnSample<EllanBehaviour>("Ellan", true, -10, 0, {.level = 5, .passive = 10});
  ASSERT_NE(ellan, nullptr);
  ellan->StopFight();
  Face(*ellan, 1);
  TestFighter* doomed = Idle(SpawnNurse(-8, 0));
  TestFighter* next = Idle(SpawnNurse(-8, 2));
  for (TestFighter* unit : {doomed, next}) unit->fieldStat.agility = 0;
  // A defense well above 0 with 1 HP: the blow kills, and a cut that went on after it would show
  // on the dead unit or on the one Ellan turns to.
  doomed->fieldStat.defense = 100;
  doomed->fieldStat.hp = 1;
  const BattleNumber nextDefense = next->fieldStat.defense;
  ellan->target = doomed;
  ellan->GiveDamage(ellan->fieldStat.attackPower, 0);  // kills it: she may retarget at once
  EXPECT_FALSE(doomed->isAlive);
  EXPECT_EQ(doomed->fieldStat.defense, 100);
  EXPECT_EQ(next->fieldStat.defense, nextDefense);
  next->fieldStat.defense = 0;  // nothing to cut
  ellan->target = next;
  ellan->GiveDamage(ellan->fieldStat.attackPower, 0);
  // The cut has to stop at 0 and not run into negative defense.
  EXPECT_EQ(next->fieldStat.defense, 0);

  // The ultimate: a line 30 each way from the target along her facing, at its height.
  TestFighter* aimed = Idle(SpawnNurse(0, -4));
  // 25 from the target but 35 from Ellan, so she is reached only if the line is centred on the
  // target.
  TestFighter* ahead = Idle(SpawnNurse(25, -4));
  TestFighter* behind = Idle(SpawnNurse(-25, -4));
  TestFighter* beyond = Idle(SpawnNurse(35, -4));
  // Well within the length of the line but 1.5 above it, so this nurse tests its height.
  TestFighter* above = Idle(SpawnNurse(5, -2.5f));
  for (TestFighter* unit : {aimed, ahead, behind, beyond, above}) unit->fieldStat.agility = 0;
  ellan->target = aimed;
  ellan->OnAnimationUltimate();
  for (TestFighter* unit : {aimed, ahead, behind})
    EXPECT_EQ(CountOf(unit->InstanceID(), "Hit "), 1u) << X(unit);
  for (TestFighter* unit : {beyond, above})
    EXPECT_EQ(CountOf(unit->InstanceID(), "Hit "), 0u) << X(unit);
}

TEST_F(SupportMaids, HealersPickTheirUnits) {
  auto* minuet = SpawnSample<MinuetBehaviour>("Minuet", true, -6, 0, {.level = 5});
  auto* nightingale = SpawnSample<NightingaleBehaviour>("Nightingale", true, -6, 3, {.level = 5});
  auto* seraph = SpawnSample<SeraphBehaviour>("Seraph", true, -6, -3, {.level = 5});
  ASSERT_TRUE(minuet && nightingale && seraph);
  // Stands on the healers' side but is not a maid, which is what tells the two ways of choosing
  // apart.
  auto* summon = SpawnUnit<TestSummon>("TestSummon", true, -8, 0);
  ASSERT_NE(summon, nullptr);
  for (MaidBehaviour* maid : std::initializer_list<MaidBehaviour*>{minuet, nightingale, seraph})
    maid->StopFight();
  // Every maid above Minuet's HP: she refreshes herself; the wounded summon does not count.
  minuet->fieldStat.hp = 300;
  nightingale->fieldStat.hp = nightingale->runtimeStat.hp;
  seraph->fieldStat.hp = 400;
  summon->fieldStat.hp = 1;
  EXPECT_EQ(minuet->LowestHPMaid(), minuet);
  // One point below Minuet's 300 is enough, since she compares HP itself and not its share.
  seraph->fieldStat.hp = 299;
  EXPECT_EQ(minuet->LowestHPMaid(), seraph);
  // Nightingale goes by the share of HP and counts the summon.
  EXPECT_EQ(nightingale->LowestShareUnit(), summon);
  // On a side at full HP the first unit of the list.
  for (const engine::Ref<UnitBehaviour>& ref : party->myUnits)
    if (UnitBehaviour* unit = ref.Get()) unit->fieldStat.hp = unit->runtimeStat.hp;
  // With every share equal, the first unit has to keep its place, so a later equal one must not
  // replace it.
  EXPECT_EQ(nightingale->LowestShareUnit(), party->myUnits.front().Get());
  // Seraph's landed normal hit heals every unit of her side once, full ones included.
  const std::string heal = "Heal " + std::to_string(MaidKit::Amount(
                                         seraph->passiveConst, seraph->fieldStat.magicAttackPower));
  // Called directly, as if a normal hit had just landed. The loop above left the side at full HP,
  // so the heals must be logged even where they restore nothing.
  seraph->OnTargetHit();
  for (const engine::Ref<UnitBehaviour>& ref : party->myUnits)
    EXPECT_EQ(CountOf(ref->InstanceID(), heal), 1u) << ref->gameObject()->name();
}

TEST_F(SupportMaids, HitsOnTheirOwnTerms) {
  // Partisan's lone target takes her true damage exactly on a critical landed hit.
  auto* partisan = SpawnSample<PartisanBehaviour>("Partisan", true, -10, 0, {.level = 5});
  ASSERT_NE(partisan, nullptr);
  partisan->StopFight();
  TestFighter* speared = Idle(SpawnNurse(-9, 0));
  speared->fieldStat.agility = 0;
  partisan->target = speared;
  const std::string extra = "Hit " + std::to_string(MaidKit::Amount(partisan->passiveConst, 100)) +
                            " By " + std::to_string(partisan->InstanceID()) + " False";
  partisan->fieldStat.dexterity = 1;  // landed, (almost surely) not critical
  partisan->GiveDamage(100, 0);
  EXPECT_EQ(CountOf(speared->InstanceID(), "Hit "), 1u);
  partisan->fieldStat.dexterity = 1'000'000'000;  // landed and critical
  partisan->GiveDamage(100, 0);
  // One line from the first blow and two from this one, the blow itself and the true damage. The
  // true damage comes last.
  EXPECT_EQ(CountOf(speared->InstanceID(), "Hit "), 3u);
  EXPECT_EQ(LinesOf(speared->InstanceID()).back(), extra);

  // Gaspard's drain that lands nothing heals 0, and says so.
  auto* gaspard = SpawnSample<GaspardBehaviour>("Gaspard", true, -10, 6, {.level = 5});
  ASSERT_NE(gaspard, nullptr);
  gaspard->StopFight();
  gaspard->OnAnimationSkill();
  EXPECT_EQ(CountOf(gaspard->InstanceID(), "Heal 0"), 1u);

  // Grace at AL 0 strikes by the missing share alone: nothing for an unharmed enemy.
  auto* grace = SpawnSample<GraceBehaviour>("Grace", false, 10, -6, {.level = 5, .active = 0});
  ASSERT_NE(grace, nullptr);
  grace->StopFight();
  TestFighter* whole = Idle(SpawnNurse(8, -6, true));
  TestFighter* half = Idle(SpawnNurse(12, -6, true));
  // No dodge and no defense, so the logged damage equals the amount worked out below.
  for (TestFighter* unit : {whole, half}) {
    unit->fieldStat.agility = 0;
    unit->fieldStat.defense = 0;
  }
  half->fieldStat.hp = half->runtimeStat.hp / 2;
  grace->fieldStat.dexterity = 1;
  // Taken from the HP actually left, so a full HP that does not halve evenly still matches: 101
  // leaves 50, and the share is 51 of 101.
  const float share = static_cast<float>(half->runtimeStat.hp - half->fieldStat.hp) /
                      static_cast<float>(half->runtimeStat.hp);
  grace->OnAnimationSkill();
  // The unharmed nurse is still struck and logged, but for 0.
  EXPECT_EQ(CountOf(whole->InstanceID(), "Hit 0 "), 1u);
  EXPECT_EQ(CountOf(half->InstanceID(),
                    "Hit " + std::to_string(MaidKit::Amount(share, grace->fieldStat.attackPower))),
            1u);

  // Yuki's chill reaches the enemies that dodged her hit.
  auto* yuki = SpawnSample<YukiBehaviour>("Yuki", true, -10, -6, {.level = 5});
  ASSERT_NE(yuki, nullptr);
  yuki->StopFight();
  TestFighter* nimble = Idle(SpawnNurse(-6, -6));
  // So agile that both strikes are dodged, which leaves the debuff as the one thing that can reach
  // her.
  nimble->fieldStat.agility = 1'000'000'000;
  yuki->target = nimble;
  yuki->OnAnimationSkill();
  // Her hit and the debuff's opening hit.
  EXPECT_EQ(CountOf(nimble->InstanceID(), "Dodge By " + std::to_string(yuki->InstanceID())), 2u);
  EXPECT_EQ(CountOf(nimble->InstanceID(), "Buff On Refrigerant Charge"), 1u);

  // Rudovu's Dedication halves computed damage only: true damage hurts in full.
  auto* rudovu = SpawnSample<RudovuBehaviour>("Rudovu", true, -10, 10, {.level = 5});
  ASSERT_NE(rudovu, nullptr);
  rudovu->StopFight();
  rudovu->OnAnimationUltimate();
  rudovu->StopFight();
  const BattleNumber hp = rudovu->fieldStat.hp;
  rudovu->GetTrueDamage(nullptr, 100);
  // Exactly 100 gone; the Dedication's halving would have left it at 50.
  EXPECT_EQ(rudovu->fieldStat.hp, hp - 100);
}

TEST_F(SupportMaids, PassacagliasLeapStopsAtADeadTargetAndHerOverheatTakesNoHit) {
  auto* passacaglia =
      SpawnSample<PassacagliaBehaviour>("Passacaglia", true, -10, 0, {.level = 5, .ultimate = 0});
  ASSERT_NE(passacaglia, nullptr);
  passacaglia->StopFight();
  TestFighter* goal = Idle(SpawnNurse(10, 0));
  TestFighter* beside = Idle(SpawnNurse(11, 1));
  beside->fieldStat.agility = 0;
  passacaglia->target = goal;
  // The landing strikes around this position and the routine is started directly, so the test
  // fills it in first.
  passacaglia->originalTargetPosition = goal->transform()->position();
  passacaglia->StartRoutine(passacaglia->LeapAttack());
  harness->StepFrames(3);
  // Three frames bring her part of the way, and the check that she has left -10 makes the later
  // standstill mean something.
  const float stopped = X(passacaglia);
  EXPECT_GT(stopped, -10.0f);
  // The flag is cleared by hand, without a blow, so nothing but the target's death can end the
  // leap.
  goal->isAlive = false;
  harness->StepFrames(3);
  EXPECT_FLOAT_EQ(X(passacaglia), stopped);
  passacaglia->OnAnimationSkill();  // the landing strikes around the remembered position
  passacaglia->StopFight();
  // This nurse is about 1.4 from the remembered position while Passacaglia is still on her way, so
  // the strike is not centred on where she stands.
  EXPECT_EQ(CountOf(beside->InstanceID(), "Hit "), 1u);
  EXPECT_TRUE(beside->IsCrowdControlled());

  MaidButtonBehaviour* button = MakeButton(passacaglia);
  TestFighter* attacker = Idle(SpawnNurse(-9, 0));
  attacker->fieldStat.dexterity = 1'000'000'000;
  // Read after the leap and before the ultimate, as the value that the doubling starts from and
  // has to return to.
  const BattleNumber attack = passacaglia->fieldStat.attackPower;
  passacaglia->OnAnimationUltimate();
  passacaglia->StopFight();
  EXPECT_EQ(passacaglia->fieldStat.attackPower, 2 * attack);
  const BattleNumber hp = passacaglia->fieldStat.hp;
  passacaglia->Attacked(500, 500, attacker, true);
  EXPECT_EQ(LinesOf(passacaglia->InstanceID()).back(),
            "Hit 0 By " + std::to_string(attacker->InstanceID()) + " False");
  EXPECT_EQ(passacaglia->fieldStat.hp, hp);
  EXPECT_EQ(passacaglia->fieldStat.attackPower, 2 * attack);  // no passive gain from a 0
  // Unlike Nikkie's duel, the overheat lets a hit for 0 give its usual MP.
  EXPECT_EQ(button->mpBar->CurrentMp(), passacaglia->character->mpGainOnDamaged);
  harness->RunFor(3.2f);
  EXPECT_FALSE(passacaglia->overHeatOn);
  // Exactly the old value: neither the doubling nor the hit taken meanwhile may leave a trace.
  EXPECT_EQ(passacaglia->fieldStat.attackPower, attack);
}

}  // namespace
