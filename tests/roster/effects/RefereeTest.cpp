// The floors' map effects through the referee: each key, the kinds' holders, late joiners and the
// crowd-control removal.

#include <gtest/gtest.h>

#include <algorithm>

#include "battle/framework/Party.h"
#include "battle/framework/RefereeBehaviour.h"
#include "roster/effects/CrowdControls.h"
#include "roster/effects/RefereeEffects.h"
#include "tests/roster/effects/EffectWorld.h"

using namespace Vestrel;

namespace {

// Applies map effects by key through one RefereeBehaviour and reads the outcome from unit stats,
// buff lists and log lines. SetUp registers the effects and creates the referee; each test then
// spawns units, calls Effect by hand and, where late joiners matter, spawns more units after the
// call. The party's two buff lists are shared state: a side effect put there reaches units that
// enter later, so a test that loops over several keys has to empty the list between them. Units
// have their routines stopped unless the buff under test needs them to run.
class Referee : public EffectWorld {
 protected:
  void SetUp() override {
    EffectWorld::SetUp();
    RegisterRefereeMapEffects();
    engine::GameObject* go = engine::GameObject::Create("Referee");
    referee = go->AddComponent<RefereeBehaviour>();
  }
  // Compares whole lines, so "Buff On X" does not match a longer buff name that starts with X. It
  // searches everything the unit has logged so far, so a line once written keeps answering true
  // even after the buff has ended.
  bool Has(UnitBehaviour* unit, const std::string& line) const {
    const std::vector<std::string> lines = LinesOf(unit->InstanceID());
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  RefereeBehaviour* referee = nullptr;
};

TEST_F(Referee, EachKeyZeroesItsStatsOnTheRightHolders) {
  struct Case {
    const char* key;
    const char* name;
    // attack, magic attack, agility afterwards for a melee, a ranged and a hitscan maid (-1: kept)
    int melee[3];
    int ranged[3];
    int hitscan[3];
  };
  // In the RangeUnitAttackPowerZeroDebuff row the ranged maid loses both attacks and keeps her
  // agility, while the hitscan maid has -1 throughout: a lancer counts as neither melee nor ranged
  // for these two keys.
  const Case cases[] = {
      {"AgilityZeroDebuff", "Agility Zero Debuff", {-1, -1, 0}, {-1, -1, 0}, {-1, -1, 0}},
      {"MagicAttackPowerZeroDebuff",
       "Magic Attack Power Zero Debuff",
       {-1, 0, -1},
       {-1, 0, -1},
       {-1, 0, -1}},
      {"MyUnitsAttackPowerZeroDebuff",
       "My Units Attack Power Zero Debuff",
       {0, -1, -1},
       {0, -1, -1},
       {0, -1, -1}},
      {"MeleeUnitAttackPowerZeroDebuff",
       "Melee Unit Attack Power Zero Debuff",
       {0, 0, -1},
       {-1, -1, -1},
       {-1, -1, -1}},
      {"RangeUnitAttackPowerZeroDebuff",
       "Ranged Unit Attack Power Zero Debuff",
       {-1, -1, -1},
       {0, 0, -1},
       {-1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // The list still holds the preceding key's debuff, and the lancer spawned below would take it
    // along with the new one. Her buff count would then be off by one.
    party->buffOnMyUnits.clear();
    TestFighter* melee = Holder(-2, 0, true);
    TestFighter* ranged = SpawnUnit<TestFighter>("TestArcher", true, -4, 0);
    ranged->StopAllRoutines();
    TestFighter* enemy = Holder(4, 0, false);
    // Three different values make a debuff on the wrong stat visible. They are written before
    // Effect runs, since writing them afterwards would overwrite the zeroes.
    for (TestFighter* unit : {melee, ranged, enemy}) {
      unit->fieldStat.attackPower = 50;
      unit->fieldStat.magicAttackPower = 60;
      unit->fieldStat.agility = 70;
    }
    referee->Effect(c.key);
    TestFighter* hitscan = SpawnUnit<TestFighter>("TestLancer", true, -6, 0);  // joins later
    hitscan->StopAllRoutines();
    // The lancer's own numbers stand where the case keeps them.
    const BattleNumber lancer[3] = {hitscan->runtimeStat.attackPower,
                                    hitscan->runtimeStat.magicAttackPower,
                                    hitscan->runtimeStat.agility};
    // A negative want selects the kept value, any other want is the expected number itself. For
    // the melee maid under AgilityZeroDebuff, {-1, -1, 0} with {50, 60, 70} expects 50, 60 and 0.
    // The streamed index tells which stat failed.
    auto expect = [](UnitBehaviour* unit, const int(&want)[3], const BattleNumber(&kept)[3]) {
      const BattleNumber now[3] = {unit->fieldStat.attackPower, unit->fieldStat.magicAttackPower,
                                   unit->fieldStat.agility};
      for (int i = 0; i < 3; ++i) EXPECT_EQ(now[i], want[i] < 0 ? kept[i] : want[i]) << i;
    };
    const BattleNumber set[3] = {50, 60, 70};
    expect(melee, c.melee, set);
    expect(ranged, c.ranged, set);
    // The lancer entered after the effect, so her fieldStat may already be zeroed; runtimeStat
    // supplies the numbers she would otherwise have.
    expect(hitscan, c.hitscan, lancer);
    expect(enemy, {-1, -1, -1}, set);  // the enemy side is untouched
    const std::string on = std::string("Buff On ") + c.name;
    const std::string off = std::string("Buff Off ") + c.name;
    for (TestFighter* unit : {melee, ranged, hitscan}) EXPECT_TRUE(Has(unit, on));
    EXPECT_FALSE(Has(enemy, on));
    // A holder the kind does not fit writes both lines at once and holds no copy.
    for (auto [unit, want] :
         {std::pair{melee, c.melee}, {ranged, c.ranged}, {hitscan, c.hitscan}}) {
      // True only if all three entries are -1, as for the lancer under
      // MeleeUnitAttackPowerZeroDebuff: she must have the off line and no buff. Every other holder
      // must have one buff and no off line yet.
      const bool untouched = want[0] < 0 && want[1] < 0 && want[2] < 0;
      EXPECT_EQ(Has(unit, off), untouched);
      EXPECT_EQ(unit->buffs.size(), untouched ? 0u : 1u);
    }
    // Nothing gives the stat back while the holder lives; its death only removes the copy.
    harness->RunFor(1.0f);
    expect(melee, c.melee, set);
    // The list is checked straight after the kill with no frame between, so the removal has to
    // happen inside the death itself.
    Kill(melee);
    EXPECT_TRUE(melee->buffs.empty());
    // The remaining units go too, and two frames pass, so that the next key starts on a field
    // without this round's units.
    for (TestFighter* unit : {ranged, hitscan, enemy}) Kill(unit);
    harness->StepFrames(2);
  }
}

// The maid takes the same stun as the two enemies and serves as the control: she is still stunned
// after two frames, so the enemies were freed by the buff and not by the stun running out.
TEST_F(Referee, RemoveCCBuffEndsACrowdControlOnAnEnemyWithinAFrame) {
  MaidBehaviour* caster = Caster(1);
  TestFighter* before = Holder(2, 0, false);
  TestFighter* maid = Holder(-2, 0, true);
  referee->Effect("RemoveCCBuff");
  // Joins later (its routines run: stopping them would stop the copy's check too).
  auto* later = SpawnUnit<TestFighter>("TestNurse", false, 4, 0);
  for (TestFighter* unit : {before, later}) {
    ASSERT_EQ(unit->buffs.size(), 1u);
    EXPECT_TRUE(Has(unit, "Buff On Remove CC Buff"));
  }
  EXPECT_TRUE(maid->buffs.empty());
  for (TestFighter* unit : {before, later, maid}) unit->CCEvent.Invoke(Faint(caster));
  harness->StepFrames(2);
  EXPECT_FALSE(before->IsCrowdControlled());
  EXPECT_FALSE(later->IsCrowdControlled());
  EXPECT_TRUE(maid->IsCrowdControlled());
  EXPECT_TRUE(Has(before, "CC Removed By RemoveCCBuff"));
  EXPECT_TRUE(Has(later, "CC Removed By RemoveCCBuff"));
  // Its end (the holder's death) stops the protection.
  auto* removal = static_cast<RemoveCCBuff*>(before->buffs.front().get());
  EXPECT_TRUE(removal->inEffect);
  // Called directly, because the holder has to stay alive to be stunned a second time. The cast
  // above relies on the earlier check that this buff is the only one in the list.
  removal->DisEffect();
  EXPECT_FALSE(removal->inEffect);
  before->CCEvent.Invoke(Faint(caster));
  harness->StepFrames(2);
  EXPECT_TRUE(before->IsCrowdControlled());
}

// Keys must match exactly: lower case, upper case, a trailing space, an empty key and an unknown
// one all do nothing. The party lists are checked as well as the units, since an entry there would
// only show on a unit that joins later.
TEST_F(Referee, KeysInAnotherCaseOrUnknownApplyNothing) {
  TestFighter* maid = Holder(-2, 0, true);
  TestFighter* enemy = Holder(2, 0, false);
  for (const char* key : {"agilityzerodebuff", "REMOVECCBUFF", "AgilityZeroDebuff ", "", "Other"})
    referee->Effect(key);
  EXPECT_TRUE(party->buffOnMyUnits.empty());
  EXPECT_TRUE(party->buffOnEnemyUnits.empty());
  EXPECT_TRUE(maid->buffs.empty());
  EXPECT_TRUE(enemy->buffs.empty());
}

}  // namespace
