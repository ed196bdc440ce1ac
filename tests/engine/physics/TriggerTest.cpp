/*
 * Builds small scenes of circles, steps the engine and compares the hooks the objects journaled,
 * as lines of the form "Receiver.Hook Other", with the list a trigger should produce. A test makes
 * its objects, takes a first step to bring them into contact, then moves, disables or destroys
 * something and reads what the next step reports. StepAndTake returns only lines that earlier
 * calls have not taken, so the number and order of the calls is part of each test. Layers and the
 * time scale are set through static calls, and the tests that stop time start it again.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace physicstest {
namespace {

using engine::GameObject;
using engine::RigidbodyType2D;
using engine::Vector2;

class TriggerTest : public PhysicsTest {};

// How a unit travels through a trigger area: the area (radius 1, no body) sits at the origin and
// the unit (radius 0.5) starts at x = -4 and goes right at 10 units per second, by its transform
// or by its body's velocity. It touches the area from x = -1.5 to x = 1.5.
struct Mover {
  const char* name;
  RigidbodyType2D type;
  // True sets the velocity once and leaves the motion to the steps; false shifts the transform by
  // 0.2 before each step.
  bool byVelocity;
};

// All five rows must give the same result, so neither the body type nor the way of moving may
// change when an area notices a unit.
TEST_F(TriggerTest, EnterAndExitFollowAUnitThroughTheArea) {
  const Mover movers[] = {
      {"kinematic moved by code", RigidbodyType2D::Kinematic, false},
      {"kinematic with a velocity", RigidbodyType2D::Kinematic, true},
      {"dynamic moved by code", RigidbodyType2D::Dynamic, false},
      {"dynamic with a velocity", RigidbodyType2D::Dynamic, true},
      {"static moved by code", RigidbodyType2D::Static, false},
  };
  for (const Mover& m : movers) {
    SCOPED_TRACE(m.name);
    GameObject* area = Make("Area", 0);
    Circle(area, 1.0f, true);
    GameObject* unit = Make("Unit", -4);
    Circle(unit, 0.5f);
    engine::Rigidbody2D* rb = Body(unit, m.type);
    if (m.byVelocity) rb->SetVelocity({10, 0});

    std::vector<std::pair<float, std::string>> seen;  // unit x after the step, hook
    // After n steps the unit is at -4 + 0.2n. Step 12 gives -1.6, still outside; step 13 gives
    // -1.4, the first contact. Step 27 gives 1.4 and step 28 gives 1.6, the first one clear of the
    // area. Forty steps end at x = 4, well past it.
    for (int frame = 0; frame < 40; ++frame) {
      if (!m.byVelocity) MoveTo(unit, unit->transform()->position().x + 0.2f);
      // The unit journals the same events from its side, so only lines that start with "Area."
      // count. Stays are dropped because one would come at each step between enter and exit.
      for (const std::string& line : WithoutStays(StepAndTake()))
        if (line.rfind("Area.", 0) == 0) seen.push_back({unit->transform()->position().x, line});
    }
    // An assertion, not an expectation: the lines below index both entries and must not run on a
    // shorter list.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].second, "Area.TriggerEnter Unit");
    EXPECT_EQ(seen[1].second, "Area.TriggerExit Unit");
    // Found at the first step at which they overlap, lost at the first at which they do not.
    EXPECT_NEAR(seen[0].first, -1.4f, 0.05f);
    EXPECT_NEAR(seen[1].first, 1.6f, 0.05f);
    // The next row makes objects with the same names, so this pair has to be gone first. Destroy
    // only takes effect during a step, hence the extra one.
    engine::Destroy(area);
    engine::Destroy(unit);
    engine.Step();
  }
}

// The lists are compared in order, so this also fixes that the area hears of the pair before the
// unit does.
TEST_F(TriggerTest, BothSidesHearEnterThenStayEachStepThenExit) {
  GameObject* area = Make("Area", 0);
  Circle(area, 1.0f, true);
  GameObject* unit = Make("Unit", 5);
  Circle(unit, 0.5f);
  Body(unit, RigidbodyType2D::Kinematic);
  EXPECT_TRUE(StepAndTake().empty());
  MoveTo(unit, 0.5f);
  EXPECT_EQ(StepAndTake(), (Lines{"Area.TriggerEnter Unit", "Unit.TriggerEnter Area"}));
  EXPECT_EQ(StepAndTake(), (Lines{"Area.TriggerStay Unit", "Unit.TriggerStay Area"}));
  EXPECT_EQ(StepAndTake(), (Lines{"Area.TriggerStay Unit", "Unit.TriggerStay Area"}));
  // The step that finds them apart reports an exit in place of a stay, and the one after it
  // reports nothing because the pair is forgotten.
  MoveTo(unit, 5);
  EXPECT_EQ(StepAndTake(), (Lines{"Area.TriggerExit Unit", "Unit.TriggerExit Area"}));
  EXPECT_TRUE(StepAndTake().empty());
}

// Ways a unit standing in the area can leave the simulation, and who hears of it.
struct Leave {
  const char* name;
  // Called once the unit is already in contact with the area, at x = 0.5.
  std::function<void(GameObject* unit)> act;
  Lines expected;  // hooks of the next frame
};

TEST_F(TriggerTest, LeavingTheSimulationEndsTheContactForBothSides) {
  const Lines both{"Area.TriggerExit Unit", "Unit.TriggerExit Area"};
  // A destroyed collider gets no exit of its own, even when its object lives on, so only the area
  // is told. In the other three ways the collider still exists and both sides hear.
  const Lines areaOnly{"Area.TriggerExit Unit"};
  const Leave ways[] = {
      {"collider disabled",
       [](GameObject* u) { u->GetComponent<engine::Collider2D>()->SetEnabled(false); }, both},
      {"object deactivated", [](GameObject* u) { u->SetActive(false); }, both},
      {"body not simulated",
       [](GameObject* u) { u->GetComponent<engine::Rigidbody2D>()->SetSimulated(false); }, both},
      {"collider destroyed",
       [](GameObject* u) { engine::Destroy(u->GetComponent<engine::Collider2D>()); }, areaOnly},
      {"object destroyed", [](GameObject* u) { engine::Destroy(u); }, areaOnly},
  };
  for (const Leave& way : ways) {
    SCOPED_TRACE(way.name);
    GameObject* area = Make("Area", 0);
    Circle(area, 1.0f, true);
    GameObject* unit = Make("Unit", 0.5f);
    Circle(unit, 0.5f);
    Body(unit, RigidbodyType2D::Kinematic);
    // The contact has to exist before it can end; without this enter the exits below would prove
    // nothing.
    ASSERT_EQ(WithoutStays(StepAndTake()),
              (Lines{"Area.TriggerEnter Unit", "Unit.TriggerEnter Area"}));
    // The last way frees the unit, after which the raw pointer may not be used. The reference then
    // yields null, and the cleanup below destroys the unit only if it is still there.
    engine::Ref<GameObject> unitRef(unit);
    way.act(unit);
    EXPECT_EQ(WithoutStays(StepAndTake()), way.expected);
    EXPECT_TRUE(WithoutStays(StepAndTake()).empty()) << "one exit, once";
    // This asks the world itself rather than the hooks. The probe lies inside the area's radius of
    // 1, so one hit is the area, and a second would be a shape the unit left behind.
    EXPECT_TRUE(world.OverlapCircleAll({0.5f, 0}, 0.1f, engine::Physics2D::ALL_LAYERS).size() == 1)
        << "only the area is left where the unit stood";
    engine::Destroy(area);
    if (GameObject* left = unitRef.Get()) engine::Destroy(left);
    engine.Step();
  }
}

TEST_F(TriggerTest, AColliderDestroyedWhileTimeStandsStillStillReportsItsExit) {
  // No physics step runs at time scale 0: the exit goes out during the collider's teardown, while
  // the area can still look at it.
  GameObject* area = Make("Area", 0);
  Circle(area, 1.0f, true);
  GameObject* unit = Make("Unit", 0.5f);
  Circle(unit, 0.5f);
  Body(unit, RigidbodyType2D::Kinematic);
  // Brings the two into contact and discards the enter lines, so that the next call returns the
  // exit alone.
  StepAndTake();
  std::string seenName;
  // Reading the name through the other collider shows that it and its object are still intact when
  // the exit goes out.
  area->GetComponent<ContactLog>()->react = [&](const std::string& hook,
                                                engine::Collider2D* other) {
    if (hook == "TriggerExit") seenName = other->gameObject()->name();
  };
  engine::Time::SetTimeScale(0);
  engine::Destroy(unit);
  EXPECT_EQ(StepAndTake(), (Lines{"Area.TriggerExit Unit"}));
  EXPECT_EQ(seenName, "Unit");
  // The scale is global and would stop time for later tests too. The step that follows also shows
  // that physics does not report the same exit a second time.
  engine::Time::SetTimeScale(1);
  EXPECT_TRUE(StepAndTake().empty());
}

// Disabling alone would tell both sides at the next step, but with time stopped no step sees it.
// The exit is still owed when the collider is destroyed, and then goes once, to the area only.
TEST_F(TriggerTest, ADisabledColliderThatIsThenDestroyedHandsOverItsExitAtTeardown) {
  GameObject* area = Make("Area", 0);
  Circle(area, 1.0f, true);
  GameObject* unit = Make("Unit", 0.5f);
  Circle(unit, 0.5f);
  Body(unit, RigidbodyType2D::Kinematic);
  StepAndTake();
  engine::Time::SetTimeScale(0);
  unit->GetComponent<engine::Collider2D>()->SetEnabled(false);
  engine::Destroy(unit);
  EXPECT_EQ(StepAndTake(), (Lines{"Area.TriggerExit Unit"}));
  engine::Time::SetTimeScale(1);
}

TEST_F(TriggerTest, ATriggerMadeOverStandingUnitsReportsThemAtTheNextStep) {
  for (int i = 0; i < 3; ++i) {
    // The units stand at x = -1, 0 and 1. With radius 0.4 they do not touch each other, and all
    // lie within reach of an area of radius 1.5, while the one at x = 10 does not.
    GameObject* unit = Make("Unit" + std::to_string(i), static_cast<float>(i) - 1.0f);
    Circle(unit, 0.4f);
    Body(unit, RigidbodyType2D::Dynamic);
  }
  GameObject* away = Make("Away", 10);
  Circle(away, 0.4f);
  Body(away);
  StepAndTake();

  GameObject* area = Make("Area", 0);
  Circle(area, 1.5f, true);
  // Looks at the journal without stepping: creating a collider over units must not call hooks by
  // itself.
  EXPECT_TRUE(Journal().empty()) << "nothing until the step";
  Lines lines = StepAndTake();
  Lines areaLines;
  for (const std::string& l : lines)
    if (l.rfind("Area.", 0) == 0) areaLines.push_back(l);
  EXPECT_EQ(areaLines, (Lines{"Area.TriggerEnter Unit0", "Area.TriggerEnter Unit1",
                              "Area.TriggerEnter Unit2"}));
  // Three pairs with two sides each make six lines, so the unit at x = 10 adds none.
  EXPECT_EQ(lines.size(), 6u) << "each unit hears of the area too";
}

TEST_F(TriggerTest, TwoCollidersWithoutABodyNeverReportEachOther) {
  GameObject* area = Make("Area", 0);
  Circle(area, 1.0f, true);
  GameObject* rock = Make("Rock", 0.5f);
  Circle(rock, 0.5f);
  // The spark overlaps the area but not the rock: they are 1.0 apart and their radii add up to
  // 0.7. That is why the spark is absent from the second list as well, where the rock has a body.
  GameObject* spark = Make("Spark", -0.5f);
  Circle(spark, 0.2f, true);
  EXPECT_TRUE(StepAndTake().empty());
  // A body on the rock makes it a unit the area reports.
  rock->AddComponent<engine::Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
  EXPECT_EQ(WithoutStays(StepAndTake()),
            (Lines{"Area.TriggerEnter Rock", "Rock.TriggerEnter Area"}));
}

TEST_F(TriggerTest, TheLayerMatrixDecidesWhichLayersTrigger) {
  ASSERT_TRUE(engine::Layers::Define(8, "Maids"));
  ASSERT_TRUE(engine::Layers::Define(9, "Nurses"));
  // Set for one order of the names only; the first two cases below check that it holds in both. An
  // unknown layer name makes the call return false.
  ASSERT_TRUE(world.SetLayerCollision("Maids", "Nurses", false));
  EXPECT_FALSE(world.SetLayerCollision("Maids", "NoSuchLayer", false));

  struct Case {
    const char* area;
    const char* unit;
    // Whether the step should journal anything at all, from either side.
    bool reported;
  };
  const Case cases[] = {
      {"Maids", "Nurses", false}, {"Nurses", "Maids", false},  {"Maids", "Maids", true},
      {"Nurses", "Nurses", true}, {"Default", "Nurses", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.area) + " / " + c.unit);
    GameObject* area = Make("Area", 0);
    area->SetLayer(engine::Layers::NameToLayer(c.area));
    Circle(area, 1.0f, true);
    GameObject* unit = Make("Unit", 0);
    unit->SetLayer(engine::Layers::NameToLayer(c.unit));
    Circle(unit, 0.5f);
    Body(unit, RigidbodyType2D::Kinematic);
    EXPECT_EQ(!StepAndTake().empty(), c.reported);
    engine::Destroy(area);
    engine::Destroy(unit);
    engine.Step();
  }
  // A layer change takes effect at the next step.
  GameObject* area = Make("Area", 0);
  area->SetLayer(8);
  Circle(area, 1.0f, true);
  GameObject* unit = Make("Unit", 0);
  Circle(unit, 0.5f);
  Body(unit, RigidbodyType2D::Kinematic);
  // Layer 8 against the default layer is allowed, so there is one enter for each side.
  EXPECT_EQ(WithoutStays(StepAndTake()).size(), 2u);
  // Layer 9 is barred from layer 8, so the contact ends although nothing has moved.
  unit->SetLayer(9);
  EXPECT_EQ(WithoutStays(StepAndTake()), (Lines{"Area.TriggerExit Unit", "Unit.TriggerExit Area"}));
}

TEST_F(TriggerTest, ObjectsDestroyedByAnEarlierHookAreSkipped) {
  GameObject* area = Make("Area", 0);
  Circle(area, 1.0f, true);
  GameObject* first = Make("First", -0.5f);
  Circle(first, 0.3f);
  Body(first, RigidbodyType2D::Kinematic);
  GameObject* second = Make("Second", 0.5f);
  Circle(second, 0.3f);
  Body(second, RigidbodyType2D::Kinematic);
  // The area destroys whatever enters it first.
  area->GetComponent<ContactLog>()->react = [](const std::string& hook, engine::Collider2D* other) {
    if (hook == "TriggerEnter" && other->gameObject()->name() == "First")
      engine::Destroy(other->gameObject());
  };
  // One call covers the hooks and the destruction after them. "First.TriggerEnter Area" is missing
  // because First was destroyed in the hook just before its own turn.
  Lines lines = StepAndTake();
  EXPECT_EQ(lines, (Lines{"Area.TriggerEnter First", "Area.TriggerEnter Second",
                          "Second.TriggerEnter Area",
                          // The flush frees First; the area still hears that it left.
                          "Area.TriggerExit First"}));
  EXPECT_EQ(StepAndTake(), (Lines{"Area.TriggerStay Second", "Second.TriggerStay Area"}));
}

TEST_F(TriggerTest, AnObjectThatDestroysItselfInAHookHearsNothingMore) {
  GameObject* area = Make("Area", 0);
  Circle(area, 1.0f, true);
  // With two journals a single enter would normally give two "Area." lines. Just one is expected,
  // so the destruction silences the object's remaining components too, and the later pair with B.
  area->AddComponent<ContactLog>();  // a second journal on the same object
  for (const char* name : {"A", "B"}) {
    GameObject* unit = Make(name, 0);
    Circle(unit, 0.3f);
    Body(unit, RigidbodyType2D::Kinematic);
  }
  area->GetComponent<ContactLog>()->react = [area](const std::string&, engine::Collider2D*) {
    engine::Destroy(area);
  };
  Lines lines = StepAndTake();
  EXPECT_EQ(lines, (Lines{"Area.TriggerEnter A", "A.TriggerEnter Area", "B.TriggerEnter Area",
                          // Both units still hear the area leave, once it is torn down.
                          "A.TriggerExit Area", "B.TriggerExit Area"}));
  EXPECT_EQ(engine::GameObject::Find("Area"), nullptr);
  EXPECT_TRUE(StepAndTake().empty());
}

TEST_F(TriggerTest, DisablingAColliderInsideAHookEndsItsContactAtTheNextStep) {
  GameObject* area = Make("Area", 0);
  // Kept so that the same collider can be switched on again at the end.
  engine::CircleCollider2D* zone = Circle(area, 1.0f, true);
  GameObject* unit = Make("Unit", 0);
  Circle(unit, 0.3f);
  Body(unit, RigidbodyType2D::Kinematic);
  area->GetComponent<ContactLog>()->react = [zone](const std::string& hook, engine::Collider2D*) {
    if (hook == "TriggerEnter") zone->SetEnabled(false);
  };
  EXPECT_EQ(StepAndTake(), (Lines{"Area.TriggerEnter Unit", "Unit.TriggerEnter Area"}))
      << "the step's hooks all go out";
  EXPECT_EQ(StepAndTake(), (Lines{"Area.TriggerExit Unit", "Unit.TriggerExit Area"}));
  // Coming back counts as a new contact: both sides get an enter, not a stay, although the unit
  // never moved.
  zone->SetEnabled(true);
  EXPECT_EQ(WithoutStays(StepAndTake()),
            (Lines{"Area.TriggerEnter Unit", "Unit.TriggerEnter Area"}));
}

}  // namespace
}  // namespace physicstest
