// Summons over time, on the manual clock of the test engine: how they are made, counted and
// ended (life span, summoner's death, win, loss, their own end), and the rules of each summon.

#include "battle/flow/MyTimeScale.h"
#include "battle/flow/StageManager.h"
#include "engine/core/Time.h"
#include "roster/maids/AdelheidBehaviour.h"
#include "roster/maids/BreeBehaviour.h"
#include "roster/maids/FortunaBehaviour.h"
#include "roster/maids/KotlinBehaviour.h"
#include "roster/maids/NeroBehaviour.h"
#include "roster/maids/SyrinxBehaviour.h"
#include "tests/roster/maids/RosterWorld.h"

namespace {

// Each test drives a maid by calling her animation callbacks directly, then steps the harness and
// reads the outcome from public fields, from MadeUnder and from the logged lines. Nothing here
// waits for an animation to fire a callback except the ultimates, which go through the real
// button.
class SummonLife : public RosterWorld {
 protected:
  // A punching bag that never strikes back.
  TestFighter* Bag(float x, float y, bool mySide = false) {
    TestFighter* bag = SpawnNurse(x, y, mySide);
    if (!bag) return nullptr;
    // Both values are raised together, because runtimeStat.hp stands for the full amount and
    // fieldStat.hp for what is left; a mismatch would make the bag look wounded from the start.
    bag->runtimeStat.hp = bag->fieldStat.hp = 1000000;
    bag->fieldStat.attackPower = bag->fieldStat.magicAttackPower = 0;
    return bag;
  }
  std::vector<std::string> Lines(UnitBehaviour* unit) { return LinesOf(unit->InstanceID()); }
  // Waits for the maid's ultimate to end (its "Ultimate" line).
  void RunUltimate(MaidBehaviour* maid) {
    PressUltimate(maid);
    // Counted after the press, so only a line logged from here on ends the wait. Lines left in the
    // log by earlier ultimates don't count.
    const size_t before = CountLines("Ultimate");
    harness->RunUntil([&] { return CountLines("Ultimate") > before; }, 600);
  }
};

TEST_F(SummonLife, TenGentleLambsAtMostAndEveryLambDeathMakesRoom) {
  auto* adelheid = SpawnSample<AdelheidBehaviour>("Adelheid", true, -8, 0);
  ASSERT_NE(adelheid, nullptr);
  // Two attacks more than the limit, so the last two must make nothing.
  for (int i = 0; i < 12; ++i) adelheid->OnAnimationAttack();
  std::vector<GentleLambBehaviour*> lambs = MadeUnder<GentleLambBehaviour>(true);
  EXPECT_EQ(lambs.size(), 10u);
  EXPECT_EQ(adelheid->gentleLambCount, 10u);

  // Killed by an enemy (not exploded): its place is freed all the same.
  TestFighter* bag = Bag(20, 9);
  // True damage equal to the remaining hp kills in this one call, with no frame needed before the
  // count drops from 10 to 9.
  lambs[0]->GetTrueDamage(bag, lambs[0]->fieldStat.hp);
  EXPECT_FALSE(lambs[0]->isAlive);
  EXPECT_EQ(adelheid->gentleLambCount, 9u);
  adelheid->OnAnimationAttack();
  // MadeUnder also returns dead units, so the list grows to 11 (ten living, one dead) while
  // gentleLambCount is back at 10.
  EXPECT_EQ(MadeUnder<GentleLambBehaviour>(true).size(), 11u);
  EXPECT_EQ(adelheid->gentleLambCount, 10u);
  // At the limit again: had this attack made a lamb, the list would hold 12.
  adelheid->OnAnimationAttack();
  EXPECT_EQ(MadeUnder<GentleLambBehaviour>(true).size(), 11u);

  // An explosion counts once: its hits, then "SelfDestruct", then "Dead".
  GentleLambBehaviour* lamb = lambs[1];
  // Half a unit away puts the bag inside the blast. The log is cleared only after the step, so its
  // first entry comes from the explosion itself.
  bag->transform()->SetPosition(lamb->transform()->position() + engine::Vector3{0.5f, 0, 0});
  harness->Step();
  log.clear();
  lamb->OnAnimationSkill();
  // The lamb both destroys itself and dies, yet its place is freed once: 10 becomes 9, and a
  // second release would show as 8.
  EXPECT_EQ(adelheid->gentleLambCount, 9u);
  const std::vector<std::string> lines = Lines(lamb);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "SelfDestruct");
  EXPECT_EQ(lines[1], "Dead");
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0].who, bag->InstanceID());
  // rfind with position 0 tests for a prefix: the line has to start with "Hit ", not merely
  // contain it.
  EXPECT_EQ(log[0].what.rfind("Hit ", 0), 0u) << log[0].what;
  EXPECT_NE(log[0].what.find(" By " + std::to_string(lamb->InstanceID())), std::string::npos);
}

TEST_F(SummonLife, AGentleLambWakesForAnEnemyWithinTenAndExplodesOnIt) {
  auto* adelheid = SpawnSample<AdelheidBehaviour>("Adelheid", true, -8, 0);
  ASSERT_NE(adelheid, nullptr);
  adelheid->StopFight();  // she stays put and makes no further lambs
  adelheid->OnAnimationAttack();
  // at() throws on an empty list, so a missing lamb fails the test here rather than through an
  // invalid access.
  GentleLambBehaviour* lamb = MadeUnder<GentleLambBehaviour>(true).at(0);
  TestFighter* far = Bag(20, 0);
  // Without speed the bag can't walk into range, so the distances set below change only through
  // the lamb or through this test.
  far->character->speed = 0;
  // Just past the limit of ten. Four seconds without an explosion show that the lamb ignores it,
  // and the move to 6 is then what sets it off.
  far->transform()->SetPosition(lamb->transform()->position() + engine::Vector3{10.5f, 0, 0});
  harness->RunFor(4);
  EXPECT_TRUE(lamb->isAlive);
  far->transform()->SetPosition(lamb->transform()->position() + engine::Vector3{6, 0, 0});
  harness->RunUntil([&] { return !lamb->isAlive; }, 600);
  EXPECT_FALSE(lamb->isAlive);
  EXPECT_EQ(Lines(lamb).back(), "Dead");
  EXPECT_EQ(adelheid->gentleLambCount, 0u);
}

TEST_F(SummonLife, TheSummonersDeathEndsEverySummonAFrameLater) {
  auto* syrinx = SpawnSample<SyrinxBehaviour>("Syrinx", true, -8, 0);
  ASSERT_NE(syrinx, nullptr);
  MyTimeScale::unpausedTimeScale = 1;
  // The skill makes the doll and the ultimate makes the golem; each adds one to replicaCount,
  // hence the 2 below.
  syrinx->OnAnimationSkill();
  RunUltimate(syrinx);
  ASSERT_TRUE(syrinx->doll);
  std::vector<GolemBehaviour*> golems = MadeUnder<GolemBehaviour>(true);
  ASSERT_EQ(golems.size(), 1u);
  EXPECT_EQ(syrinx->replicaCount, 2);
  TestFighter* bag = Bag(20, 9);
  syrinx->GetTrueDamage(bag, syrinx->fieldStat.hp);
  // The doll outlives the call that kills Syrinx: summons react in a later frame, so code running
  // right after her death can still meet them alive.
  EXPECT_TRUE(syrinx->doll->isAlive);
  harness->Step();
  harness->Step();
  // The doll and the golem have different classes; listing them as UnitBehaviour pointers lets one
  // loop check both.
  for (UnitBehaviour* summon : std::vector<UnitBehaviour*>{syrinx->doll.Get(), golems[0]}) {
    EXPECT_FALSE(summon->isAlive);
    const std::vector<std::string> lines = Lines(summon);
    // Must be an ASSERT: with fewer than two lines the unsigned size() - 2 below would wrap
    // around.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "SummonerDead");
    EXPECT_EQ(lines.back(), "Dead");
  }
  EXPECT_EQ(syrinx->replicaCount, 0);
}

TEST_F(SummonLife, WinAndLossEndEverySummon) {
  for (bool win : {true, false}) {
    SCOPED_TRACE(win ? "win" : "loss");
    auto* fortuna = SpawnSample<FortunaBehaviour>("Fortuna", true, -8, 0);
    auto* bree = SpawnSample<BreeBehaviour>("Bree", true, -8, 3);
    auto* kotlin = SpawnSample<KotlinBehaviour>("Kotlin", true, -8, -3);
    ASSERT_TRUE(fortuna && bree && kotlin);
    // The maids have to be spawned before this event, since Bree's cat arrives with the start of
    // the battle. The turret then comes from Kotlin's skill and the doubles from Fortuna's
    // ultimate.
    StageManager::BattleStart.Invoke();
    kotlin->OnAnimationSkill();
    RunUltimate(fortuna);
    std::vector<SummonedMaidBehaviour*> summons = MadeUnder<SummonedMaidBehaviour>(true);
    ASSERT_EQ(summons.size(), 4u);  // the cat, the turret, two doubles
    // Stored before the event is invoked, so listeners that read the result already find the final
    // one.
    StageManager::result = win ? StageManager::Result::win : StageManager::Result::lose;
    (win ? StageManager::Win : StageManager::Lose).Invoke();
    harness->Step();
    harness->Step();
    for (SummonedMaidBehaviour* summon : summons) {
      EXPECT_FALSE(summon->isAlive) << summon->gameObject()->name();
      EXPECT_EQ(Lines(summon).back(), "Dead") << summon->gameObject()->name();
    }
    // Fortuna's doubles explode once, at whatever death.
    for (auto* twin : MadeUnder<SummonedFortunaBehaviour>(true)) EXPECT_TRUE(twin->alreadyExploded);
    // Both rounds share one world, and MadeUnder counts dead units too: without this clearing the
    // loss round would find 8 summons instead of 4. Walking from the last child down keeps the
    // remaining indices valid even if a child leaves its parent at once.
    for (engine::GameObject* side : {myUnits, enemyUnits})
      for (int i = side->transform()->childCount() - 1; i >= 0; --i)
        engine::Destroy(side->transform()->GetChild(i)->gameObject());
    StageManager::result = StageManager::Result::notYet;
    harness->Step();
    log.clear();
  }
}

TEST_F(SummonLife, ASummonMadeDuringAnUltimateAgesOnlyOnceTimeRunsAgain) {
  auto* fortuna = SpawnSample<FortunaBehaviour>("Fortuna", true, -8, 0);
  ASSERT_NE(fortuna, nullptr);
  // Only the press, not RunUltimate: the life span has to be timed from the moment the doubles
  // appear, not from the end of the ultimate.
  PressUltimate(fortuna);
  // The ultimate clip runs on real time while game time stands still.
  harness->RunUntil([&] { return !MadeUnder<SummonedFortunaBehaviour>(true).empty(); }, 600);
  std::vector<SummonedFortunaBehaviour*> doubles = MadeUnder<SummonedFortunaBehaviour>(true);
  ASSERT_EQ(doubles.size(), 2u);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  // Placed on her, the second 2 units up and right.
  const engine::Vector3 at = fortuna->transform()->position();
  EXPECT_EQ(doubles[0]->transform()->position(), at);
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(doubles[1]->transform()->position(), (at + engine::Vector3{2, 2, 0}));
  // Brackets the end of life from both sides: alive 0.2 seconds before it, dead 0.2 seconds after.
  // Had the halted time counted towards their age, the first check would fail.
  harness->RunFor(FortunaBehaviour::SUMMONED_FORTUNA_LIFESPAN - 0.2f);
  EXPECT_TRUE(doubles[0]->isAlive);
  harness->RunFor(0.4f);
  EXPECT_FALSE(doubles[0]->isAlive);
  EXPECT_EQ(Lines(doubles[0]).back(), "Dead");
}

TEST_F(SummonLife, TheGolemWearsDownATenthASecondAndFallsAtTheNextHit) {
  auto* syrinx = SpawnSample<SyrinxBehaviour>("Syrinx", true, -8, 0, {.ultimate = 3});
  ASSERT_NE(syrinx, nullptr);
  RunUltimate(syrinx);
  GolemBehaviour* golem = MadeUnder<GolemBehaviour>(true).at(0);
  const BattleNumber full = MaidKit::Amount(1.3f, syrinx->runtimeStat.hp);
  EXPECT_EQ(golem->runtimeStat.hp, full);
  EXPECT_EQ(golem->fieldStat.hp, full);
  EXPECT_EQ(golem->targetability, Vestrel::Common::Targetability::aggro);
  // The wear is a tenth of the full hp, not of what is left, and it is truncated: a golem with
  // 1005 hp loses 100 each second.
  const BattleNumber tenth = MaidKit::Amount(0.1f, full);
  harness->RunFor(1.05f);
  EXPECT_EQ(golem->fieldStat.hp, full - tenth);
  // Now 11.05 seconds in, so eleven losses. Ten may fall short because of the truncation: 1005
  // less ten times 100 leaves 5, and the eleventh takes it below zero.
  harness->RunFor(10);
  EXPECT_LE(golem->fieldStat.hp, 0);
  EXPECT_TRUE(golem->isAlive);  // no death check of its own
  TestFighter* bag = Bag(20, 9);
  // A fixed draw of 0 makes the outcome of the attack repeatable, so the hit is sure to land.
  engine::Random::SetSource(std::make_unique<ScriptedRandom>(std::vector<float>{0.0f}));
  EXPECT_TRUE(golem->Attacked(1, 0, bag, false));
  EXPECT_FALSE(golem->isAlive);
  EXPECT_EQ(syrinx->replicaCount, 0);
}

TEST_F(SummonLife, TheCatIsNeverTargetedTakesNoDamageAndStrikesWithBreesMagic) {
  auto* bree = SpawnSample<BreeBehaviour>("Bree", false, 8, 0, {.level = 5, .passive = 4});
  ASSERT_NE(bree, nullptr);
  StageManager::BattleStart.Invoke();
  std::vector<BreeCatBehaviour*> cats = MadeUnder<BreeCatBehaviour>(false);
  ASSERT_EQ(cats.size(), 1u);
  BreeCatBehaviour* cat = cats[0];
  EXPECT_FALSE(cat->faction);  // an enemy-side Bree calls it onto the enemy side
  EXPECT_EQ(cat->targetability, Vestrel::Common::Targetability::neverTargeted);
  // At passive level 4 the share is 0.3 + 0.03 × 4 = 0.42, so a Bree with 210 magic attack would
  // give her cat 88 (88.2 truncated).
  EXPECT_EQ(cat->attackPowerBonus,
            MaidKit::Amount(MaidKit::Constant(0.3f, 0.03f, 4), bree->runtimeStat.magicAttackPower));
  TestFighter* bag = Bag(-8, 0, true);
  engine::Random::SetSource(std::make_unique<ScriptedRandom>(std::vector<float>{0.0f}));
  const BattleNumber hp = cat->fieldStat.hp;
  // The attack still counts as a hit and is logged, but with 0 damage; true damage leaves the hp
  // alone as well.
  EXPECT_TRUE(cat->Attacked(5000, 5000, bag, true));
  cat->GetTrueDamage(bag, 5000);
  EXPECT_EQ(cat->fieldStat.hp, hp);
  EXPECT_EQ(Lines(cat).back(), "Hit 0 By " + std::to_string(bag->InstanceID()) + " False");
  bree->GetTrueDamage(bag, bree->fieldStat.hp);
  harness->Step();
  harness->Step();
  EXPECT_FALSE(cat->isAlive);
  // Counted over all units: the cat reports its summoner's death once, although two frames have
  // passed.
  EXPECT_EQ(CountLines("SummonerDead"), 1u);
}

TEST_F(SummonLife, TheTurretTakesTargetsInItsRangeAndShootsAShareOfKotlinsMagic) {
  auto* kotlin = SpawnSample<KotlinBehaviour>("Kotlin", true, -8, 0, {.active = 5});
  ASSERT_NE(kotlin, nullptr);
  kotlin->OnAnimationSkill();
  KotlinTurretBehaviour* turret = MadeUnder<KotlinTurretBehaviour>(true).at(0);
  // The rule: trunc((a + b × AL) × Kotlin's MATK), a and b from the turret's template.
  EXPECT_EQ(turret->activeConstBase, 0.3f);
  EXPECT_EQ(turret->activeConstPerLevel, 0.03f);
  // At active level 5 the share is 0.3 + 0.03 × 5 = 0.45; 210 magic attack would give 94 (94.5
  // truncated).
  EXPECT_EQ(turret->activeConst,
            MaidKit::Amount(MaidKit::Constant(0.3f, 0.03f, 5), kotlin->fieldStat.magicAttackPower));
  EXPECT_GT(turret->activeConst, 0);
  const float range = turret->fieldStat.attackRange;
  const engine::Vector3 at = turret->transform()->position();
  TestFighter* out = Bag(at.x + range + 1, at.y);
  EXPECT_EQ(turret->FindTarget(), nullptr);
  TestFighter* in = Bag(at.x + range - 1, at.y);
  // Cloaking doesn't hide a unit from the turret; only the distance decides here.
  in->targetability = Vestrel::Common::Targetability::cloacked;
  EXPECT_EQ(turret->FindTarget(), in);
  // Proves that an enemy did stand outside the range when FindTarget returned null, so that check
  // didn't pass for want of enemies.
  EXPECT_NE(out, nullptr);
}

TEST_F(SummonLife, ADoubleKilledEarlyExplodesOnceOnTheEnemiesAroundIt) {
  auto* fortuna = SpawnSample<FortunaBehaviour>("Fortuna", true, -8, 0);
  ASSERT_NE(fortuna, nullptr);
  RunUltimate(fortuna);
  SummonedFortunaBehaviour* twin = MadeUnder<SummonedFortunaBehaviour>(true).at(0);
  const engine::Vector3 at = twin->transform()->position();
  // At 3 and 5 units the two bags lie on either side of the edge of the blast.
  TestFighter* near = Bag(at.x + 3, at.y);
  TestFighter* far = Bag(at.x + 5, at.y);
  harness->Step();
  const std::string mine = " By " + std::to_string(twin->InstanceID());
  const auto hitsBy = [&](TestFighter* bag) {
    size_t n = 0;
    for (const std::string& line : Lines(bag)) n += line.find(mine) != std::string::npos;
    return n;
  };
  // The twin may already have struck this bag during the step, so the explosion is measured as one
  // more hit, not as a total.
  const size_t nearBefore = hitsBy(near);
  twin->GetTrueDamage(near, twin->fieldStat.hp);
  EXPECT_FALSE(twin->isAlive);
  EXPECT_TRUE(twin->alreadyExploded);
  EXPECT_EQ(hitsBy(near), nearBefore + 1);
  EXPECT_EQ(hitsBy(far), 0u);
  // Its summoner's death afterwards does not make it explode again.
  fortuna->GetTrueDamage(near, fortuna->fieldStat.hp);
  // One frame more than the other tests grant summons to react to their summoner's death.
  harness->StepFrames(3);
  EXPECT_EQ(hitsBy(near), nearBefore + 1);
}

TEST_F(SummonLife, SyrinxHealsHerLivingDollAndMakesANewOneOnlyAfterItsDeath) {
  auto* syrinx = SpawnSample<SyrinxBehaviour>("Syrinx", true, -8, 0, {.active = 4});
  ASSERT_NE(syrinx, nullptr);
  syrinx->OnAnimationSkill();
  SyrinxDollBehaviour* doll = syrinx->doll.Get();
  ASSERT_NE(doll, nullptr);
  EXPECT_EQ(syrinx->replicaCount, 1);
  // The doll holds the bare share, 0.3 + 0.03 × 4 = 0.42, whereas the turret stores the finished
  // amount.
  EXPECT_EQ(doll->activeConst, MaidKit::Constant(0.3f, 0.03f, 4));
  TestFighter* bag = Bag(20, 9);
  doll->GetTrueDamage(bag, doll->fieldStat.hp / 2);
  // With the doll alive, the same skill fills her hp up to runtimeStat.hp and makes no second one.
  syrinx->OnAnimationSkill();
  EXPECT_EQ(doll->fieldStat.hp, doll->runtimeStat.hp);
  EXPECT_EQ(MadeUnder<SyrinxDollBehaviour>(true).size(), 1u);
  doll->GetTrueDamage(bag, doll->fieldStat.hp);
  EXPECT_EQ(syrinx->replicaCount, 0);
  syrinx->OnAnimationSkill();
  // Two, because the dead doll is still listed; replicaCount counts only the living one.
  EXPECT_EQ(MadeUnder<SyrinxDollBehaviour>(true).size(), 2u);
  EXPECT_NE(syrinx->doll.Get(), doll);
  EXPECT_EQ(syrinx->replicaCount, 1);
}

TEST_F(SummonLife, BreeHelpsTheLowestShareOfHPTiesToTheEarlier) {
  auto* bree = SpawnSample<BreeBehaviour>("Bree", true, -8, 0);
  auto* other = SpawnSample<SyrinxBehaviour>("Syrinx", true, -8, 3);
  ASSERT_TRUE(bree && other);
  EXPECT_EQ(bree->Weakest(), bree);  // all full: the first of the side
  other->fieldStat.hp = other->runtimeStat.hp / 2;
  EXPECT_EQ(bree->Weakest(), other);
  // Both now stand at half. Shares are compared, not amounts: 500 of 1000 ties with 300 of 600,
  // and the tie goes to Bree, who was spawned first.
  bree->fieldStat.hp = bree->runtimeStat.hp / 2;
  EXPECT_EQ(bree->Weakest(), bree);
}

TEST_F(SummonLife, NerosDashStrikesNothingOnATargetThatDiedAndStillCloaks) {
  auto* nero = SpawnSample<NeroBehaviour>("Nero", true, -8, 0);
  ASSERT_NE(nero, nullptr);
  TestFighter* bag = Bag(4, 0);
  nero->target = bag;
  bag->GetTrueDamage(nero, bag->fieldStat.hp);
  ASSERT_FALSE(bag->isAlive);
  // Taken after the death, so the bag's own dying lines are part of the baseline and any further
  // line would come from the dash.
  const size_t before = Lines(bag).size();
  // Normal fighting is halted first, so what happens in the next 30 frames stems from the dash
  // routine.
  nero->StopFight();
  nero->StartRoutine(nero->NyanNyanJump());
  harness->StepFrames(30);
  EXPECT_EQ(Lines(bag).size(), before);
  EXPECT_EQ(nero->targetability, Vestrel::Common::Targetability::cloacked);
  // The cloak began somewhere within those 30 frames, so a full CLOAKING_SECONDS from here reaches
  // past its end.
  harness->RunFor(NeroBehaviour::CLOAKING_SECONDS);
  EXPECT_EQ(nero->targetability, Vestrel::Common::Targetability::normal);
}

}  // namespace
