#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/testing/Harness.h"
#include "tests/engine/anim/AnimProbes.h"

namespace engine {
namespace {

using animtest::Calls;
using animtest::EventProbe;
using animtest::JournalHook;
using Lines = std::vector<std::string>;
using Mode = AnimatorConditionMode;

class AnimatorStateMachineTest : public ::testing::Test {
 protected:
  void SetUp() override { Calls().clear(); }

  Animator* Spawn(AnimatorController& controller, const char* name = "Unit") {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<EventProbe>();
    auto* animator = go->AddComponent<Animator>();
    animator->SetController(&controller);
    return animator;
  }

  // Idle (looping) is left for Hit by the trigger "hit" from any state; Hit (0.5 s) goes back
  // to Idle at its end.
  static void AddHitReaction(AnimatorController& c) {
    c.AddTrigger("hit");
    c.AddState("Idle", &c.AddClip("idle", 1, true));
    c.AddState("Hit", &c.AddClip("hit", 0.5f, false));
    AnimatorTransition& toHit = c.AddTransition(AnimatorController::ANY_STATE_NAME, "Hit");
    toHit.canTransitionToSelf = false;
    c.AddCondition(toHit, "hit", Mode::If);
    c.AddTransition("Hit", "Idle").ExitTime(1);
  }

  testing::TestEngine engine{0.125f};
};

TEST_F(AnimatorStateMachineTest, ATriggerIsConsumedByTheTransitionThatTakesIt) {
  AnimatorController c("Unit");
  AddHitReaction(c);
  Animator* a = Spawn(c);
  a->SetTrigger("hit");
  EXPECT_TRUE(a->GetBool("hit"));
  EXPECT_EQ(a->currentStateName(), "Idle");  // taken in step 8, not when set
  engine.Step();
  EXPECT_EQ(a->currentStateName(), "Hit");
  EXPECT_FALSE(a->GetBool("hit"));
  engine.StepFrames(4);  // 0.5 s: Hit ends and returns to Idle, and stays there
  EXPECT_EQ(a->currentStateName(), "Idle");
  engine.StepFrames(4);
  EXPECT_EQ(a->currentStateName(), "Idle");
}

// A trigger no transition could take yet stays set, and is taken as soon as one can; resetting it
// first drops it.
TEST_F(AnimatorStateMachineTest, AnUnconsumedTriggerWaitsUntilResetOrTaken) {
  AnimatorController c("Unit");
  AddHitReaction(c);
  Animator* kept = Spawn(c, "Kept");
  Animator* reset = Spawn(c, "Reset");
  for (Animator* a : {kept, reset}) a->SetTrigger("hit");
  engine.Step();  // both enter Hit, which then plays for the whole frame
  for (Animator* a : {kept, reset}) a->SetTrigger("hit");  // Hit cannot re-enter itself
  reset->ResetTrigger("hit");
  engine.StepFrames(2);
  EXPECT_EQ(kept->currentStateName(), "Hit");
  EXPECT_TRUE(kept->GetBool("hit"));
  engine.Step();  // Hit is over: Idle, and at once Hit again for the kept trigger
  EXPECT_EQ(kept->currentStateName(), "Hit");
  EXPECT_FLOAT_EQ(kept->normalizedTime(), 0.0f);
  EXPECT_FALSE(kept->GetBool("hit"));
  EXPECT_EQ(reset->currentStateName(), "Idle");
}

// An exit-time transition is taken at the exact exit point: the events up to it fire first and
// the rest of the frame's time goes to the next state, whose early events fire in the same frame.
TEST_F(AnimatorStateMachineTest, AnExitTimeTransitionHandsOnTheRestOfTheFrame) {
  AnimatorController c("Chain");
  c.AddState("A",
             &c.AddClip("a", 0.375f, false).AddEvent(0.375f, "Mark", MethodArg::String("A end")));
  c.AddState("B", &c.AddClip("b", 1, true).AddEvent(0.0625f, "Mark", MethodArg::String("B early")));
  c.AddTransition("A", "B").ExitTime(1);
  Animator* a = Spawn(c);
  engine.SetFrameDelta(0.25f);
  engine.Step();
  EXPECT_EQ(a->currentStateName(), "A");
  engine.Step();  // A reaches its end 0.125 s into this frame; B gets the other 0.125 s
  EXPECT_EQ(Calls(), (Lines{"2:A end", "2:B early"}));
  EXPECT_EQ(a->currentStateName(), "B");
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.125f);
}

// An exit time is a lower bound: past it, the transition waits for its conditions and is taken in
// the first step they hold. A looping state counts its loops in its normalized time.
TEST_F(AnimatorStateMachineTest, AnExitTimeWaitsForItsConditions) {
  AnimatorController c("Gate");
  c.AddBool("go");
  c.AddState("Loop", &c.AddClip("loop", 0.5f, true));
  c.AddState("Next", &c.AddClip("next", 1, false));
  c.AddCondition(c.AddTransition("Loop", "Next").ExitTime(1.5f), "go", Mode::If);
  Animator* a = Spawn(c);
  a->SetBool("go", true);
  engine.StepFrames(5);  // 0.625 s: normalized 1.25, not yet 1.5
  EXPECT_EQ(a->currentStateName(), "Loop");
  EXPECT_FLOAT_EQ(a->normalizedTime(), 1.25f);
  a->SetBool("go", false);
  engine.StepFrames(4);
  EXPECT_EQ(a->currentStateName(), "Loop");
  a->SetBool("go", true);
  engine.Step();  // taken before time moves on; Next gets the whole frame
  EXPECT_EQ(a->currentStateName(), "Next");
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.125f);
}

TEST_F(AnimatorStateMachineTest, PlayKeepsTheStatePlayingGoing) {
  AnimatorController c("Plays");
  c.AddState("Idle", &c.AddClip("idle", 1, true));
  c.AddState("Run", &c.AddClip("run", 1, true));
  c.AddHook<JournalHook>("Run").label = "run";
  Animator* a = Spawn(c);
  a->Play("Run");
  EXPECT_EQ(a->currentStateName(), "Run");  // at once
  engine.StepFrames(2);
  a->Play("Run");
  engine.Step();
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.375f);
  EXPECT_EQ(Calls(), (Lines{"run.enter Run"}));
  a->Play("Idle");
  a->Play("Run");  // not playing any more: starts over
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.0f);
  EXPECT_EQ(Calls(), (Lines{"run.enter Run", "run.exit Run", "run.enter Run"}));
}

TEST_F(AnimatorStateMachineTest, RebindReturnsToTheDefaultStateAndParameters) {
  AnimatorController c("Win");
  c.AddBool("hang", false);
  c.AddInt("AnimNumber", 2);
  c.AddState("Idle", &c.AddClip("idle", 1, true));
  c.AddState("Run", &c.AddClip("run", 1, true));
  c.AddHook<JournalHook>("Run").label = "run";
  c.AddHook<JournalHook>("Idle").label = "idle";
  Animator* a = Spawn(c);
  a->Play("Run");
  a->SetBool("hang", true);
  a->SetInteger("AnimNumber", 7);
  engine.StepFrames(3);
  Calls().clear();
  a->Rebind();
  EXPECT_EQ(a->currentStateName(), "Idle");
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.0f);
  EXPECT_FALSE(a->GetBool("hang"));
  EXPECT_EQ(a->GetInteger("AnimNumber"), 2);
  EXPECT_EQ(Calls(), (Lines{"run.exit Run", "idle.enter Idle"}));
}

// On a change the state left hears of it before the state entered; a state played from inside a
// hook is entered after the change under way has finished.
TEST_F(AnimatorStateMachineTest, HooksRunExitBeforeEnterAndQueueTheirOwnChanges) {
  AnimatorController c("Hooks");
  c.AddTrigger("go");
  c.AddState("A", &c.AddClip("a", 1, true));
  c.AddState("B", &c.AddClip("b", 1, true));
  c.AddState("C", &c.AddClip("c", 1, true));
  c.AddHook<JournalHook>("A").label = "a";
  auto& b = c.AddHook<JournalHook>("B");
  b.label = "b";
  b.playOnEnter = "C";
  c.AddHook<JournalHook>("B").label = "b2";
  c.AddHook<JournalHook>("C").label = "c";
  c.AddCondition(c.AddTransition("A", "B"), "go", Mode::If);
  Animator* a = Spawn(c);
  EXPECT_EQ(Calls(), (Lines{"a.enter A"}));
  a->SetTrigger("go");
  engine.Step();
  EXPECT_EQ(Calls(), (Lines{"a.enter A", "a.exit A", "b.enter B", "b2.enter B", "b.exit B",
                            "b2.exit B", "c.enter C"}));
  EXPECT_EQ(a->currentStateName(), "C");
}

// A hook that switches its animator's object off ends the change there: the hooks after it do not
// run, and the animator starts over from its default state when the object is switched on again.
TEST_F(AnimatorStateMachineTest, AHookThatHidesTheObjectStopsTheHooksAfterIt) {
  AnimatorController c("Die");
  c.AddState("Idle", &c.AddClip("idle", 1, true));
  c.AddState("Die", &c.AddClip("die", 1, false));
  auto& hide = c.AddHook<JournalHook>("Die");
  hide.label = "hide";
  hide.hideOnEnter = true;
  c.AddHook<JournalHook>("Die").label = "after";
  Animator* a = Spawn(c);
  a->Play("Die");
  EXPECT_EQ(Calls(), (Lines{"hide.enter Die"}));
  EXPECT_FALSE(a->isPlaying());
  engine.Step();
  a->gameObject()->SetActive(true);
  EXPECT_EQ(a->currentStateName(), "Idle");
}

// Each animator has its own copies of the hooks, made from the controller's prototypes.
TEST_F(AnimatorStateMachineTest, EveryAnimatorHasItsOwnHooks) {
  AnimatorController c("Shared");
  c.AddState("Idle", &c.AddClip("idle", 1, true));
  c.AddState("Attack", &c.AddClip("attack", 1, true));
  JournalHook& prototype = c.AddHook<JournalHook>("Attack");
  prototype.label = "attack";
  Animator* one = Spawn(c, "One");
  Animator* two = Spawn(c, "Two");
  one->Play("Attack");
  one->Play("Idle");
  one->Play("Attack");
  two->Play("Attack");
  EXPECT_EQ(Calls(), (Lines{"attack.enter Attack", "attack.exit Attack", "attack.enter Attack",
                            "attack.enter Attack"}));
  EXPECT_EQ(prototype.entered, 0);
}

TEST_F(AnimatorStateMachineTest, ControllersSwapByResourcePath) {
  auto first = std::make_unique<AnimatorController>("First");
  first->AddState("Idle", &first->AddClip("idle", 1, true));
  first->AddHook<JournalHook>("Idle").label = "first";
  AnimatorController& second = AnimatorControllerLibrary::Register(
      "AnimatorControllers/Second", std::make_unique<AnimatorController>("Second"));
  second.AddInt("AnimNumber", 4);
  second.AddState("Stand", &second.AddClip("stand", 1, true));
  Animator* a = Spawn(*first);
  a->Play("Idle");
  ASSERT_TRUE(a->SetController("AnimatorControllers/Second").ok());
  EXPECT_EQ(a->controller(), &second);
  EXPECT_EQ(a->currentStateName(), "Stand");
  EXPECT_EQ(a->GetInteger("AnimNumber"), 4);
  EXPECT_EQ(Calls(), (Lines{"first.enter Idle", "first.exit Idle"}));

  LogCapture log;
  Result<void> missing = a->SetController("AnimatorControllers/Nobody");
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.errorMessage().find("AnimatorControllers/Nobody"), std::string::npos);
  EXPECT_TRUE(log.Contains("AnimatorControllers/Nobody"));
  EXPECT_EQ(a->currentStateName(), "Stand");

  // The resource layer's resolver answers for paths nobody registered.
  AnimatorControllerLibrary::SetResolver(
      [&](std::string_view path) -> Result<Ref<AnimatorController>> {
        if (path == "AnimatorControllers/First") return Ref<AnimatorController>(first.get());
        return Fail("not a resource");
      });
  ASSERT_TRUE(a->SetController("AnimatorControllers/First").ok());
  EXPECT_EQ(a->currentStateName(), "Idle");
}

// A controller registered by handle is found while its owner keeps it, and not after.
TEST_F(AnimatorStateMachineTest, AHandleRegistrationLastsAsLongAsItsController) {
  auto owned = std::make_unique<AnimatorController>("Borrowed");
  AnimatorControllerLibrary::Register("AnimatorControllers/Borrowed",
                                      Ref<AnimatorController>(owned.get()));
  auto found = AnimatorControllerLibrary::Find("AnimatorControllers/Borrowed");
  ASSERT_TRUE(found.ok());
  EXPECT_EQ(found->Get(), owned.get());
  owned.reset();
  EXPECT_FALSE(AnimatorControllerLibrary::Find("AnimatorControllers/Borrowed").ok());
}

// Deactivation drops the state and the parameters; parameters set while inactive are kept for
// the next activation, which enters the default state again (panels replay their opening).
TEST_F(AnimatorStateMachineTest, ActivationRestartsTheDefaultStateAndKeepsParametersSetMeanwhile) {
  AnimatorController c("Panel");
  c.AddInt("AnimNumber");
  c.AddState("Open", &c.AddClip("open", 1, false));
  c.AddState("Variant", &c.AddClip("variant", 1, false));
  c.AddHook<JournalHook>("Open").label = "open";
  c.AddCondition(c.AddTransition("Open", "Variant"), "AnimNumber", Mode::Equals, 5);
  Animator* a = Spawn(c, "Panel");
  GameObject* panel = a->gameObject();
  a->SetInteger("AnimNumber", 3);
  engine.Step();
  panel->SetActive(false);
  EXPECT_EQ(a->currentStateName(), "");
  EXPECT_EQ(a->GetInteger("AnimNumber"), 0);
  a->SetInteger("AnimNumber", 5);
  panel->SetActive(true);
  EXPECT_EQ(a->currentStateName(), "Open");
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.0f);
  engine.Step();
  EXPECT_EQ(a->currentStateName(), "Variant");
  EXPECT_EQ(Calls(), (Lines{"open.enter Open", "open.enter Open", "open.exit Open"}));
}

TEST_F(AnimatorStateMachineTest, CopiesOfATemplateAnimateOnTheirOwn) {
  AnimatorController c("Unit");
  AddHitReaction(c);
  auto prefab = GameObject::CreateTemplate("Maid");
  prefab->AddComponent<Animator>()->SetController(&c);
  Animator* one = Instantiate(*prefab)->GetComponent<Animator>();
  Animator* two = Instantiate(*prefab)->GetComponent<Animator>();
  ASSERT_TRUE(one && two);
  EXPECT_EQ(one->currentStateName(), "Idle");
  one->SetTrigger("hit");
  engine.Step();
  EXPECT_EQ(one->currentStateName(), "Hit");
  EXPECT_EQ(two->currentStateName(), "Idle");
}

TEST_F(AnimatorStateMachineTest, MisuseLogsAndChangesNothing) {
  AnimatorController c("Unit");
  AddHitReaction(c);
  Animator* a = Spawn(c);
  LogCapture log;
  a->Play("Nowhere");
  a->SetTrigger("nothing");
  a->SetBool("hit", true);  // a trigger, not a bool
  a->SetFloat("hit", 1);
  AnimatorStateInfo other = a->GetCurrentStateInfo(1);
  engine.Step();
  EXPECT_EQ(a->currentStateName(), "Idle");
  EXPECT_EQ(other.name, "");
  EXPECT_TRUE(log.Contains("no state \"Nowhere\""));
  EXPECT_TRUE(log.Contains("no parameter \"nothing\""));
  EXPECT_TRUE(log.Contains("is a trigger, not a bool"));
  EXPECT_TRUE(log.Contains("is a trigger, not a float"));
  EXPECT_TRUE(log.Contains("layer 1"));
}

TEST_F(AnimatorStateMachineTest, AnAnimatorWhoseControllerIsFreedStops) {
  auto& c = AnimatorControllerLibrary::Register("Temp", std::make_unique<AnimatorController>("T"));
  AddHitReaction(c);
  Animator* a = Spawn(c);
  AnimatorControllerLibrary::Unregister("Temp");
  LogCapture log;
  engine.Step();
  EXPECT_EQ(a->currentStateName(), "");
  EXPECT_FALSE(a->isPlaying());
  EXPECT_TRUE(log.Contains("controller is gone"));
  a->Play("Idle");  // harmless
}

// Data or hooks that would change states forever are cut off instead of hanging the frame.
TEST_F(AnimatorStateMachineTest, EndlessStateChangesAreBounded) {
  AnimatorController flip("Flip");
  flip.AddBool("on", true);
  flip.AddState("A", &flip.AddClip("a", 1, true));
  flip.AddState("B", &flip.AddClip("b", 1, true));
  flip.AddCondition(flip.AddTransition("A", "B"), "on", Mode::If);
  flip.AddCondition(flip.AddTransition("B", "A"), "on", Mode::If);
  Animator* a = Spawn(flip, "Flip");
  engine.Step();
  EXPECT_FALSE(a->currentStateName().empty());

  AnimatorController ping("Ping");
  ping.AddState("A", &ping.AddClip("a", 1, true));
  ping.AddState("B", &ping.AddClip("b", 1, true));
  ping.AddHook<JournalHook>("A").playOnEnter = "B";
  ping.AddHook<JournalHook>("B").playOnEnter = "A";
  LogCapture log;
  Animator* b = Spawn(ping, "Ping");
  EXPECT_TRUE(log.Contains("keep changing the state"));
  engine.Step();
  EXPECT_TRUE(b->isPlaying());
}

}  // namespace
}  // namespace engine
