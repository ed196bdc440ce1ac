// Projectiles on a fixed clock (60 frames a second): arcs and arrival, hits and splash, fires that
// share a projectile, stopped projectiles, and the kinds.

#include <gtest/gtest.h>

#include "battle/framework/AOEBehaviour.h"
#include "battle/framework/AOEMissileBehaviour.h"
#include "battle/framework/BuffMissileBehaviour.h"
#include "battle/framework/CCMissileBehaviour.h"
#include "battle/framework/MissileSelfDestructor.h"
#include "battle/framework/PenetrationMissileBehaviour.h"
#include "battle/framework/RicochetMissileBehaviour.h"
#include "battle/framework/TrueDamageMissileBehaviour.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/battle/framework/BattleTestWorld.h"
#include "tests/engine/render/TestSprites.h"

using namespace Vestrel;

namespace {

// Flies projectiles from a shooter at x = -4 towards a target at x = 4 and checks hp, the battle
// log and the shooter's count of reported hits. A test clones a fixture with Projectile, hands the
// routine that a fire method returns to StartRoutine on a unit, then steps the harness clock,
// which carries the flight on. SetUp stops the units' own routines and zeroes agility and defense,
// so a loss in hp equals the damage fired. Some tests interrupt the flight between steps by a win,
// an interception or a death, and the trigger handler of a piercer is also called by hand.
class Missiles : public BattleTestWorld {
 protected:
  void SetUp() override {
    BattleTestWorld::SetUp();
    shooter = SpawnUnit<TestFighter>("TestNurse", true, -4, 0);
    target = SpawnUnit<TestFighter>("TestNurse", false, 4, 0);
    ASSERT_TRUE(shooter && target);
    for (TestFighter* unit : {shooter, target}) {
      unit->StopAllRoutines();
      unit->fieldStat.agility = 0;  // every roll hits
      unit->fieldStat.defense = 0;
    }
    shooter->fieldStat.dexterity = 1;
  }
  // A projectile of the fixture `name` as a child of the shooter, shown.
  template <typename T = MissileBehaviour>
  T* Projectile(const std::string& name, UnitBehaviour* owner = nullptr) {
    // Without an owner the shooter is the parent, so local zero below puts the projectile at (-4,
    // 0). A test that needs another starting place passes the unit to start from.
    UnitBehaviour* parent = owner ? owner : shooter;
    engine::GameObject* go = engine::Instantiate(*Template(name), parent->transform());
    go->transform()->SetLocalPosition({0, 0, 0});
    return go->GetComponent<T>();
  }
  // Counts from the full hp in runtimeStat, so losses add up over a test: a hit of 10 followed by
  // one of 5 reads 15.
  BattleNumber Lost(UnitBehaviour* unit) { return unit->runtimeStat.hp - unit->fieldStat.hp; }
  TestFighter* shooter = nullptr;
  TestFighter* target = nullptr;
};

TEST_F(Missiles, AnArcArrivesAfterItsFlightTimeAndHitsTheTargetWhereverItWent) {
  MissileBehaviour* missile = Projectile("TestArc");  // speed 2: half a second
  shooter->StartRoutine(missile->Fire(shooter, target, 100, 0));
  // Moved after the fire and before arrival, which shows that the damage goes to the unit it was
  // fired at and not to whoever stands at the old place.
  target->transform()->SetPosition({4, 3, 0});  // moves away: still hit
  // 0.45 s is 27 frames, three short of the 30 that half a second takes; the 0.1 s further down
  // brings the total to 33 and so past the arrival.
  harness->RunFor(0.45f);
  EXPECT_EQ(Lost(target), 0);
  EXPECT_TRUE(missile->gameObject()->activeSelf());
  harness->RunFor(0.1f);
  EXPECT_EQ(Lost(target), 100);
  EXPECT_FALSE(missile->gameObject()->activeSelf());
  EXPECT_TRUE(missile->hitEffect->activeSelf());
  EXPECT_EQ(shooter->targetHits, 1);
}

TEST_F(Missiles, SpeedZeroFliesForOneSecondAndAnAimWithinReachArrivesUnmoved) {
  MissileBehaviour* slow = Projectile("TestSlowMissile");
  // The value is already corrected when the clone is handed back, before any fire. Flight time is
  // one second divided by speed: 1 gives 1 s, 2 gives 0.5 s, and a speed of 0 would have nothing
  // to divide by.
  EXPECT_EQ(slow->speed, 1);
  shooter->StartRoutine(slow->Fire(shooter, target, 10, 0));
  harness->RunFor(0.95f);
  EXPECT_EQ(Lost(target), 0);
  harness->RunFor(0.1f);
  EXPECT_EQ(Lost(target), 10);

  MissileBehaviour* close = Projectile("TestArc", target);  // at the target's feet
  // The aim lies 2 above the target's feet, so a height of 2.3 is 0.3 away and counts as arrived.
  close->transform()->SetLocalPosition({0, 2.3f, 0});       // within 0.5 of the aim
  UnitBehaviour* self = target;
  // The shot needs a shooter from the side opposing the target, although the projectile itself
  // hangs under the target.
  auto* ally = SpawnUnit<TestFighter>("TestNurse", true, 4, 0);
  ally->StopAllRoutines();
  (void)self;
  ally->StartRoutine(close->Fire(ally, target, 5, 0));
  // No frame is stepped after StartRoutine: the routine runs at once up to its first wait, and a
  // flight that has already arrived deals its damage there. 10 from the slow missile and 5 from
  // this one make 15.
  EXPECT_EQ(Lost(target), 15);  // in the step it was fired
  EXPECT_FLOAT_EQ(close->transform()->localPosition().y, 2.3f);
}

TEST_F(Missiles, ATargetKilledInFlightTakesNoHitButTheSplashStillComes) {
  auto* neighbour = SpawnUnit<TestFighter>("TestNurse", false, 4.5f, 0);
  neighbour->StopAllRoutines();
  neighbour->fieldStat.agility = 0;
  neighbour->fieldStat.defense = 0;
  MissileBehaviour* missile = Projectile("TestArc");
  // The last argument is the splash radius; the neighbour stands 0.5 from the target and can be
  // hurt by nothing but this splash.
  shooter->StartRoutine(missile->Fire(shooter, target, 30, 0, 1.5f));
  // Five frames of a flight of 30, so the target dies well before the projectile arrives.
  harness->StepFrames(5);
  target->GetTrueDamage(nullptr, 100000);
  // Drops the lines of the kill itself, so a line of the target found later could only come from
  // the projectile.
  log.clear();
  harness->RunFor(0.6f);
  physics->SyncTransforms();
  EXPECT_TRUE(missile->hitEffect->activeSelf());
  EXPECT_EQ(Lost(neighbour), 30);
  EXPECT_TRUE(LinesOf(target->InstanceID()).empty());
}

TEST_F(Missiles, ALoneTargetInsideItsSplashIsHitTwice) {
  // Colliders take over the positions of the spawned units here; the splash searches by collider
  // and could otherwise miss a unit that was just placed.
  physics->SyncTransforms();
  MissileBehaviour* missile = Projectile("TestArc");
  shooter->StartRoutine(missile->Fire(shooter, target, 20, 0, 1.5f));
  harness->RunFor(0.6f);
  const std::string hit = "Hit 20 By " + std::to_string(shooter->InstanceID()) + " False";
  // The direct hit and the splash each write their own line with the full 20, so a target inside
  // its own splash loses 40.
  EXPECT_EQ(LinesOf(target->InstanceID()), (std::vector<std::string>{hit, hit}));
  EXPECT_EQ(shooter->targetHits, 1);  // the splash hit is not reported
}

TEST_F(Missiles, NoMPFireNeverTellsTheShooterAndAlwaysEnds) {
  MissileBehaviour* missile = Projectile("TestArc");
  missile->speed = 7;
  // At 30 frames a second and double time each step is 1/15 s of game time, while the flight lasts
  // 1/7 s, about 2.14 steps. Arrival thus falls between two frames, and the flight has to end on
  // the first step past it, not on an exact match.
  harness->SetFrameDelta(1.0f / 30);
  engine::Time::SetTimeScale(2);
  shooter->StartRoutine(missile->NoMPFire(shooter, target, 50, 0));
  harness->RunFor(1);
  EXPECT_EQ(Lost(target), 50);
  EXPECT_EQ(shooter->targetHits, 0);
}

TEST_F(Missiles, TwoFiresOfOneProjectileEachDealTheirDamage) {
  MissileBehaviour* missile = Projectile("TestArc");
  shooter->StartRoutine(missile->Fire(shooter, target, 7, 0));
  // Ten of 30 frames: the first flight is still under way when the same projectile is fired again.
  harness->StepFrames(10);
  missile->transform()->SetLocalPosition({0, 0, 0});  // handed out again
  shooter->StartRoutine(missile->Fire(shooter, target, 11, 0));
  harness->RunFor(1);
  // 7 + 11: each fire keeps its own damage, and the second neither cancels nor overwrites the
  // first.
  EXPECT_EQ(Lost(target), 18);
}

TEST_F(Missiles, AStoppedProjectileShowsItsHitAndNeverHurts) {
  // One way of stopping a projectile in flight; the name only labels a failed check.
  struct Case {
    const char* name;
    std::function<void(MissileBehaviour*)> stop;
  };
  const Case cases[] = {
      {"win", [](MissileBehaviour*) { StageManager::Win.Invoke(); }},
      {"interception", [](MissileBehaviour* m) { m->Destroyed(); }},
  };
  // The win ends the enemies a frame later: the projectile aims at a unit of the shooter's own
  // side, which lives on, so only the projectile could hurt it.
  auto* victim = SpawnUnit<TestFighter>("TestNurse", true, 4, 0);
  victim->StopAllRoutines();
  victim->fieldStat.agility = 0;
  // Counts the log lines that begin with "Hit ": rfind with position 0 can match at the start
  // only. The log is not cleared between the cases, so the count runs over the whole test.
  auto hits = [&] {
    size_t n = 0;
    for (const std::string& line : LinesOf(victim->InstanceID())) n += line.rfind("Hit ", 0) == 0;
    return n;
  };
  for (const Case& c : cases) {
    MissileBehaviour* missile = Projectile("TestArc");
    // The direct hit goes to the named unit whatever its side, which is why a unit of the
    // shooter's own side can serve as the victim.
    shooter->StartRoutine(missile->Fire(shooter, victim, 40, 0));
    harness->StepFrames(5);
    c.stop(missile);
    EXPECT_FALSE(missile->gameObject()->activeSelf()) << c.name;
    EXPECT_TRUE(missile->hitEffect->activeSelf()) << c.name;
    // Twice the flight time, so a hit that was merely delayed would show up as well.
    harness->RunFor(1);
    EXPECT_EQ(hits(), 0u) << c.name;
    EXPECT_TRUE(victim->isAlive) << c.name;
  }
  // Unstopped, the same flight hurts.
  MissileBehaviour* missile = Projectile("TestArc");
  shooter->StartRoutine(missile->Fire(shooter, victim, 40, 0));
  harness->RunFor(1);
  // Exactly one over the whole test: this flight landed, and neither of the stopped ones did so
  // late.
  EXPECT_EQ(hits(), 1u);
}

TEST_F(Missiles, TheSelfDestructorEndsAShownProjectileOnly) {
  MissileBehaviour* missile = Projectile("TestSelfDestructing");
  missile->speed = 0.2f;  // five seconds
  shooter->StartRoutine(missile->Fire(shooter, target, 40, 0));
  harness->RunFor(3.1f);
  EXPECT_FALSE(missile->gameObject()->activeSelf());
  // Brings the total to 6.1 s, past the five seconds at which the flight would have landed, so the
  // early end also cancelled the damage.
  harness->RunFor(3);
  EXPECT_EQ(Lost(target), 0);

  MissileBehaviour* hidden = Projectile("TestSelfDestructing");
  // Hidden before the destructor's time comes, as a projectile that has already landed would be;
  // its hit effect must not appear a second time.
  hidden->gameObject()->SetActive(false);
  harness->RunFor(3.5f);
  EXPECT_FALSE(hidden->hitEffect->activeSelf());
}

TEST_F(Missiles, TheShootersDeathStopsAFlightAtAUnitAndEndsOneAtAPoint) {
  MissileBehaviour* atUnit = Projectile("TestArc");
  MissileBehaviour* atPoint = Projectile("TestArc");
  auto* neighbour = SpawnUnit<TestFighter>("TestNurse", false, 0, 5);
  neighbour->StopAllRoutines();
  shooter->StartRoutine(atUnit->Fire(shooter, target, 40, 0));
  // Aims at a point with a splash radius of 2, and the neighbour stands exactly there. It would be
  // hurt if ending the flight also set off the splash.
  shooter->StartRoutine(atPoint->Fire(shooter, engine::Vector3{0, 5, 0}, 40, 0, 2));
  harness->StepFrames(5);
  // Both flights run as routines on the shooter. The checks that follow come without a step in
  // between, so the outcome is settled within the death itself.
  shooter->GetTrueDamage(nullptr, 100000);
  EXPECT_TRUE(atUnit->gameObject()->activeSelf());  // stays where it was
  EXPECT_FALSE(atUnit->hitEffect->activeSelf());
  EXPECT_FALSE(atPoint->gameObject()->activeSelf());
  EXPECT_TRUE(atPoint->hitEffect->activeSelf());
  harness->RunFor(1);
  EXPECT_EQ(Lost(target), 0);
  EXPECT_EQ(Lost(neighbour), 0);
}

TEST_F(Missiles, AHitEffectWithoutAnAudioSourceGetsOne) {
  // Opened before the clone is made, because the message is written while the projectile is being
  // created.
  engine::LogCapture capture;
  MissileBehaviour* missile = Projectile("TestSilentMissile");
  EXPECT_TRUE(capture.Contains("오디오 소스 없음"));
  EXPECT_TRUE(missile->hitAudioSource);
}

TEST_F(Missiles, RicochetCyclesItsListAndDropsDeadHops) {
  // A list of `given` units and a hop limit, with the list expected after filling.
  struct Case {
    int given;
    int max;
    std::vector<int> expected;  // indexes into the given units
  };
  const Case cases[] = {
      {2, 4, {0, 1, 0, 1}}, {1, 4, {0}}, {3, 2, {0, 1, 2}}, {3, 5, {0, 1, 2, 0, 1}}};
  std::vector<TestFighter*> units{target, SpawnUnit<TestFighter>("TestNurse", false, 5, 1),
                                  SpawnUnit<TestFighter>("TestNurse", false, 5, -1)};
  for (const Case& c : cases) {
    std::vector<engine::Ref<UnitBehaviour>> list(units.begin(), units.begin() + c.given);
    int32_t max = c.max;
    // Repeats the list in order until it holds max hops: two units and 4 give 0, 1, 0, 1, and
    // three units and 5 stop in the middle of the second round. A single unit is not repeated, and
    // a list longer than max is not cut, so three units with 2 stay three.
    RicochetMissileBehaviour::FillTargets(list, max);
    ASSERT_EQ(list.size(), c.expected.size()) << c.given << " of " << c.max;
    for (size_t i = 0; i < list.size(); ++i)
      EXPECT_EQ(list[i].Get(), units[static_cast<size_t>(c.expected[i])]);
  }
}

TEST_F(Missiles, RicochetHopsAndTellsTheShooterOnce) {
  auto* second = SpawnUnit<TestFighter>("TestNurse", false, 5, 2);
  second->StopAllRoutines();
  second->fieldStat.agility = 0;
  second->fieldStat.defense = 0;
  auto* rico = Projectile<RicochetMissileBehaviour>("TestRicochet");
  shooter->StartRoutine(rico->FireRico(shooter, {target, second}, 4, 10, 0));
  // Enough for the first hop to land but not the second: both hits on the second unit are still
  // found after the log is cleared.
  harness->RunFor(0.55f);
  target->GetTrueDamage(nullptr, 100000);  // dead after the first hop
  log.clear();
  harness->RunFor(2);
  // The four hops are planned as A, B, A, B. A is dead by its second turn and is passed over,
  // which leaves two hits for B.
  EXPECT_EQ(LinesOf(second->InstanceID()).size(), 2u);  // A, B, B
  EXPECT_TRUE(LinesOf(target->InstanceID()).empty());
  EXPECT_EQ(shooter->targetHits, 1);
  EXPECT_FALSE(rico->gameObject()->activeSelf());
}

TEST_F(Missiles, TrueDamageSplashesAroundWhereItArrives) {
  auto* shell = Projectile<TrueDamageMissileBehaviour>("TestTrueShell");
  shooter->StartRoutine(shell->FireTrueDamage(shooter, target, 33, 1.0f));
  harness->RunFor(0.6f);
  EXPECT_EQ(Lost(target), 0);  // it arrived 2 above the target's feet, out of the circle
  auto* direct = Projectile<TrueDamageMissileBehaviour>("TestTrueShell");
  // Radius 0 means no circle: the damage goes straight to the target, so the height of arrival no
  // longer matters.
  shooter->StartRoutine(direct->FireTrueDamage(shooter, target, 33, 0));
  harness->RunFor(0.6f);
  EXPECT_EQ(Lost(target), 33);
}

TEST_F(Missiles, CrowdControlSplashReachesEachEnemyOnce) {
  std::vector<TestFighter*> near{target, SpawnUnit<TestFighter>("TestNurse", false, 6, 0),
                                 SpawnUnit<TestFighter>("TestNurse", false, 4, 3.5f)};
  // Eight units from the target and outside the radius of 4, while the other two stand 2 and 3.5
  // away from it.
  auto* far = SpawnUnit<TestFighter>("TestNurse", false, 12, 0);
  for (TestFighter* u : near) u->StopAllRoutines();
  far->StopAllRoutines();
  physics->SyncTransforms();
  CC stun;
  stun.caster = shooter;
  // Far longer than the 0.6 s run, so the stun is still active when it is checked.
  stun.duration = 10;
  auto* shell = Projectile<CCMissileBehaviour>("TestCCShell");
  shooter->StartRoutine(shell->CCFire(shooter, target, stun, 4));
  harness->RunFor(0.6f);
  for (TestFighter* u : near) {
    EXPECT_TRUE(u->IsCrowdControlled());
    const std::vector<std::string> lines = LinesOf(u->InstanceID());
    // The target is both aimed at and inside the circle, yet is stunned once, unlike the ordinary
    // fire, which hits such a target twice.
    EXPECT_EQ(
        std::count(lines.begin(), lines.end(), "CC By " + std::to_string(shooter->InstanceID())),
        1);
  }
  EXPECT_FALSE(far->IsCrowdControlled());
}

TEST_F(Missiles, BuffShellsGiveTheirBuffAndAreaShellsLeaveTheirArea) {
  auto* buffShell = Projectile<BuffMissileBehaviour>("TestBuffShell");
  shooter->StartRoutine(
      buffShell->BuffFire(shooter, target, std::make_shared<NamedBuff>(shooter, "Mark")));
  auto* areaShell = Projectile<AOEMissileBehaviour>("TestAOEShell");
  shooter->StartRoutine(areaShell->AOEFire(shooter, {0, -3, 0}));
  auto* intercepted = Projectile<AOEMissileBehaviour>("TestAOEShell");
  shooter->StartRoutine(intercepted->AOEFire(shooter, {0, 3, 0}));
  harness->StepFrames(3);
  // Caught three frames into its flight, this shell must leave no area, so one area is found for
  // two shells fired.
  intercepted->Destroyed();
  harness->RunFor(0.6f);
  EXPECT_EQ(target->buffs.size(), 1u);
  std::vector<AOEBehaviour*> areas = engine::FindObjectsOfType<AOEBehaviour>();
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0]->caster.Get(), shooter);
  // The area appears about 2 above the point aimed at: -3 + 2 = -1. One from the intercepted shell
  // would lie near 5, so this also tells which shell left it.
  EXPECT_NEAR(areas[0]->transform()->position().y, -1, 0.75f);
}

TEST_F(Missiles, AnAreaShellWithoutAnAreaOnlyShowsItsHit) {
  // Catches a message from the creation as well as from the arrival; it has to name the projectile
  // that lacks an area.
  engine::LogCapture capture;
  auto* shell = Projectile<AOEMissileBehaviour>("TestBareShell");
  shooter->StartRoutine(shell->AOEFire(shooter, {0, -3, 0}));
  harness->RunFor(0.6f);
  EXPECT_TRUE(capture.Contains("TestBareShell"));
  EXPECT_TRUE(shell->hitEffect->activeSelf());
  EXPECT_TRUE(engine::FindObjectsOfType<AOEBehaviour>().empty());
}

TEST_F(Missiles, APiercerHitsEachEnemyOnceInsideTheBattlegroundAndEndsUnseen) {
  auto* piercer = Projectile<PenetrationMissileBehaviour>("TestPiercer");
  auto* outside = SpawnUnit<TestFighter>("TestNurse", false, 18, 0);  // beyond the right edge
  auto* ally = SpawnUnit<TestFighter>("TestNurse", true, 2, 0);
  for (TestFighter* u : {outside, ally}) {
    u->StopAllRoutines();
    // Agility 0 rules out a dodge, so no loss on these two comes from the bounds and the side, not
    // from luck.
    u->fieldStat.agility = 0;
  }
  // This form takes a direction and no target: the piercer has no arrival and flies on until it is
  // out of sight.
  shooter->StartRoutine(piercer->Fire(shooter, engine::Vector2{1, 0}, 25, 0));
  EXPECT_TRUE(piercer->isVisible);
  auto touch = [&](UnitBehaviour* unit) {
    // Calls the trigger handler directly, so the test decides who is touched and in which order,
    // without waiting for physics contacts.
    piercer->OnTriggerEnter2D(unit->GetComponent<engine::Collider2D>());
  };
  touch(target);
  touch(target);
  touch(outside);
  touch(ally);
  // 25 and not 50: the piercer remembers whom it has hit and ignores the second touch.
  EXPECT_EQ(Lost(target), 25);
  EXPECT_EQ(Lost(outside), 0);
  EXPECT_EQ(Lost(ally), 0);
  const float x = piercer->transform()->position().x;
  harness->StepFrames(6);
  EXPECT_GT(piercer->transform()->position().x, x);  // straight along +x
  piercer->OnBecameInvisible();
  EXPECT_FALSE(piercer->gameObject()->activeSelf());
  touch(target);
  EXPECT_EQ(Lost(target), 25);
}

// The render system decides when a piercer is out of sight: on the null backend, a camera that
// sees x from about −6.7 to 6.7 loses the dart once it has flown past the right edge.
TEST_F(Missiles, APiercerEndsWhenTheLastCameraLosesSightOfIt) {
  engine::RenderSystem render{std::make_unique<engine::NullRenderBackend>(800, 600)};
  engine::GameObject* eye = engine::GameObject::Create("Main Camera");
  eye->SetTag("MainCamera");
  eye->transform()->SetPosition({0, 0, -10});
  // The size is half the height of the view; at 800 by 600 half the width is 5 * 800 / 600, about
  // 6.67.
  eye->AddComponent<engine::Camera>()->SetOrthographicSize(5);
  // The test owns the sprite and the renderer gets a plain pointer, so the sprite has to outlive
  // the frames drawn with it.
  std::unique_ptr<engine::Sprite> dart = enginetest::SolidSprite("Dart", 20, 20);
  auto* piercer = Projectile<PenetrationMissileBehaviour>("TestPiercer");
  piercer->GetComponent<engine::SpriteRenderer>()->SetSprite(dart.get());
  shooter->StartRoutine(piercer->Fire(shooter, engine::Vector2{1, 0}, 25, 0));
  harness->StepFrames(3);
  EXPECT_TRUE(piercer->gameObject()->activeSelf());
  EXPECT_TRUE(piercer->isVisible);
  // At most 240 frames, four seconds; a piercer that is never reported out of sight fails here
  // instead of looping for ever.
  ASSERT_TRUE(harness->RunUntil([&] { return !piercer->gameObject()->activeSelf(); }, 240));
  EXPECT_FALSE(piercer->isVisible);
  EXPECT_GT(piercer->transform()->position().x, 6.6f);
}

}  // namespace
