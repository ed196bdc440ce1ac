// Area effects on a fixed clock: ticks from the first contact, the listed side, entries and exits
// from the physics step, the end by duration or the caster's death, and bad templates.

#include <gtest/gtest.h>

#include "battle/framework/AOEBehaviour.h"
#include "battle/framework/PenetrationMissileBehaviour.h"
#include "battle/framework/RotatingEffect.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/battle/framework/BattleTestWorld.h"

using namespace Vestrel;

namespace {

// Places area effects beside idle units and checks their ticks, their unit list, their log lines
// and how they end. The fixture spawns a caster on the player's side; Place creates an area owned
// by it and Enemy adds a target on the other side. Contacts come from the physics step, so a test
// moves or spawns a unit and then steps a few frames before it reads the list. Run times go
// slightly past a tick or an end, so that rounding of frame times does not decide the result.
class Areas : public BattleTestWorld {
 protected:
  void SetUp() override {
    BattleTestWorld::SetUp();
    caster = SpawnUnit<TestFighter>("TestNurse", true, -10, 0);
    // Stops the unit's own behaviour so that it stays where the test puts it and does not act by
    // itself.
    caster->StopAllRoutines();
  }
  // Initialize follows the instantiation because the area needs its caster to tell the sides apart
  // and to end when the caster dies.
  CountingArea* Place(const std::string& name, float x, float y) {
    engine::GameObject* go =
        engine::Instantiate(*Template(name), engine::Vector3{x, y, 0}, engine::Quaternion{});
    auto* area = go->GetComponent<CountingArea>();
    area->Initialize(caster);
    return area;
  }
  TestFighter* Enemy(float x, float y) {
    auto* unit = SpawnUnit<TestFighter>("TestNurse", false, x, y);
    unit->StopAllRoutines();
    return unit;
  }
  // The log names the instance, and a copy's name carries the "(Clone)" suffix.
  std::string AOEd(const std::string& area) { return "AOEd " + area + "(Clone)"; }
  TestFighter* caster = nullptr;
};

TEST_F(Areas, NoTickUntilTouchedThenAtOnceAndEverySecond) {
  CountingArea* area = Place("TestArea", 0, 0);
  // Longer than one tick interval, so an area that ticked without contact would be caught.
  harness->RunFor(1.5f);
  EXPECT_EQ(area->ticks, 0);
  // Spawned out of reach and then moved in, so the first contact falls at a known moment.
  TestFighter* enemy = Enemy(3, 0);
  enemy->transform()->SetPosition({0.5f, 0, 0});
  harness->StepFrames(3);  // the next physics step reports it, the tick follows at once
  EXPECT_EQ(area->ticks, 1);
  EXPECT_EQ(area->affectedUnits.size(), 1u);
  // Ticks follow 1 and 2 seconds after the first, so 1 + 2 = 3.
  harness->RunFor(2.05f);
  EXPECT_EQ(area->ticks, 3);
  // One line despite three ticks: the entry is logged, not each tick.
  EXPECT_EQ(LinesOf(enemy->InstanceID()), std::vector<std::string>{AOEd("TestArea")});
}

TEST_F(Areas, TouchedByTheCastersSideItTicksWithAnEmptyList) {
  CountingArea* area = Place("TestArea", -10, 0);  // on the caster
  harness->StepFrames(3);
  EXPECT_GE(area->ticks, 1);
  // Contact with either side starts the ticking, while the list takes in just the targeted side.
  EXPECT_TRUE(area->affectedUnits.empty());
}

TEST_F(Areas, AnAreaForItsOwnSideListsTheCaster) {
  CountingArea* area = Place("TestFastArea", -10, 0);  // targetEnemy false, frequency 0
  harness->StepFrames(3);
  ASSERT_EQ(area->affectedUnits.size(), 1u);
  EXPECT_EQ(area->affectedUnits[0].Get(), caster);
  const int ticks = area->ticks;
  harness->StepFrames(4);
  EXPECT_EQ(area->ticks, ticks + 4);  // a tick every frame
  // A single message box, although the area ticked on every frame.
  EXPECT_EQ(boxes->boxes.size(), 1u);
  EXPECT_EQ(boxes->boxes[0].errorCode, "AOE");
}

TEST_F(Areas, OutAndBackIsLoggedTwiceAndListedOnce) {
  CountingArea* area = Place("TestArea", 0, 0);
  TestFighter* enemy = Enemy(0.5f, 0);
  harness->StepFrames(3);
  // Out of the area's reach; the exit is noticed by the physics steps that follow.
  enemy->transform()->SetPosition({6, 0, 0});
  harness->StepFrames(3);
  EXPECT_TRUE(area->affectedUnits.empty());
  enemy->transform()->SetPosition({0.5f, 0, 0});
  harness->StepFrames(3);
  EXPECT_EQ(area->affectedUnits.size(), 1u);
  EXPECT_EQ(LinesOf(enemy->InstanceID()),
            (std::vector<std::string>{AOEd("TestArea"), AOEd("TestArea")}));
}

TEST_F(Areas, ADeadUnitLeavesAtTheNextStep) {
  CountingArea* area = Place("TestArea", 0, 0);
  TestFighter* enemy = Enemy(0.5f, 0);
  harness->StepFrames(3);
  ASSERT_EQ(area->affectedUnits.size(), 1u);
  // The unit dies where it stands, so it has to leave the list without moving out.
  enemy->GetTrueDamage(nullptr, 100000);
  harness->StepFrames(2);
  EXPECT_TRUE(area->affectedUnits.empty());
}

TEST_F(Areas, TheCastersDeathEndsItAtOnceWithItsEndEffect) {
  // A Ref turns false once its object is destroyed, which is how the end is detected below.
  engine::Ref<CountingArea> area = Place("TestArea", 0, 0);
  Enemy(0.5f, 0);
  harness->StepFrames(3);
  // The static counter outlives the area, whose own tick count can no longer be read after the
  // end.
  const int ticks = CountingArea::allTicks;
  caster->GetTrueDamage(nullptr, 100000);
  harness->Step();
  EXPECT_FALSE(area);
  EXPECT_EQ(CountingArea::allTicks, ticks);  // no tick between the death and the end
  EXPECT_EQ(LinesOf(BattleLogger::aoeCode), std::vector<std::string>{"Destroyed TestArea(Clone)"});
  EXPECT_EQ(engine::GameObject::Find("TestHitEffect(Clone)") != nullptr, true);
}

TEST_F(Areas, TheDurationEndsItAndPauseAndSpeedCountScaledTime) {
  CountingArea* area = Place("TestArea", 0, 0);
  Enemy(0.5f, 0);
  harness->StepFrames(3);
  // At scale 0 no game time passes, so 3 seconds of running add no tick.
  engine::Time::SetTimeScale(0);
  const int ticks = area->ticks;
  harness->RunFor(3);
  EXPECT_EQ(area->ticks, ticks);
  engine::Time::SetTimeScale(2);
  // At scale 2 this is 2.1 game seconds, enough for two more ticks.
  harness->RunFor(1.05f);
  EXPECT_EQ(area->ticks, ticks + 2);
  // Adds 3 game seconds to the 2.1 before, which takes the total past 5.
  harness->RunFor(1.5f);  // 5 game seconds in all
  EXPECT_EQ(LinesOf(BattleLogger::aoeCode), std::vector<std::string>{"Destroyed TestArea(Clone)"});
}

TEST_F(Areas, AnAreaWithoutATriggerIsReportedAndStillEnds) {
  // Capturing starts before Place, since the report is made while the area is being set up.
  engine::LogCapture capture;
  Place("TestBareArea", 0, 0);
  EXPECT_TRUE(capture.Contains("TestBareArea"));
  // Nothing ever touches this area, so its duration alone must end it.
  harness->RunFor(2.1f);
  EXPECT_EQ(LinesOf(BattleLogger::aoeCode),
            std::vector<std::string>{"Destroyed TestBareArea(Clone)"});
}

TEST_F(Areas, RotatingEffectsStartStraightWhenShownAgain) {
  CountingArea* area = Place("TestArea", 0, 0);
  engine::GameObject* glow = area->gameObject()->FindChild("Glow");
  glow->transform()->SetLocalRotation(engine::Quaternion::AngleAxis(40, {0, 0, 1}));
  glow->SetActive(false);
  // Checked while still hidden: the rotation is reset on hiding, so the next showing starts
  // straight.
  EXPECT_EQ(glow->transform()->localRotation(), engine::Quaternion{});
}

}  // namespace
