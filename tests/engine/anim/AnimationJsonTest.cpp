/*
 * Feeds JSON texts to the controller and skeleton readers and checks both outcomes: an object with
 * the expected content, or an error that names the place of the mistake. One controller is also
 * played by an Animator, and the probes' shared journal shows that its events, hook and
 * transitions work after the reading. Refusals come from two tables whose rows run as separate
 * tests. Only the tests on the controller fixture have an engine running; the others look at the
 * readers' results alone.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationJson.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "tests/engine/anim/AnimProbes.h"

namespace engine {
namespace {

using animtest::Calls;
using animtest::EventProbe;
using animtest::JournalHook;
using animtest::Tint;
using Lines = std::vector<std::string>;

// Covers the four parameter types, events with each kind of argument, and tracks on the object
// itself (no path) and on a child (path "Badge"). Attack comes before Idle although Idle is the
// default, so list order and start state differ. Attack can be entered from anywhere by the
// trigger but not from itself, and leaves when its clip has played once, at exit time 1.
constexpr const char* UNIT_CONTROLLER = R"({
  "name": "Rovezod",
  "comment": "unknown members are ignored",
  "parameters": [
    { "name": "hit", "type": "trigger" },
    { "name": "AnimNumber", "type": "int", "default": 2 },
    { "name": "hang", "type": "bool", "default": true },
    { "name": "blend", "type": "float", "default": 0.5 }
  ],
  "defaultState": "Idle",
  "states": [
    { "name": "Attack",
      "clip": { "name": "attack", "length": 0.5,
                "events": [ { "time": 0.25, "function": "Mark", "string": "hit frame" },
                            { "time": 0.25, "function": "Count", "int": 4 },
                            { "time": 0.5, "function": "Scale", "float": 1.5 } ] },
      "hooks": [ { "type": "JournalHook", "fields": { "label": "attack", "unknown": 1 } } ] },
    { "name": "Idle",
      "clip": { "name": "idle", "length": 1, "loop": true,
                "tracks": [ { "component": "Tint", "field": "color",
                              "keys": [ { "time": 0, "value": [1, 0, 0] },
                                        { "time": 1, "value": [0, 0, 1] } ] },
                            { "path": "Badge", "component": "GameObject", "field": "active",
                              "keys": [ { "time": 0, "value": false } ] } ] } }
  ],
  "transitions": [
    { "from": "Any State", "to": "Attack", "canTransitionToSelf": false,
      "conditions": [ { "parameter": "hit", "mode": "if" } ] },
    { "from": "Attack", "to": "Idle", "exitTime": 1 }
  ]
})";

class AnimationJsonTest : public ::testing::Test {
 protected:
  // The journal is static and outlives a test, so lines left by an earlier one would break the
  // comparison.
  void SetUp() override { Calls().clear(); }
  // An eighth of a second is exact in binary, so four frames add up to exactly 0.5 s and events
  // fall on predictable frames.
  testing::TestEngine engine{0.125f};
};

TEST_F(AnimationJsonTest, AControllerReadFromJsonPlays) {
  auto read = ReadAnimatorController(UNIT_CONTROLLER, "ignored");
  ASSERT_TRUE(read.ok()) << read.errorMessage();
  // Refers into the object that the result holds, so the result has to stay alive while the
  // animator plays.
  AnimatorController& c = **read;
  EXPECT_EQ(c.name(), "Rovezod");
  ASSERT_EQ(c.parameters().size(), 4u);
  EXPECT_EQ(c.parameters()[1].defaultInt, 2);
  EXPECT_TRUE(c.parameters()[2].defaultBool);
  EXPECT_FLOAT_EQ(c.parameters()[3].defaultFloat, 0.5f);
  // Idle has index 1, so this fails if the reader ignores defaultState and settles for state 0,
  // the choice for a document without that member.
  EXPECT_EQ(c.states()[size_t(c.defaultState())].name, "Idle");
  ASSERT_EQ(c.states()[0].hooks.size(), 1u);
  // The cast is unchecked and relies on the document naming JournalHook here. The label shows that
  // "fields" were applied, and that the unknown one beside it did not stop the reading.
  EXPECT_EQ(static_cast<JournalHook&>(*c.states()[0].hooks[0]).label, "attack");

  GameObject* go = GameObject::Create("Unit");
  go->AddComponent<EventProbe>();
  Tint* tint = go->AddComponent<Tint>();
  GameObject* badge = go->CreateChild("Badge");
  auto* animator = go->AddComponent<Animator>();
  animator->SetController(&c);
  // Half way between the red key at 0 and the blue key at 1, so red and blue both stand at 0.5.
  // The badge's single key at 0 holds from the start.
  engine.StepFrames(4);                             // Idle at 0.5 s
  EXPECT_EQ(tint->color, Color(0.5f, 0, 0.5f, 1));  // three numbers: an opaque colour
  EXPECT_FALSE(badge->activeSelf());
  EXPECT_EQ(animator->GetInteger("AnimNumber"), 2);
  animator->SetTrigger("hit");
  engine.StepFrames(4);
  // The trigger is taken up in frame 5, which already advances Attack by 0.125 s. Time 0.25
  // therefore falls in frame 6 and the end at 0.5 in frame 8. The two events at 0.25 keep their
  // document order, and the event at the very end still fires before the exit transition returns
  // to Idle.
  EXPECT_EQ(Calls(), (Lines{"attack.enter Attack", "6:hit frame", "6:Count 4", "8:Scale 1.5",
                            "attack.exit Attack"}));
  EXPECT_EQ(animator->currentStateName(), "Idle");
}

// Without a name in the document, the controller takes the one passed by the caller, and a clip
// takes its state's. An empty clip object still makes a clip, one second long and not looping,
// while a state with no clip member has a null one.
TEST_F(AnimationJsonTest, MissingMembersKeepTheirDefaults) {
  auto read = ReadAnimatorController(R"({ "states": [ { "name": "Empty" },
                                                      { "name": "Plain", "clip": {} } ] })",
                                     "AnimatorControllers/Minimal");
  ASSERT_TRUE(read.ok()) << read.errorMessage();
  AnimatorController& c = **read;
  EXPECT_EQ(c.name(), "AnimatorControllers/Minimal");
  EXPECT_EQ(c.defaultState(), 0);
  EXPECT_EQ(c.states()[0].clip, nullptr);
  const AnimationClip* plain = c.states()[1].clip;
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->name(), "Plain");
  EXPECT_FLOAT_EQ(plain->length(), 1.0f);
  EXPECT_FALSE(plain->loop());
}

// The name becomes the end of the test's name, so it must be unique in its table and consist of
// letters, digits or underscores. The error is searched for as a substring, which lets a row check
// just the place, just the reason or both.
struct BadDocument {
  const char* name;
  const char* json;
  const char* error;  // a part of the message
};

class BadControllers : public ::testing::TestWithParam<BadDocument> {};

// Keep each document valid except for the one mistake its row is about, or another check may
// answer first: TransitionToNowhere has an exit time so that only its target is wrong. Places
// count from zero, so an event at 0.75 in the first state's 0.5 s clip is reported at
// states[0].clip.events[0].time. Tint is a registered type but no hook, and gets the same answer
// as a type nobody registered.
const BadDocument BAD_CONTROLLERS[] = {
    {"NotJson", R"({ "states": [ )", "not valid JSON"},
    {"NotAnObject", R"([1, 2])", "expected an object"},
    {"NoStates", R"({ "states": [] })", "at least one state"},
    {"StateWithoutName", R"({ "states": [ { "clip": {} } ] })", "states[0].name: missing"},
    {"LengthAsText", R"({ "states": [ { "name": "A", "clip": { "length": "1" } } ] })",
     "states[0].clip.length: expected a number"},
    {"NegativeLength", R"({ "states": [ { "name": "A", "clip": { "length": -1 } } ] })",
     "must not be negative"},
    {"EventOutsideTheClip",
     R"({ "states": [ { "name": "A", "clip": { "length": 0.5,
          "events": [ { "time": 0.75, "function": "F" } ] } } ] })",
     "states[0].clip.events[0].time: outside the clip"},
    {"EventWithTwoArguments",
     R"({ "states": [ { "name": "A", "clip": {
          "events": [ { "time": 0, "function": "F", "int": 1, "string": "x" } ] } } ] })",
     "at most one of"},
    {"DuplicateState", R"({ "states": [ { "name": "A" }, { "name": "A" } ] })",
     "state \"A\" twice"},
    {"UnknownParameterType", R"({ "parameters": [ { "name": "p", "type": "vector" } ],
                                  "states": [ { "name": "A" } ] })",
     "unknown parameter type \"vector\""},
    {"UnknownDefaultState", R"({ "defaultState": "B", "states": [ { "name": "A" } ] })",
     "defaultState: no state \"B\""},
    {"TransitionToNowhere", R"({ "states": [ { "name": "A" } ],
                                 "transitions": [ { "from": "A", "to": "B", "exitTime": 1 } ] })",
     "transitions[0].to: no state \"B\""},
    {"TransitionWithNothingToWaitFor", R"({ "states": [ { "name": "A" }, { "name": "B" } ],
                                            "transitions": [ { "from": "A", "to": "B" } ] })",
     "needs a condition or an exit time"},
    {"ConditionOnUnknownParameter", R"({ "states": [ { "name": "A" }, { "name": "B" } ],
        "transitions": [ { "from": "A", "to": "B",
                           "conditions": [ { "parameter": "go", "mode": "if" } ] } ] })",
     "conditions[0].parameter: no parameter \"go\""},
    {"ModeThatDoesNotFitTheParameter", R"({ "parameters": [ { "name": "go", "type": "trigger" } ],
        "states": [ { "name": "A" }, { "name": "B" } ],
        "transitions": [ { "from": "A", "to": "B",
                           "conditions": [ { "parameter": "go", "mode": "greater" } ] } ] })",
     "does not apply to parameter \"go\""},
    {"HookOfAnUnregisteredType",
     R"({ "states": [ { "name": "A", "hooks": [ { "type": "Nope" } ] } ] })",
     "\"Nope\" is not a registered state hook"},
    {"HookTypeThatIsNotAHook",
     R"({ "states": [ { "name": "A", "hooks": [ { "type": "Tint" } ] } ] })",
     "\"Tint\" is not a registered state hook"},
    {"HookFieldOfTheWrongKind", R"({ "states": [ { "name": "A",
        "hooks": [ { "type": "JournalHook", "fields": { "entered": "many" } } ] } ] })",
     "fields.entered"},
    {"KeysOfMixedKinds", R"({ "states": [ { "name": "A", "clip": { "tracks": [
        { "component": "Tint", "field": "alpha",
          "keys": [ { "time": 0, "value": 1 }, { "time": 1, "value": [1, 2] } ] } ] } } ] })",
     "keys[1].value: differs in kind"},
    {"ActiveFlagFromANumber", R"({ "states": [ { "name": "A", "clip": { "tracks": [
        { "component": "GameObject", "field": "active",
          "keys": [ { "time": 0, "value": 1 } ] } ] } } ] })",
     "active flag takes true or false"},
};

TEST_P(BadControllers, AreRefusedWithTheirPlace) {
  auto read = ReadAnimatorController(GetParam().json, "Bad");
  // Ends the test here if the document was accepted, as there would be no error message to search.
  ASSERT_FALSE(read.ok());
  EXPECT_NE(read.errorMessage().find(GetParam().error), std::string::npos) << read.errorMessage();
}

INSTANTIATE_TEST_SUITE_P(Json, BadControllers, ::testing::ValuesIn(BAD_CONTROLLERS),
                         [](const auto& info) { return std::string(info.param.name); });

// The events are listed as shoot at 0.4 and aim at 0.1, so the checks by index also prove that the
// reader sorts them.
TEST(SkeletonJson, SkinsAndAnimationsWithEvents) {
  auto read = ReadSkeletonData(R"({ "name": "rovezod", "skins": ["default", "summer"],
      "animations": [ { "name": "idle", "duration": 1.2 },
                      { "name": "attack", "duration": 0.5,
                        "events": [ { "time": 0.4, "name": "shoot", "int": 2, "string": "x" },
                                    { "time": 0.1, "name": "aim" } ] } ] })");
  ASSERT_TRUE(read.ok()) << read.errorMessage();
  SkeletonDataAsset& data = **read;
  EXPECT_EQ(data.name(), "rovezod");
  EXPECT_TRUE(data.HasSkin("summer"));
  EXPECT_EQ(data.skins().size(), 2u);
  const SkeletonAnimationData* attack = data.FindAnimation("attack");
  ASSERT_NE(attack, nullptr);
  ASSERT_EQ(attack->events.size(), 2u);
  EXPECT_EQ(attack->events[0].name, "aim");  // in time order
  EXPECT_EQ(attack->events[1].intValue, 2);
  EXPECT_EQ(attack->events[1].stringValue, "x");
  EXPECT_EQ(data.artFacing(), 1) << "art looks right unless the document says otherwise";
}

// The last case shows that an empty object is a valid skeleton, unlike a controller, which needs
// at least one state.
TEST(SkeletonJson, TheArtLooksTheWayTheDocumentSays) {
  struct Case {
    const char* json;
    int artFacing;
  };
  const Case cases[] = {
      {R"({ "facing": "left" })", -1},
      {R"({ "facing": "right" })", 1},
      {R"({ })", 1},
  };
  for (const Case& c : cases) {
    // Adds the document to a failure's output, since the cases share the same assertions.
    SCOPED_TRACE(c.json);
    auto read = ReadSkeletonData(c.json, "nurse");
    ASSERT_TRUE(read.ok()) << read.errorMessage();
    EXPECT_EQ((*read)->artFacing(), c.artFacing);
  }
}

class BadSkeletons : public ::testing::TestWithParam<BadDocument> {};

// Facing has two rows because a wrong word and a wrong type give different messages: -1 is what
// artFacing() returns for left, yet the document must use the word.
const BadDocument BAD_SKELETONS[] = {
    {"NotJson", "skeleton", "not valid JSON"},
    {"SkinNotAText", R"({ "skins": [ 3 ] })", "skins[0]: expected a skin name"},
    {"FacingUnknown", R"({ "facing": "up" })", "facing: expected \"left\" or \"right\""},
    {"FacingNotAText", R"({ "facing": -1 })", "facing: expected a text"},
    {"AnimationWithoutName", R"({ "animations": [ { "duration": 1 } ] })",
     "animations[0].name: missing"},
    {"DuplicateAnimation", R"({ "animations": [ { "name": "a" }, { "name": "a" } ] })",
     "animation \"a\" twice"},
    {"EventAfterTheEnd", R"({ "animations": [ { "name": "a", "duration": 1,
                              "events": [ { "time": 2, "name": "e" } ] } ] })",
     "animations[0].events[0].time: outside the animation"},
};

TEST_P(BadSkeletons, AreRefusedWithTheirPlace) {
  auto read = ReadSkeletonData(GetParam().json, "bad");
  ASSERT_FALSE(read.ok());
  EXPECT_NE(read.errorMessage().find(GetParam().error), std::string::npos) << read.errorMessage();
}

// Both tables have a NotJson row and the same prefix; the suite name keeps the two tests apart.
INSTANTIATE_TEST_SUITE_P(Json, BadSkeletons, ::testing::ValuesIn(BAD_SKELETONS),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
