#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"
#include "tests/engine/anim/AnimProbes.h"

namespace engine {
namespace {

using animtest::Calls;
using animtest::EventProbe;
using Lines = std::vector<std::string>;

// One state playing a 1 s clip with events A at 0, B at 0.25, C at 0.5 and D at 1 (its end).
std::unique_ptr<AnimatorController> MarkedClip(bool loop) {
  auto c = std::make_unique<AnimatorController>("Marks");
  AnimationClip& clip = c->AddClip("marks", 1.0f, loop);
  clip.AddEvent(0.0f, "Mark", MethodArg::String("A"));
  clip.AddEvent(0.25f, "Mark", MethodArg::String("B"));
  clip.AddEvent(0.5f, "Mark", MethodArg::String("C"));
  clip.AddEvent(1.0f, "Mark", MethodArg::String("D"));
  c->AddState("Play", &clip);
  return c;
}

struct EventTimingCase {
  const char* name;
  bool loop;
  float speed;
  AnimatorUpdateMode mode;
  float timeScale;
  float frameDelta;  // real seconds per frame (the engine clamps to 1/3 s)
  int frames;
  Lines expected;  // "<frame>:<event>"
};

class EventTiming : public ::testing::TestWithParam<EventTimingCase> {
 protected:
  void SetUp() override { Calls().clear(); }
  testing::TestEngine engine;
};

// Frame deltas are binary fractions so that the boundaries are exact: an event exactly at the
// end of a frame's window belongs to that frame.
const EventTimingCase EVENT_TIMING_CASES[] = {
    {"NormalSpeed",
     false,
     1,
     AnimatorUpdateMode::Normal,
     1,
     0.125f,
     12,
     {"1:A", "2:B", "4:C", "8:D"}},
    {"SpeedTwo", false, 2, AnimatorUpdateMode::Normal, 1, 0.125f, 6, {"1:A", "1:B", "2:C", "4:D"}},
    {"SpeedZeroFreezes", false, 0, AnimatorUpdateMode::Normal, 1, 0.125f, 10, {}},
    // A 10 s hitch is clamped to 1/3 s: three frames cover the clip, every event once.
    {"LargeDeltaIsClamped",
     false,
     1,
     AnimatorUpdateMode::Normal,
     1,
     10.0f,
     5,
     {"1:A", "1:B", "2:C", "3:D"}},
    {"TimeScaleHalvesScaledTime",
     false,
     1,
     AnimatorUpdateMode::Normal,
     0.5f,
     0.125f,
     16,
     {"1:A", "4:B", "8:C", "16:D"}},
    {"ScaledStandsStillAtTimeScaleZero", false, 1, AnimatorUpdateMode::Normal, 0, 0.125f, 10, {}},
    {"UnscaledPlaysAtTimeScaleZero",
     false,
     1,
     AnimatorUpdateMode::UnscaledTime,
     0,
     0.125f,
     8,
     {"1:A", "2:B", "4:C", "8:D"}},
    // The end of a loop (D) and the start of the next (A) fall on the same instant: D first.
    {"LoopRepeatsEveryCycle",
     true,
     1,
     AnimatorUpdateMode::Normal,
     1,
     0.125f,
     12,
     {"1:A", "2:B", "4:C", "8:D", "8:A", "10:B", "12:C"}},
    // 10 × 1/3 s: more than three loops in one frame, each event of each loop once, in order.
    {"ManyLoopsInOneFrame",
     true,
     10,
     AnimatorUpdateMode::Normal,
     1,
     1.0f / 3,
     1,
     {"1:A", "1:B", "1:C", "1:D", "1:A", "1:B", "1:C", "1:D", "1:A", "1:B", "1:C", "1:D", "1:A",
      "1:B"}},
};

TEST_P(EventTiming, EachEventFiresOnceInTheFrameThatReachesIt) {
  const EventTimingCase& c = GetParam();
  auto controller = MarkedClip(c.loop);
  GameObject* go = GameObject::Create("Unit");
  go->AddComponent<EventProbe>();
  auto* animator = go->AddComponent<Animator>();
  animator->SetController(controller.get());
  animator->speed = c.speed;
  animator->updateMode = c.mode;
  Time::SetTimeScale(c.timeScale);
  engine.SetFrameDelta(c.frameDelta);
  engine.StepFrames(c.frames);
  EXPECT_EQ(Calls(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Animator, EventTiming, ::testing::ValuesIn(EVENT_TIMING_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

class AnimatorEventTest : public ::testing::Test {
 protected:
  void SetUp() override { Calls().clear(); }

  // An object with a probe and an animator playing `controller`.
  Animator* Spawn(AnimatorController& controller, const char* name = "Unit") {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<EventProbe>();
    auto* animator = go->AddComponent<Animator>();
    animator->SetController(&controller);
    return animator;
  }

  testing::TestEngine engine{0.125f};
};

// Events pass their argument to a handler of that kind; an int reaches a float parameter; a
// handler without a parameter takes an event with one; a handler with one gets zero from an
// event without. Every component of the object that has the method receives the event.
TEST_F(AnimatorEventTest, ArgumentsReachEveryReceiverOnTheObject) {
  AnimatorController c("Args");
  AnimationClip& clip = c.AddClip("args", 1.0f, false);
  clip.AddEvent(0.1f, "Count", MethodArg::Int(7));
  clip.AddEvent(0.1f, "Scale", MethodArg::Float(1.5f));
  clip.AddEvent(0.1f, "Scale", MethodArg::Int(3));
  clip.AddEvent(0.1f, "Ping", MethodArg::String("ignored"));
  clip.AddEvent(0.1f, "Count");
  c.AddState("Only", &clip);
  Animator* animator = Spawn(c);
  animator->gameObject()->AddComponent<EventProbe>()->label = "second";
  engine.Step();
  EXPECT_EQ(Calls(), (Lines{"1:Count 7", "1:second.Count 7", "1:Scale 1.5", "1:second.Scale 1.5",
                            "1:Scale 3", "1:second.Scale 3", "1:Ping", "1:second.Ping", "1:Count 0",
                            "1:second.Count 0"}));
}

// An event nobody handles is reported once, not at every loop.
TEST_F(AnimatorEventTest, AnEventWithoutReceiverWarnsOnce) {
  AnimatorController c("Lonely");
  c.AddState("Loop", &c.AddClip("loop", 0.25f, true).AddEvent(0.1f, "NobodyHasThis"));
  LogCapture log;
  Spawn(c);
  engine.StepFrames(8);
  EXPECT_EQ(log.Count("'NobodyHasThis'"), 1u);
}

// An event whose handler destroys or deactivates the object, disables the animator or changes
// its state stops the events left in that frame (here C, at the same instant, and D after it).
struct StopCase {
  const char* name;
  const char* function;
  MethodArg argument;
  Lines expected;
};

class EventStops : public AnimatorEventTest, public ::testing::WithParamInterface<StopCase> {};

const StopCase STOP_CASES[] = {
    {"Destroy", "Kill", {}, {"1:Kill"}},
    {"Deactivate", "Hide", {}, {"1:Hide"}},
    {"DisableAnimator", "StopAnimator", {}, {"1:StopAnimator"}},
    // Play is a reflected method of the animator itself, so a clip can call it.
    {"PlayAnotherState", "Play", MethodArg::String("Other"), {"2:other"}},
};

TEST_P(EventStops, TheRestOfTheFrameIsDropped) {
  const StopCase& s = GetParam();
  AnimatorController c("Stops");
  AnimationClip& clip = c.AddClip("stops", 0.5f, false);
  clip.AddEvent(0.0625f, s.function, s.argument);
  clip.AddEvent(0.0625f, "Mark", MethodArg::String("C"));
  clip.AddEvent(0.125f, "Mark", MethodArg::String("D"));
  c.AddState("Start", &clip);
  c.AddState("Other",
             &c.AddClip("other", 1, false).AddEvent(0, "Mark", MethodArg::String("other")));
  Spawn(c);
  engine.StepFrames(4);
  EXPECT_EQ(Calls(), s.expected);
}

INSTANTIATE_TEST_SUITE_P(Animator, EventStops, ::testing::ValuesIn(STOP_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The animators advance in step 8: after Update and the routines, before LateUpdate.
class StepProbe : public Behaviour {
  VESTREL_OBJECT(StepProbe, Behaviour)
 public:
  void Update() override {
    Calls().push_back(Str("Update step ", Engine::Current()->currentStep()));
  }
  void LateUpdate() override { Calls().push_back("LateUpdate"); }
  void Mark(const std::string& tag) {
    Calls().push_back(Str(tag, " step ", Engine::Current()->currentStep()));
  }
};
VESTREL_TYPE(StepProbe) { type.Method("Mark", &StepProbe::Mark); }

TEST_F(AnimatorEventTest, EventsFireInFrameStepEight) {
  AnimatorController c("Steps");
  c.AddState("Only", &c.AddClip("e", 1, false).AddEvent(0, "Mark", MethodArg::String("event")));
  GameObject* go = GameObject::Create("Unit");
  go->AddComponent<StepProbe>();
  go->AddComponent<Animator>()->SetController(&c);
  engine.Step();  // Start
  EXPECT_EQ(Calls(), (Lines{"Update step 6", "event step 8", "LateUpdate"}));
}

}  // namespace
}  // namespace engine
