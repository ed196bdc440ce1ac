// The zone kinds on a fixed clock with the physics step: who is affected and when, the end by
// duration and by the caster's death, the buffs they hand out and take back, pushes and pulls.

#include <gtest/gtest.h>

#include "battle/flow/BattleLogger.h"
#include "roster/effects/ControlZones.h"
#include "roster/effects/DamageZones.h"
#include "roster/effects/TimedBuffs.h"
#include "tests/roster/effects/EffectWorld.h"

using namespace Vestrel;

namespace {

// Places zones from the unit bundle beside still units and checks whom they touch, when they tick
// and what they leave behind. A zone does nothing until Initialize gives it a caster, and contact
// is found by the physics step, so tests let about three frames pass after a placement or a move
// before they look. Units are moved by setting their position, which stands in for walking in and
// out. Order questions, such as whether a buff ends before or after its zone, are answered by
// comparing positions in the shared log.
class Zones : public EffectWorld {
 protected:
  // The index in the log of the first line `what` (under anyone).
  size_t IndexOf(const std::string& what) const {
    // A line that was not written answers log.size(), which counts as later than every real index.
    for (size_t i = 0; i < log.size(); ++i)
      if (log[i].what == what) return i;
    return log.size();
  }
  size_t HitsOn(UnitBehaviour* unit) const { return TimesOf(unit->InstanceID(), "Hit ").size(); }
};

// The unit is there before the zone, so there is no moment of entry; the overlap alone must count.
// The first log line carries the copy's object name, with the "(Clone)" that Instantiate adds.
TEST_F(Zones, AUnitAlreadyStandingInsideIsAffectedAtOnce) {
  MaidBehaviour* mei = Caster(1);
  TestFighter* unit = Holder(2, 0);
  PlaceZone<ArrowRain>("ArrowRain", 2.5f, 0)->Initialize(mei);
  harness->StepFrames(3);
  EXPECT_EQ(LinesOf(unit->InstanceID()).at(0), "AOEd ArrowRain(Clone)");
  EXPECT_EQ(HitsOn(unit), 1u);
}

// A second with nobody inside brings no hits. After entry comes one hit at once and, with a tick
// every 0.5 s, two more in the next 1.02 s, which makes 3; outside, the count stays at 3.
TEST_F(Zones, NoTickBeforeAnyContactThenOnScheduleWhileInside) {
  MaidBehaviour* mei = Caster(1);
  TestFighter* unit = Holder(-6, -6);
  PlaceZone<ArrowRain>("ArrowRain", 5, 0)->Initialize(mei);  // ticks every 0.5 s
  harness->RunFor(1);
  EXPECT_EQ(HitsOn(unit), 0u);
  MoveTo(unit, 5, 0);
  harness->StepFrames(3);
  EXPECT_EQ(HitsOn(unit), 1u);
  harness->RunFor(1.02f);
  EXPECT_EQ(HitsOn(unit), 3u);
  MoveTo(unit, -6, -6);
  harness->RunFor(1.5f);
  EXPECT_EQ(HitsOn(unit), 3u);
}

TEST_F(Zones, TheCastersDeathEndsTheZoneAtOnceAndTheCharmWithIt) {
  MaidBehaviour* bree = Caster(1);
  TestFighter* unit = Holder(0, 0);
  unit->fieldStat.attackPower = 120;
  unit->fieldStat.magicAttackPower = 50;
  // Held as a Ref and not a plain pointer, because the test asks after the zone's destruction
  // whether it still exists.
  engine::Ref<LovelyCat> cat = PlaceZone<LovelyCat>("LovelyCat", 0.5f, 0);
  cat->Initialize(bree);
  EXPECT_FLOAT_EQ(cat->duration, 3.3f);
  harness->StepFrames(3);
  EXPECT_EQ(unit->fieldStat.attackPower, 0);
  EXPECT_EQ(unit->fieldStat.magicAttackPower, 0);
  Kill(bree);
  // One step is enough for the zone to notice the death, destroy itself and return the 120 and 50
  // it took.
  harness->Step();
  EXPECT_FALSE(cat);
  EXPECT_EQ(unit->fieldStat.attackPower, 120);
  EXPECT_EQ(unit->fieldStat.magicAttackPower, 50);
  EXPECT_LT(IndexOf("Destroyed LovelyCat(Clone)"), IndexOf("Buff Off Lovely Cat Debuff"));
}

TEST_F(Zones, ACharmWritesItsEndAfterTheZoneAndSmokeAndWebBefore) {
  MaidBehaviour* caster = Caster(1);
  TestFighter* a = Holder(-5, 0);
  TestFighter* b = Holder(5, 0);
  PlaceZone<LovelyCat>("LovelyCat", -5, 0)->Initialize(caster);   // 3.3 s
  PlaceZone<SmokeShell>("SmokeShell", 5, 0)->Initialize(caster);  // 6 s
  // Read before any frame has run, so it is the value without the smoke.
  const BattleNumber dexterity = b->fieldStat.dexterity;
  harness->StepFrames(3);
  EXPECT_LT(b->fieldStat.dexterity, dexterity);
  harness->RunFor(6.2f);
  EXPECT_EQ(b->fieldStat.dexterity, dexterity);
  EXPECT_LT(IndexOf("Destroyed LovelyCat(Clone)"), IndexOf("Buff Off Lovely Cat Debuff"));
  EXPECT_LT(IndexOf("Buff Off Smoke Shell Debuff"), IndexOf("Destroyed SmokeShell(Clone)"));
  EXPECT_EQ(LinesOf(BattleLogger::aoeCode).size(), 2u);
  (void)a;
}

// At level 10 the web leaves 5 % of the speed. Leaving restores the exact old value, and coming
// back adds a fresh buff, hence two start lines.
TEST_F(Zones, LeavingAWebFreesTheUnitAndComingBackSlowsItAgain) {
  MaidBehaviour* arachne = Caster(10);
  TestFighter* unit = Holder(0, 0);
  const float speed = unit->character->speed;
  PlaceZone<WebTrap>("WebTrap", 0.5f, 0)->Initialize(arachne);
  harness->StepFrames(3);
  EXPECT_NEAR(unit->character->speed, speed * 0.05f, 1e-4f);
  MoveTo(unit, -8, 0);
  harness->StepFrames(3);
  EXPECT_FLOAT_EQ(unit->character->speed, speed);
  MoveTo(unit, 0, 0);
  harness->RunFor(1.1f);
  EXPECT_NEAR(unit->character->speed, speed * 0.05f, 1e-4f);
  EXPECT_EQ(CountLines("Buff On Spider Web"), 2u);
}

// The raise is 0.23 of attack 100, so 123. Unlike the web's, this buff survives leaving the zone
// and is not given again on return; it ends with the flag even though the unit is then standing
// inside.
TEST_F(Zones, AVictoryFlagGivesItsRaiseOnceForItsWholeLife) {
  MaidBehaviour* lasa = Caster(1);  // k 0.23
  TestFighter* unit = Holder(0, 0, true);
  unit->fieldStat.attackPower = 100;
  PlaceZone<VictoryFlag>("VictoryFlag", 0.5f, 0)->Initialize(lasa);
  harness->StepFrames(3);
  EXPECT_EQ(unit->fieldStat.attackPower, 123);
  MoveTo(unit, -8, 0);
  harness->StepFrames(3);
  EXPECT_EQ(unit->fieldStat.attackPower, 123);  // it keeps the raise
  MoveTo(unit, 0, 0);
  harness->RunFor(6.1f);
  EXPECT_EQ(unit->fieldStat.attackPower, 100);
  EXPECT_EQ(CountLines("Buff On Victory Flag Buff"), 1u);
}

// The unit enters twice with more than a second between. Each entry brings a wall hit, but the
// wall lights a given unit only the first time, so there are two zone lines and one burn.
TEST_F(Zones, AFireWallHitsAgainButIgnitesAUnitOnce) {
  MaidBehaviour* igna = Caster(1);
  TestFighter* unit = Holder(0, 0);
  PlaceZone<FireWall>("FireWall", 0.5f, 0)->Initialize(igna);
  harness->StepFrames(3);
  MoveTo(unit, -8, 0);
  harness->RunFor(1.2f);
  MoveTo(unit, 0, 0);
  harness->RunFor(1.2f);
  EXPECT_EQ(CountLines("AOEd FireWall(Clone)"), 2u);
  EXPECT_EQ(CountLines("Buff On Ignition"), 1u);
  EXPECT_GE(HitsOn(unit), 4u);  // wall hits and burn ticks
}

// Two pushes of 0.5 carry the unit from 17.2 to 18.2, where the wind no longer reaches it. Only 1
// s of the 3.3 s has passed, so it is the edge that stops the pushing and not the end of the zone.
TEST_F(Zones, AWindStopsPushingAtTheEdge) {
  MaidBehaviour* chaconne = Caster(1);
  TestFighter* unit = Holder(17.2f, 0);
  StrongWind* wind = PlaceZone<StrongWind>("StrongWind", 16, 0);  // 0.5 a tick
  wind->Initialize(chaconne, 1);
  EXPECT_FLOAT_EQ(wind->duration, 3.3f);
  harness->RunFor(1);
  EXPECT_NEAR(unit->transform()->position().x, 18.2f, 1e-3f);
}

// The hit is level 2 times attack 100, and 200 · 100 / 138 gives 144. The same contact moves the
// unit from 0 to 4.
TEST_F(Zones, GoatsPushAndHitWithTheUltimateLevelTimesAttack) {
  MaidBehaviour* adelheid = Caster(2);  // attack 100: a hit of 200
  TestFighter* unit = Holder(0, 0);
  GoatBehaviour* goat = PlaceZone<GoatBehaviour>("Goat", -0.5f, 0);
  goat->Initialize(adelheid, 1);
  harness->StepFrames(3);
  EXPECT_NEAR(unit->transform()->position().x, 4.0f, 1e-3f);
  EXPECT_EQ(LinesOf(unit->InstanceID()).back(), "Hit " + std::to_string(200 * 100 / 138) + " By " +
                                                    std::to_string(adelheid->InstanceID()) +
                                                    " False");
}

// After 3.1 s of pulling from 1.2, the unit must rest on the centre: a pull of fixed length would
// carry it past 0.
TEST_F(Zones, AGravityFieldPullsToItsCentreAndNoFurther) {
  MaidBehaviour* caster = Caster(1);
  TestFighter* unit = Holder(1.2f, 0);
  PlaceZone<GravityField>("GravityField", 0, 0)->Initialize(caster);
  harness->RunFor(3.1f);
  EXPECT_NEAR(unit->transform()->position().x, 0.0f, 1e-3f);
}

// The chosen enemy is the one farther from the collector, so health decides and not distance or
// contact. Two hits in 1.1 s mean that the first comes at the start and not after a full wait.
TEST_F(Zones, TheCollectorTicksFromItsCreationOnTheLowestHPEnemy) {
  MaidBehaviour* kotlin = Caster(1);
  TestFighter* far = Holder(10, 5);
  TestFighter* near = Holder(-3, 0);
  far->fieldStat.hp = 100;
  PlaceZone<KotlinGarbageCollectorBehaviour>("KotlinGarbageCollector", -10, -5)->Initialize(kotlin);
  harness->RunFor(1.1f);
  EXPECT_EQ(HitsOn(far), 2u);
  EXPECT_EQ(HitsOn(near), 0u);
}

// A charm's ledger stays exact even when a raise ends under it; the stat may pass below 0 for
// the while, and the charmed unit's attacks then deal 0, never a heal.
TEST_F(Zones, ACharmedUnitBelowZeroDealsNothing) {
  // Tuning lifts magic attack from 50 to 54, and the charm takes all 54. When Tuning ends it takes
  // back its 4, leaving -4; when the charm ends it returns 54, and the unit is at 50 again. A
  // charm that clamped at 0 would end at 54.
  MaidBehaviour* minuet = Caster(1);  // Tuning: 0.44 × magic attack 10 = 4
  TestFighter* charmed = Holder(0, 0);
  TestFighter* victim = Holder(3, 3, true);
  charmed->fieldStat.magicAttackPower = 50;
  charmed->AddBuff(std::make_shared<Tuning>(minuet));
  std::shared_ptr<Buff> tuning = charmed->buffs.back();
  PlaceZone<LovelyCat>("LovelyCat", 0.5f, 0)->Initialize(minuet);
  harness->StepFrames(3);
  EXPECT_EQ(charmed->fieldStat.magicAttackPower, 0);
  tuning->DisEffect();
  EXPECT_EQ(charmed->fieldStat.magicAttackPower, -4);
  // Ten below the maximum, so that a heal from negative damage would show and not be hidden by a
  // full bar.
  victim->fieldStat.hp = victim->runtimeStat.hp - 10;
  const BattleNumber hp = victim->fieldStat.hp;
  victim->Attacked(charmed->fieldStat.attackPower, charmed->fieldStat.magicAttackPower, charmed,
                   false);
  EXPECT_EQ(victim->fieldStat.hp, hp);
  EXPECT_EQ(LinesOf(victim->InstanceID()).back(),
            "Hit 0 By " + std::to_string(charmed->InstanceID()) + " False");
  MoveTo(charmed, -8, 0);
  harness->StepFrames(3);
  EXPECT_EQ(charmed->fieldStat.magicAttackPower, 50);
}

}  // namespace
