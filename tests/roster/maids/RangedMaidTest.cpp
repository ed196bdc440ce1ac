// The ranged and missile maids: their numbers in one table, then the passives and skills whose
// rules show only in a running battle (the manual clock of the test engine).

#include <cmath>
#include <functional>
#include <map>

#include "battle/framework/ComingOut.h"
#include "battle/framework/MPbarBehaviour.h"
#include "battle/framework/Party.h"
#include "battle/framework/RefereeBehaviour.h"
#include "battle/framework/RicochetMissileBehaviour.h"
#include "engine/core/Time.h"
#include "roster/maids/AcrobatBehaviour.h"
#include "roster/maids/FlambergeBehaviour.h"
#include "roster/maids/MaetelBehaviour.h"
#include "roster/maids/MeiBehaviour.h"
#include "roster/maids/PaniniBehaviour.h"
#include "roster/maids/RangedKit.h"
#include "roster/maids/RazuvuBehaviour.h"
#include "roster/maids/UndineBehaviour.h"
#include "tests/roster/maids/RosterWorld.h"

namespace {

using Vestrel::Common::Targetability;

// Checks the ranged maids' skills, passives and ultimates, first as bare formulas in a table and
// then in battles stepped by hand. The usual path is to spawn a maid, silence her with Quiet,
// place Bag targets, call a skill event or press the ultimate, run the clock and read the damage
// back from the log. The log grows throughout a test, so repeated actions are measured against an
// earlier count. Where chance decides, a test uses extreme dexterity or agility or scripted rolls,
// or accepts both plain and doubled damage.
class RangedMaids : public RosterWorld {
 protected:
  // A foe that never moves or strikes, with HP that lasts, no dodge and no defence.
  TestFighter* Bag(float x, float y, bool mySide = false) {
    TestFighter* bag = SpawnNurse(x, y, mySide);
    if (!bag) return nullptr;
    bag->runtimeStat.hp = bag->fieldStat.hp = 100000000;
    bag->fieldStat.attackPower = bag->fieldStat.magicAttackPower = 0;
    // Zero agility and zero defence let a test compare logged damage directly with the amount the
    // maid dealt. Tests about dodging, defence or agility set these again after the call.
    bag->fieldStat.agility = 0;
    bag->fieldStat.defense = bag->fieldStat.magicDefense = 0;
    bag->character->speed = 0;
    bag->StopFight();
    return bag;
  }
  // The "Hit" lines a unit received from `by`.
  size_t HitsBy(UnitBehaviour* unit, UnitBehaviour* by) {
    // The words around the id are part of the search, so the damage number in the same line is not
    // taken for the attacker.
    const std::string mine = " By " + std::to_string(by->InstanceID());
    size_t count = 0;
    for (const std::string& line : LinesOf(unit->InstanceID()))
      if (line.rfind("Hit ", 0) == 0 && line.find(mine) != std::string::npos) ++count;
    return count;
  }
  // The damage of each "Hit" line a unit received.
  std::vector<BattleNumber> Damages(UnitBehaviour* unit) {
    std::vector<BattleNumber> found;
    // The text after "Hit " starts with the damage, and stoll stops at the first character that is
    // not a digit: "Hit 700 By 12 False" gives 700.
    for (const std::string& line : LinesOf(unit->InstanceID()))
      if (line.rfind("Hit ", 0) == 0) found.push_back(std::stoll(line.substr(4)));
    return found;
  }
  // Passes null through, so it can wrap a spawn directly and leave the null check to the caller's
  // assertion. The template keeps the maid's own type.
  template <typename T>
  T* Quiet(T* maid) {
    if (maid) maid->StopFight();
    return maid;
  }
};

// ---- numbers

TEST_F(RangedMaids, SkillNumbersFollowTheirLevels) {
  struct Row {
    const char* what;
    double got;
    double expected;
  };
  // The constant is 0.06 of the damage per unit of distance, so 5 units take away 30 % and 16.7
  // units slightly more than everything, which ends at 0 and not below.
  const float panini = MaidKit::Constant(0.0f, 0.006f, 10);
  // The Panini row of 333 shows the rounding: the cut of 99.9 is truncated to 99 and then
  // subtracted, giving 234, whereas truncating the remaining 70 % would give 233. Preiya's third
  // argument is the extra multiple at distance 0, falling evenly to nothing at her range: 1 + 1 ×
  // (1 - 3/6) = 1.5.
  const Row rows[] = {
      {"Panini PL 10 at 5 units keeps 70 %", double(PaniniBehaviour::Weakened(1000, 5, panini)),
       700},
      {"Panini PL 10 magic at 5 units", double(PaniniBehaviour::Weakened(333, 5, panini)), 234},
      {"Panini PL 10 from 16.7 units deals nothing",
       double(PaniniBehaviour::Weakened(1000, 16.7f, panini)), 0},
      {"Panini PL 0 keeps everything", double(PaniniBehaviour::Weakened(1000, 30, 0)), 1000},
      {"Maetel x1 at PL 9", MaetelBehaviour::WholeConstant(1, 0.1f, 9), 1},
      {"Maetel x1 at PL 5", MaetelBehaviour::WholeConstant(1, 0.1f, 5), 1},
      {"Maetel x2 at PL 10", MaetelBehaviour::WholeConstant(1, 0.1f, 10), 2},
      {"Preiya x1.5 at half range, PL 0", PreiyaBehaviour::Closeness(3, 6, 1), 1.5},
      {"Preiya x1 at the edge of her range", PreiyaBehaviour::Closeness(6, 6, 3), 1},
      {"Preiya x1 beyond her range", PreiyaBehaviour::Closeness(9, 6, 3), 1},
      {"Preiya x4 point-blank at PL 10", PreiyaBehaviour::Closeness(0, 6, 3), 4},
      {"Acrobat's cloak cooldown at PL 10", AcrobatBehaviour::CamouflageCooldown(10), 4},
      {"Acrobat's cloak cooldown at PL 0", AcrobatBehaviour::CamouflageCooldown(0), 8},
      {"Razuvu's cut of 1000 at PL 1",
       double(RangedKit::AgilityCut(RazuvuBehaviour::PassiveConstant(1), 1000)), 330},
  };
  // Compared in single precision, since float results widened to double would differ from the
  // decimal values in their last digits.
  for (const Row& row : rows) EXPECT_FLOAT_EQ(row.got, row.expected) << row.what;
}

TEST_F(RangedMaids, SeiaShootsHarderWithEveryEnemyOnTheField) {
  auto* seia = Quiet(SpawnSample<SeiaBehaviour>("Seia", true, -6, 0, {.passive = 0}));
  ASSERT_NE(seia, nullptr);
  seia->fieldStat.attackPower = 1000;
  Bag(6, 0);
  EXPECT_EQ(seia->Mysophobia(), 1040);  // one enemy: × 1.04
  // Starts at 1 because one enemy already stands there; nine more make ten. The bonus is 4 % per
  // enemy, added and not compounded, so ten give 1.4.
  for (int i = 1; i < 10; ++i) Bag(6, float(i) * 0.5f);
  EXPECT_EQ(seia->Mysophobia(), 1400);  // ten: × 1.4
}

TEST_F(RangedMaids, LibersUltimateAddsTheVictimsOwnMagicPower) {
  auto* liber = Quiet(SpawnSample<LiberBehaviour>("Liber", true, -6, 0, {.ultimate = 2}));
  ASSERT_NE(liber, nullptr);
  TestFighter* plain = Bag(5, 0);
  TestFighter* caster = Bag(5, 3);
  caster->fieldStat.magicAttackPower = 1000;
  // Ultimate level 2 gives 0.5 + 0.05 × 2 = 0.6 of Liber's own magic power. The plain bag has no
  // magic power and loses just this share, which separates it from the part that depends on the
  // victim.
  const BattleNumber share =
      MaidKit::Amount(MaidKit::Constant(0.5f, 0.05f, 2), liber->fieldStat.magicAttackPower);
  const BattleNumber plainHP = plain->fieldStat.hp;
  const BattleNumber casterHP = caster->fieldStat.hp;
  PressUltimate(liber);
  harness->RunUntil([&] { return CountLines("Ultimate") > 0; }, 600);
  EXPECT_EQ(plainHP - plain->fieldStat.hp, share);
  EXPECT_EQ(casterHP - caster->fieldStat.hp, 1000 + share);
}

// ---- Panini

TEST_F(RangedMaids, PaniniWeakensPlainHitsByTheAttackersDistance) {
  auto* panini = Quiet(SpawnSample<PaniniBehaviour>("Panini", true, 0, 0, {.passive = 10}));
  ASSERT_NE(panini, nullptr);
  panini->fieldStat.agility = 0;
  panini->fieldStat.defense = panini->fieldStat.magicDefense = 0;
  panini->runtimeStat.hp = panini->fieldStat.hp = 1000000;
  TestFighter* near = Bag(5, 0);
  TestFighter* far = Bag(17, 0);
  ASSERT_TRUE(near && far);
  // Very high dexterity against Panini's agility of 0 makes the hits land, as the assertions on
  // Attacked require.
  near->fieldStat.dexterity = far->fieldStat.dexterity = 100000;
  ASSERT_TRUE(panini->Attacked(1000, 0, near, false));
  ASSERT_TRUE(panini->Attacked(0, 500, near, false));
  ASSERT_TRUE(panini->Attacked(1000, 1000, far, false));
  // At 5 units 30 % is cut from the physical 1000 and equally from the magic 500. At 17 units the
  // cut passes 100 %, yet the hit still lands and is logged with a damage of 0.
  EXPECT_EQ(Damages(panini), (std::vector<BattleNumber>{700, 350, 0}));
}

TEST_F(RangedMaids, EachUmbrellaLastsByItsOwnPaniniAndTheTemplateStaysAsLoaded) {
  engine::GameObject* original = SampleTemplate("PaniniUmbrella");
  ASSERT_NE(original, nullptr);
  // Read before any umbrella is made, to show later that setting a duration on a spawned umbrella
  // does not write into the shared template.
  const float loaded = original->GetComponent<MDBehaviour>()->duration;
  auto* low = Quiet(SpawnSample<PaniniBehaviour>("Panini", true, -6, 2, {.passive = 0}));
  auto* high = Quiet(SpawnSample<PaniniBehaviour>("Panini", true, -6, -2, {.passive = 10}));
  ASSERT_TRUE(low && high);
  std::vector<MDBehaviour*> made;
  for (PaniniBehaviour* panini : {low, high}) {
    PressUltimate(panini);
    // Waits until the shared ultimate flag is cleared before the next maid presses hers.
    harness->RunUntil([&] { return !MaidButtonBehaviour::someoneIsUsingUltimate; }, 600);
    // The search returns all umbrellas on the field. Only those not yet collected are added, so
    // made[0] belongs to the maid at level 0 and made[1] to the one at level 10.
    for (MDBehaviour* md : engine::FindObjectsOfType<MDBehaviour>())
      if (std::find(made.begin(), made.end(), md) == made.end()) made.push_back(md);
  }
  ASSERT_EQ(made.size(), 2u);
  EXPECT_FLOAT_EQ(made[0]->duration, 3.0f);
  EXPECT_FLOAT_EQ(made[1]->duration, 6.0f);
  EXPECT_FLOAT_EQ(original->GetComponent<MDBehaviour>()->duration, loaded);
  harness->RunFor(3.5f);  // the PL 0 umbrella is gone, the PL 10 one stays
  EXPECT_EQ(engine::FindObjectsOfType<MDBehaviour>().size(), 1u);
  // Brings the time to 6.5 s after the second umbrella was collected, past its 6 s.
  harness->RunFor(3);
  EXPECT_TRUE(engine::FindObjectsOfType<MDBehaviour>().empty());
}

TEST_F(RangedMaids, AnUmbrellaEndsTheOtherSidesArcMissileWithoutDamageAndSparesItsOwn) {
  auto* panini = Quiet(SpawnSample<PaniniBehaviour>("Panini", true, 0, 0, {.passive = 10}));
  ASSERT_NE(panini, nullptr);
  PressUltimate(panini);
  harness->RunUntil([&] { return !MaidButtonBehaviour::someoneIsUsingUltimate; }, 600);
  ASSERT_EQ(engine::FindObjectsOfType<MDBehaviour>().size(), 1u);
  // An enemy archer and a friendly one shoot across the umbrella at each other's side.
  auto* foe = Quiet(SpawnSample<SeiaBehaviour>("Seia", false, 5, 0));
  auto* friendShooter = Quiet(SpawnSample<SeiaBehaviour>("Seia", true, -5, 1));
  TestFighter* mine = Bag(-4, -1, true);
  TestFighter* theirs = Bag(4, 1);
  ASSERT_TRUE(foe && friendShooter && mine && theirs);
  // With dexterity this high a missile that arrives also hits, so a count of 0 means that the
  // missile was ended and not dodged.
  foe->fieldStat.dexterity = friendShooter->fieldStat.dexterity = 100000;
  foe->target = mine;
  friendShooter->target = theirs;
  foe->Shoot();
  friendShooter->Shoot();
  harness->RunFor(2);
  EXPECT_EQ(HitsBy(mine, foe), 0u);              // ended over the umbrella: no damage
  // This also serves as the control for the check above: it shows that two seconds are enough for
  // a missile to cross the field and strike.
  EXPECT_EQ(HitsBy(theirs, friendShooter), 1u);  // its own side's passes
}

TEST_F(RangedMaids, TheRefereesMDPlacesAnEndlessUmbrellaForTheEnemySide) {
  // The effect must be registered before the referee is asked for it by name.
  RegisterUmbrellaMapEffect();
  engine::GameObject* holder = engine::GameObject::Create("Referee");
  holder->transform()->SetParent(enemyUnits->transform());
  auto* referee = holder->AddComponent<RefereeBehaviour>();
  referee->Effect("MD");
  std::vector<MDBehaviour*> placed = engine::FindObjectsOfType<MDBehaviour>();
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0]->caster.Get(), referee);
  EXPECT_EQ(placed[0]->transform()->position(), (engine::Vector3{0, 12, 0}));
  EXPECT_GT(placed[0]->duration, 1000.0f);
  // A player's missile within its reach is ended.
  auto* seia = Quiet(SpawnSample<SeiaBehaviour>("Seia", true, -4, 12));
  // Shooter and foe both stand at height 12, on either side of the umbrella at x = 0, so the shot
  // has to cross it.
  TestFighter* foe = Bag(4, 12);
  ASSERT_TRUE(seia && foe);
  seia->target = foe;
  seia->Shoot();
  harness->RunFor(2);
  EXPECT_EQ(HitsBy(foe, seia), 0u);
}

// ---- Acrobat

TEST_F(RangedMaids, AcrobatCloaksOnLandedHitsOncePerCooldownFromTheCloaksStart) {
  auto* acrobat = Quiet(SpawnSample<AcrobatBehaviour>("Acrobat", true, -4, 0, {.passive = 10}));
  ASSERT_NE(acrobat, nullptr);
  acrobat->runtimeStat.hp = acrobat->fieldStat.hp = 100000000;
  TestFighter* foe = Bag(4, 0);
  ASSERT_NE(foe, nullptr);
  // A dodged hit does nothing.
  acrobat->fieldStat.agility = 1000000;
  foe->fieldStat.dexterity = 0;
  engine::Random::SetSource(std::make_unique<ScriptedRandom>(std::vector<float>{0.99f}));
  ASSERT_FALSE(acrobat->Attacked(10, 0, foe, false));
  EXPECT_EQ(acrobat->targetability, Targetability::normal);
  EXPECT_TRUE(acrobat->camouflageReady);
  // True damage every second: cloaked at 0, 4 and 8 s, each time for 2 s.
  std::vector<int> cloakedAt;
  // The huge agility from the dodge check is still set, but true damage lands regardless. Level 10
  // has a cooldown of 4 s counted from the cloak's start, giving 0, 4 and 8. Counted from its end
  // after 2 s, the second cloak would come only at 6.
  for (int second = 0; second < 11; ++second) {
    // Noted before the damage, so that only the hit which starts a cloak is recorded, not those
    // that arrive while one is running.
    const bool wasCloaked = acrobat->targetability == Targetability::cloacked;
    acrobat->GetTrueDamage(foe, 1);
    if (!wasCloaked && acrobat->targetability == Targetability::cloacked)
      cloakedAt.push_back(second);
    // Sampling in the middle of each second keeps the check away from the moments at which a cloak
    // starts or ends.
    harness->RunFor(0.5f);
    EXPECT_EQ(acrobat->targetability == Targetability::cloacked, second % 4 < 2) << second;
    harness->RunFor(0.5f);
  }
  EXPECT_EQ(cloakedAt, (std::vector<int>{0, 4, 8}));
}

TEST_F(RangedMaids, ABoomerangHitsOnTheWayOutAndBackAndReturnsToWhereSheStoodAtTheTurn) {
  auto* acrobat = Quiet(SpawnSample<AcrobatBehaviour>("Acrobat", true, -4, 0));
  ASSERT_NE(acrobat, nullptr);
  TestFighter* onPath = Bag(0, 0.9f);  // on the line of the missile offset
  ASSERT_NE(onPath, nullptr);
  engine::GameObject* thrown = acrobat->comingOut->SkillMissile();
  auto* boomerang = thrown->GetComponent<BoomerangBehaviour>();
  ASSERT_NE(boomerang, nullptr);
  const engine::Vector3 start = thrown->transform()->position();
  acrobat->StartRoutine(boomerang->FireBoomerang(acrobat, {1, 0}, 500, 0));
  harness->RunUntil([&] { return boomerang->returning(); }, 600);
  EXPECT_EQ(HitsBy(onPath, acrobat), 1u);
  // It turned at its reach (and has made its first step back since).
  const float back = std::sqrt(boomerang->maxDistanceSquare) - boomerang->speed / 30.0f;
  EXPECT_GE((thrown->transform()->position() - start).sqrMagnitude(), back * back);
  // She steps away: the boomerang still flies to where she stood when it turned.
  const engine::Vector3 stood = acrobat->transform()->position();
  // Moved only after the turn. Her new place is 6 units from the old one, far outside the
  // tolerance below, so a boomerang that followed her would fail the test.
  acrobat->transform()->SetPosition({-4, -6, 0});
  engine::Vector3 last = thrown->transform()->position();
  harness->RunUntil(
      [&] {
        // The position is recorded only while the missile is active, so `last` keeps the last
        // place it was seen in flight, whatever happens to the object once it ends.
        if (thrown->activeSelf()) last = thrown->transform()->position();
        return !thrown->activeSelf();
      },
      600);
  EXPECT_EQ(HitsBy(onPath, acrobat), 2u);
  // The limit is a squared distance: 1.5 allows about 1.2 units between the last seen position and
  // the spot where she stood.
  EXPECT_LE((last - stood).sqrMagnitude(), 1.5f);
  for (BattleNumber damage : Damages(onPath)) EXPECT_TRUE(damage == 500 || damage == 1000);
}

TEST_F(RangedMaids, TheWheelCutsOnAfterAcrobatsDeathAndLetsItsOwnSidesMissilesThrough) {
  auto* acrobat = Quiet(SpawnSample<AcrobatBehaviour>("Acrobat", true, -4, 0, {.ultimate = 0}));
  ASSERT_NE(acrobat, nullptr);
  PressUltimate(acrobat);
  harness->RunUntil([&] { return !MaidButtonBehaviour::someoneIsUsingUltimate; }, 600);
  std::vector<AcrobatUltimateRotation*> wheels;
  // The search can also return wheels that are not in use, so only those active in the scene
  // count.
  for (AcrobatUltimateRotation* wheel : engine::FindObjectsOfType<AcrobatUltimateRotation>())
    if (wheel->gameObject()->activeInHierarchy()) wheels.push_back(wheel);
  ASSERT_EQ(wheels.size(), 1u);
  const engine::Vector3 centre = wheels[0]->transform()->position();
  // A second unit keeps her side from being empty once she falls.
  Bag(-12, 0, true);  // her side fights on
  // She falls at once.
  acrobat->ReduceHP(acrobat->fieldStat.hp);
  acrobat->CheckDeath();
  harness->RunFor(1);
  ASSERT_FALSE(acrobat->gameObject()->activeSelf());
  // A foe on the blades' circle a quarter turn ahead is cut by each blade in turn.
  TestFighter* foe = Bag(centre.x, centre.y + 2.5f);
  ASSERT_NE(foe, nullptr);
  // Together with the second above this comes to about 4.5 s of the blades' 5 s, so cuts are
  // counted while they still turn; the further second below passes the end.
  harness->RunFor(3.5f);
  EXPECT_GE(HitsBy(foe, acrobat), 1u);
  const BattleNumber cut = MaidKit::Amount(0.5f, acrobat->fieldStat.attackPower);
  for (BattleNumber damage : Damages(foe)) EXPECT_TRUE(damage == cut || damage == 2 * cut);
  // At 5 s the blades end.
  harness->RunFor(1);
  for (const auto& blade : wheels[0]->acrobatUltimateMissileBehaviours)
    EXPECT_FALSE(blade->IsShown());
}

TEST_F(RangedMaids, ABladeEndsOnlyTheOppositeSidesMissiles) {
  auto* acrobat = Quiet(SpawnSample<AcrobatBehaviour>("Acrobat", true, -4, 0));
  auto* friendShooter = Quiet(SpawnSample<SeiaBehaviour>("Seia", true, -10, 0));
  auto* foeShooter = Quiet(SpawnSample<SeiaBehaviour>("Seia", false, 10, 0));
  ASSERT_TRUE(acrobat && friendShooter && foeShooter);
  engine::GameObject* wheel = acrobat->comingOut->UltimateMissile();
  auto* rotation = wheel->GetComponent<AcrobatUltimateRotation>();
  ASSERT_NE(rotation, nullptr);
  ASSERT_EQ(rotation->acrobatUltimateMissileBehaviours.size(), 2u);
  AcrobatUltimateMissileBehaviour* blade = rotation->acrobatUltimateMissileBehaviours[0].Get();
  // The blade learns its owner, and with her its side, here, so this has to come before it is
  // given anything to collide with.
  blade->Initialize(acrobat, 1, 0);
  // Takes a missile from the shooter's pool without firing it, which is why the sides are written
  // into the missiles by hand below.
  auto shot = [](SeiaBehaviour* from) {
    return from->comingOut->NormalMissile()->GetComponent<MissileBehaviour>();
  };
  MissileBehaviour* own = shot(friendShooter);
  MissileBehaviour* other = shot(foeShooter);
  own->faction = true;
  other->faction = false;
  // The trigger handler is called directly, so the outcome does not depend on the physics step or
  // on where the missiles are.
  blade->OnTriggerEnter2D(own->GetComponent<engine::Collider2D>());
  blade->OnTriggerEnter2D(other->GetComponent<engine::Collider2D>());
  EXPECT_TRUE(own->IsShown());
  // The step gives the ended missile a frame in which to disappear. Its own side's missile is
  // checked before that and must still be shown.
  harness->Step();
  EXPECT_FALSE(other->IsShown());
}

// ---- Razuvu

TEST_F(RangedMaids, RazuvuJudgesHerHitAgainstLoweredAgilityAndGivesItBack) {
  auto* razuvu = Quiet(SpawnSample<RazuvuBehaviour>("Razuvu", true, -4, 0, {.passive = 1}));
  ASSERT_NE(razuvu, nullptr);
  TestFighter* foe = Bag(2, 0);
  foe->fieldStat.agility = 1000;
  foe->fieldStat.defense = 40;
  std::vector<BattleNumber> judged;
  // The handler runs while the hit is being handled, so it sees the agility that the hit was
  // judged by: 1000 less a cut of 330 is 670. The checks after GiveDamage then show that the cut
  // is undone and that defence was not touched.
  foe->Hit.Add([&] { judged.push_back(foe->fieldStat.agility); });
  razuvu->target = foe;
  razuvu->fieldStat.dexterity = 100000;
  razuvu->GiveDamage(100, 0);
  EXPECT_EQ(judged, (std::vector<BattleNumber>{670}));
  EXPECT_EQ(foe->fieldStat.agility, 1000);
  EXPECT_EQ(foe->fieldStat.defense, 40);
  // She sees cloaked units.
  foe->targetability = Targetability::cloacked;
  EXPECT_EQ(razuvu->FindTarget(), foe);
}

TEST_F(RangedMaids, RazuvusUltimateFiresSeventeenBulletsToHerClipsAndEndsAtTheLastEvent) {
  auto* razuvu = Quiet(SpawnSample<RazuvuBehaviour>("Razuvu", true, -6, 0));
  ASSERT_NE(razuvu, nullptr);
  razuvu->fieldStat.dexterity = 100000;
  TestFighter* foe = Bag(4, 0.9f);
  ASSERT_NE(foe, nullptr);
  razuvu->target = foe;
  // Set to 1 first, so that the zero read after the press can only come from the ultimate.
  engine::Time::SetTimeScale(1);
  PressUltimate(razuvu);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  std::vector<int32_t> clips;
  std::vector<float> scales;
  size_t ultimateAt = 0;
  int32_t seen = -1;
  int shots = 0;
  // Six seconds at 60 frames bound the wait. A bullet is noticed when either the clip place or the
  // bullet index has changed since the last record, so a clip played twice in a row would still be
  // counted.
  for (int frame = 0; frame < 60 * 6 && CountLines("Ultimate") == 0; ++frame) {
    harness->Step();
    if (razuvu->lastClipPlace != seen || razuvu->ultimateIndex != shots) {
      clips.push_back(razuvu->lastClipPlace);
      scales.push_back(engine::Time::timeScale());
      seen = razuvu->lastClipPlace;
      shots = razuvu->ultimateIndex;
    }
    // Read after this frame's bullet has been recorded, so an ultimate line raised in the same
    // frame as the last bullet gives 17 and not 16.
    if (CountLines("Ultimate") > 0) ultimateAt = clips.size();
  }
  EXPECT_EQ(clips, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 8, 0}));
  EXPECT_EQ(ultimateAt, 17u);       // the line comes with the 17th bullet
  EXPECT_EQ(scales.front(), 1.0f);  // time runs again from the first bullet on
  harness->RunFor(2);
  EXPECT_EQ(HitsBy(foe, razuvu), 17u);
  EXPECT_EQ(razuvu->state == Vestrel::Common::EState::ultimate, false);
}

// ---- Machina

TEST_F(RangedMaids, MachinasTenMissilesDrawTheirTargetsOneByOne) {
  auto* machina = Quiet(SpawnSample<MachinaBehaviour>("Machina", true, -6, 0));
  ASSERT_NE(machina, nullptr);
  std::vector<TestFighter*> foes;
  for (int i = 0; i < 5; ++i) foes.push_back(Bag(4, float(i) * 1.5f - 2));
  // Picks 0, 1, 2, 3, 4, 0, 1, 2, 3, 4 among the five.
  std::vector<float> draws;
  // Each draw lies in the middle of its fifth of the range, 0.1, 0.3, 0.5, 0.7 and 0.9, so
  // rounding cannot move a pick to a neighbour: 0.3 × 5 = 1.5 picks foe 1.
  for (int i = 0; i < 10; ++i) draws.push_back((float(i % 5) + 0.5f) / 5.0f);
  engine::Random::SetSource(std::make_unique<ScriptedRandom>(draws));
  machina->OnAnimationSkill();
  machina->StopFight();
  harness->RunFor(3);
  for (TestFighter* foe : foes) EXPECT_EQ(HitsBy(foe, machina), 2u);
  // The heights alternate and grow; the second skill reuses them.
  std::vector<float> heights;
  for (const auto& missile : machina->skillMissiles)
    heights.push_back(missile->GetComponent<MissileBehaviour>()->height1);
  // With h as the base height the pool reads h, -2h, 3h, -4h and so on up to -10h.
  const float h = machina->baseHeight;
  for (size_t i = 0; i < heights.size(); ++i)
    EXPECT_FLOAT_EQ(heights[i], (i % 2 ? -1.0f : 1.0f) * h * float(i + 1)) << i;
  // Her target is the farthest enemy, cloaked or not.
  foes[4]->targetability = Targetability::cloacked;
  // This foe stands at a squared distance of 10² + 4² = 116, against 106.25 for the next farthest.
  EXPECT_EQ(machina->FindTarget(), foes[4]);
}

// ---- bouncing shots

TEST_F(RangedMaids, BouncingShotsShareTheirStrikesAmongTheUnitsInRangeInListOrder) {
  struct Case {
    const char* what;
    int inRange;
    std::vector<size_t> hits;
  };
  // Ten strikes go round the units in range: with three, strikes 1, 4, 7 and 10 fall to the first.
  // A single unit is struck once instead of taking all ten.
  const Case cases[] = {
      {"one unit is hit once", 1, {1}},
      {"three units share ten strikes 4-3-3", 3, {4, 3, 3}},
      {"no unit in range: nothing, the skill still ends", 0, {}},
  };
  float y = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    y += 30;  // each case out of the others' range
    auto* yirga = Quiet(SpawnSample<YirgacheffeBehaviour>("Yirgacheffe", true, -3, y));
    ASSERT_NE(yirga, nullptr);
    std::vector<TestFighter*> foes;
    for (int i = 0; i < c.inRange; ++i) foes.push_back(Bag(1, y + float(i) - 1));
    TestFighter* beyond = Bag(10, y);  // out of range
    // The log is shared by the cases, so the wait looks for one more ultimate line than before. It
    // must come even when nobody is in range.
    const size_t ultimates = CountLines("Ultimate");
    PressUltimate(yirga);
    harness->RunUntil([&] { return CountLines("Ultimate") > ultimates; }, 600);
    yirga->StopFight();
    harness->RunFor(6);
    for (size_t i = 0; i < foes.size(); ++i) EXPECT_EQ(HitsBy(foes[i], yirga), c.hits[i]) << i;
    EXPECT_EQ(HitsBy(beyond, yirga), 0u);
    // After six seconds the shots are back in the pool, including those that never found a unit to
    // strike.
    for (const auto& shot : yirga->comingOut->ultimateMissiles) EXPECT_FALSE(shot->activeSelf());
  }
}

TEST_F(RangedMaids, UndinesShotBouncesABABOverTwoUnitsAndTakesTheFirstFourOfSix) {
  auto* undine = Quiet(SpawnSample<UndineBehaviour>("Undine", true, -3, 0));
  ASSERT_NE(undine, nullptr);
  undine->character->splashRadius = 0;  // each bounce its own unit only
  TestFighter* a = Bag(1, 0);
  TestFighter* b = Bag(1, 2);
  std::vector<int32_t> order;
  // Each handler copies its own foe pointer but shares the list by reference, so the list shows
  // the order of hits across both units.
  for (TestFighter* foe : {a, b})
    foe->Hit.Add([&order, foe] { order.push_back(foe->InstanceID()); });
  undine->OnAnimationSkill();
  undine->StopFight();
  harness->RunFor(5);
  EXPECT_EQ(order, (std::vector<int32_t>{a->InstanceID(), b->InstanceID(), a->InstanceID(),
                                         b->InstanceID()}));
  std::vector<TestFighter*> more;
  for (int i = 0; i < 4; ++i) more.push_back(Bag(1, -1.0f - float(i)));
  // The handlers on the first two foes stay attached, so the list is emptied before the second
  // skill. Afterwards it should hold one hit for each of those two.
  order.clear();
  undine->OnAnimationSkill();
  undine->StopFight();
  harness->RunFor(5);
  // Six in range: the first four of the list once each, the 5th and 6th not at all.
  EXPECT_EQ(order.size(), 2u);
  // These four joined the list after the first two, and so fill places 3 to 6. Places 3 and 4
  // complete the four bounces.
  EXPECT_EQ(HitsBy(more[0], undine), 1u);
  EXPECT_EQ(HitsBy(more[1], undine), 1u);
  EXPECT_EQ(HitsBy(more[2], undine) + HitsBy(more[3], undine), 0u);
}

// ---- Mei

TEST_F(RangedMaids, MeisSkillSendsTheHawkOnlyWithALivingTarget) {
  auto* mei = Quiet(SpawnSample<MeiBehaviour>("Mei", true, -4, 0));
  ASSERT_NE(mei, nullptr);
  ASSERT_NE(mei->hawk.Get(), nullptr);
  HawkBehaviour* hawk = mei->hawk.Get();
  EXPECT_FALSE(hawk->meshRenderer->enabled());
  StageManager::BattleStart.Invoke();
  EXPECT_TRUE(hawk->meshRenderer->enabled());
  EXPECT_EQ(hawk->animator->currentStateName(), "Fly");
  const engine::Vector3 perch = hawk->transform()->position();
  const size_t skills = CountLines("Skill");
  mei->OnAnimationSkill();  // no target: nothing but the base step
  EXPECT_EQ(CountLines("Skill"), skills + 1);
  EXPECT_EQ(hawk->transform()->position(), perch);
  TestFighter* foe = Bag(3, 0);
  mei->target = foe;
  mei->OnAnimationSkill();
  EXPECT_EQ(hawk->transform()->position(), foe->transform()->position());
  EXPECT_EQ(hawk->animator->currentStateName(), "Attack");
  // The skill takes its amount from her attack power but passes it as the second, magic, argument.
  // The expected value must be built the same way.
  const BattleNumber plain =
      foe->CalculateDamage(0, MaidKit::Amount(1.1f, mei->fieldStat.attackPower), false);
  // No time is stepped after the event, so the damage has to be dealt at once. The size is
  // asserted because the next line reads the first entry.
  ASSERT_EQ(Damages(foe).size(), 1u);
  EXPECT_TRUE(Damages(foe)[0] == plain || Damages(foe)[0] == 2 * plain) << Damages(foe)[0];
}

// ---- bad content

TEST_F(RangedMaids, AMissingUltimateTemplateIsReportedAndTheUltimateStillEnds) {
  struct Case {
    const char* maid;
    // Returns a reference to the field in the loaded template itself, so the test can empty that
    // field and put the same value back.
    std::function<TemplateRef&(engine::GameObject&)> part;
  };
  const Case cases[] = {
      {"Panini",
       [](engine::GameObject& t) -> TemplateRef& {
         return t.GetComponent<PaniniBehaviour>()->umbrella;
       }},
      {"Mei",
       [](engine::GameObject& t) -> TemplateRef& {
         return t.GetComponent<MeiBehaviour>()->arrowRain;
       }},
      {"Machina",
       [](engine::GameObject& t) -> TemplateRef& {
         return t.GetComponent<MachinaBehaviour>()->portableDeconstructor;
       }},
      {"Undine",
       [](engine::GameObject& t) -> TemplateRef& {
         return t.GetComponent<UndineBehaviour>()->sprinkler;
       }},
  };
  float y = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maid);
    engine::GameObject* original = SampleTemplate(c.maid);
    ASSERT_NE(original, nullptr);
    TemplateRef& part = c.part(*original);
    const TemplateRef kept = part;
    part = nullptr;
    // The maid is spawned while the part is missing, so her copy lacks it. The template is
    // restored straight afterwards, before the assertion that could leave the test early.
    auto* maid = Quiet(SpawnSample<MaidBehaviour>(c.maid, true, -4, y += 10));
    part = kept;  // the loaded template as it was, for later tests
    ASSERT_NE(maid, nullptr);
    // Cleared after the spawn, so that only an error logged by the ultimate itself can satisfy the
    // check below.
    messages->Clear();
    const size_t ultimates = CountLines("Ultimate");
    PressUltimate(maid);
    harness->RunUntil([&] { return CountLines("Ultimate") > ultimates; }, 600);
    EXPECT_EQ(CountLines("Ultimate"), ultimates + 1);
    // An ultimate holds the game at time scale 0 while it starts, so a missing template must not
    // leave the battle frozen.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    bool reported = false;
    for (const engine::LogLine& line : messages->lines())
      reported = reported || (line.level == engine::LogLevel::Error &&
                              line.text.find("template") != std::string::npos);
    EXPECT_TRUE(reported);
    maid->StopFight();
  }
}

// ---- Flamberge and Maetel

TEST_F(RangedMaids, FlambergesCriticalMultipliesBothPartsBeforeTheDoubling) {
  auto* flamberge =
      Quiet(SpawnSample<FlambergeBehaviour>("Flamberge", true, -2, 0, {.passive = 10}));
  ASSERT_NE(flamberge, nullptr);
  flamberge->character->splashRadius = 0;
  TestFighter* foe = Bag(0, 0);
  foe->fieldStat.defense = 100;
  flamberge->target = foe;
  // The constant is 1.3 + 0.03 × 10, about 1.6. The expected parts go through Amount, because a
  // single-precision product just short of a whole number is truncated downwards.
  const float k = MaidKit::Constant(1.3f, 0.03f, 10);
  // Every roll 0.9: critical at a chance of 1 (dexterity 100000), not at about 1/1000 (0).
  engine::Random::SetSource(std::make_unique<ScriptedRandom>(std::vector<float>(100, 0.9f)));
  flamberge->fieldStat.dexterity = 100000;
  flamberge->GiveDamage(1000, 300);
  flamberge->fieldStat.dexterity = 0;
  flamberge->GiveDamage(1000, 300);
  EXPECT_EQ(Damages(foe),
            (std::vector<BattleNumber>{
                foe->CalculateDamage(MaidKit::Amount(k, 1000), MaidKit::Amount(k, 300), true),
                foe->CalculateDamage(1000, 300, false)}));
}

TEST_F(RangedMaids, MaetelsSkillSplashesFiveAroundTheTargetAndHerPassiveStrikesEveryFewSeconds) {
  auto* maetel = Quiet(SpawnSample<MaetelBehaviour>("Maetel", true, -4, 0, {.passive = 10}));
  ASSERT_NE(maetel, nullptr);
  const float radius = maetel->character->splashRadius;
  TestFighter* aimed = Bag(2, 0);
  TestFighter* near = Bag(2, 4);  // within 5 of the target
  TestFighter* far = Bag(2, -7);  // beyond
  maetel->target = aimed;
  maetel->OnAnimationSkill();
  maetel->StopFight();
  // The skill uses a wider radius for its own splash; her usual radius must be back once the event
  // returns, or her later attacks would splash too far.
  EXPECT_FLOAT_EQ(maetel->character->splashRadius, radius);
  EXPECT_EQ(HitsBy(aimed, maetel), 1u);
  EXPECT_EQ(HitsBy(near, maetel), 1u);
  EXPECT_EQ(HitsBy(far, maetel), 0u);
  // Over 15 s her passive strikes three to five times, 2 × MATK at PL 10, never critical.
  const size_t before = HitsBy(aimed, maetel) + HitsBy(near, maetel) + HitsBy(far, maetel);
  std::vector<BattleNumber> seen;
  for (TestFighter* foe : {aimed, near, far}) foe->fieldStat.magicDefense = 0;
  // Gaps of 5 s would give three strikes in 15 s and gaps of 3 s five, which are the limits below.
  // The extra 0.05 s lets a strike due right at 15 s land.
  harness->RunFor(15.05f);
  const size_t strikes =
      HitsBy(aimed, maetel) + HitsBy(near, maetel) + HitsBy(far, maetel) - before;
  EXPECT_GE(strikes, 3u);
  EXPECT_LE(strikes, 5u);
  const std::string expected = "Hit " + std::to_string(2 * maetel->fieldStat.magicAttackPower) +
                               " By " + std::to_string(maetel->InstanceID()) + " False";
  // Each line equal to the expected one adds 1. Having as many matches as strikes ties the passive
  // to one fixed amount, with False marking a hit that is not critical.
  size_t matching = 0;
  for (TestFighter* foe : {aimed, near, far})
    for (const std::string& line : LinesOf(foe->InstanceID())) matching += line == expected;
  EXPECT_EQ(matching, strikes);
}

TEST_F(RangedMaids, PreiyasGrenadeStunsEveryEnemyWithinFourOfTheTarget) {
  auto* preiya = Quiet(SpawnSample<PreiyaBehaviour>("Preiya", true, -4, 0, {.active = 5}));
  ASSERT_NE(preiya, nullptr);
  TestFighter* aimed = Bag(2, 0);
  TestFighter* near = Bag(2, 3.5f);
  TestFighter* far = Bag(2, -5);
  preiya->target = aimed;
  preiya->OnAnimationSkill();
  preiya->StopFight();
  // Leaves time for the grenade to land and the stun to begin.
  harness->RunFor(1.5f);
  EXPECT_TRUE(aimed->IsCrowdControlled());
  EXPECT_TRUE(near->IsCrowdControlled());
  EXPECT_FALSE(far->IsCrowdControlled());
  // The stun began somewhere within the last 1.5 s, so running its whole length of 2 + 0.2 × 5 = 3
  // s from here passes its end.
  harness->RunFor(MaidKit::Constant(2.0f, 0.2f, 5));  // 3 s
  EXPECT_FALSE(aimed->IsCrowdControlled());
}

}  // namespace
