/*
 * Checks coroutines that a behaviour starts and the engine resumes frame by frame. Each routine
 * writes to a trace or sets a flag or counter through a pointer, often with the frame number, and
 * the tests step the engine to see when it went on. Starting runs a routine at once up to its
 * first wait; after that it moves only while the engine steps. The tests cover the kinds of waits,
 * nesting, the order of resuming, and the ways to end: by handle, by exception, or by destroying
 * or deactivating the object.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

class Host : public Behaviour {
  VESTREL_OBJECT(Host, Behaviour)
};
VESTREL_TYPE(Host) {}

struct Trace {
  std::vector<std::string> lines;
  void Add(std::string s) { lines.push_back(std::move(s)); }
};

// The trace is passed by pointer and used again after the wait, so it has to outlive the routine.
// This holds for the other routines here too.
Routine WaitsOnce(Trace* trace) {
  trace->Add("before");
  co_await NextFrame{};
  trace->Add(Str("after@", Time::frameCount()));
}

class RoutineTest : public ::testing::Test {
 protected:
  // Comes first because the members below create objects in it, and members are built in the order
  // of declaration. The frame length of 0.02 s is the basis of the frame counts in the tests.
  testing::TestEngine engine{0.02f};
  GameObject* go = GameObject::Create("Host");
  Host* host = go->AddComponent<Host>();
  Trace trace;
};

TEST_F(RoutineTest, StartRunsAtOnceUpToTheFirstWait) {
  engine.Step();  // frame 1
  host->StartRoutine(WaitsOnce(&trace));
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"before"}));
  engine.Step();
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"before", "after@2"}));
}

Routine PollsUntil(Trace* trace, bool* flag) {
  // The condition reads the flag through a pointer on each test, so the test body can change the
  // outcome between two frames.
  co_await WaitUntil([trace, flag] {
    trace->Add(Str("test@", Time::frameCount()));
    return *flag;
  });
  trace->Add(Str("done@", Time::frameCount()));
}

TEST_F(RoutineTest, WaitUntilIsFirstTestedInTheNextFrame) {
  bool flag = true;  // already true: still not tested in the starting frame
  engine.Step();
  host->StartRoutine(PollsUntil(&trace, &flag));
  EXPECT_TRUE(trace.lines.empty());
  engine.Step();
  // When the condition holds, the routine goes on in that same frame and not one later.
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"test@2", "done@2"}));

  trace.lines.clear();
  flag = false;
  host->StartRoutine(PollsUntil(&trace, &flag));
  engine.Step();
  engine.Step();
  flag = true;
  engine.Step();
  // Started after frame 2, so the first test falls in frame 3. The flag is set after frame 4 and
  // seen in frame 5.
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"test@3", "test@4", "test@5", "done@5"}));
}

Routine Sleeps(bool* done, float seconds, bool realtime) {
  if (realtime)
    co_await WaitForSecondsRealtime(seconds);
  else
    co_await WaitForSeconds(seconds);
  *done = true;
}

TEST_F(RoutineTest, ScaledWaitsStallAtTimeScaleZeroWhileRealTimeWaitsGoOn) {
  bool scaled = false, real = false;
  host->StartRoutine(Sleeps(&scaled, 0.1f, false));
  host->StartRoutine(Sleeps(&real, 0.1f, true));
  // Both waits have already begun when time stops, so the scale must be applied frame by frame and
  // not just read at the start.
  Time::SetTimeScale(0);
  engine.StepFrames(10);
  EXPECT_FALSE(scaled);
  EXPECT_TRUE(real);
  Time::SetTimeScale(1);
  engine.StepFrames(4);
  // Four frames of 0.02 s make 0.08 s, still short of 0.1 s. The frames at scale 0 added nothing.
  EXPECT_FALSE(scaled);
  engine.Step();  // the fifth 0.02 s frame gathers the full 0.1 s
  EXPECT_TRUE(scaled);
}

TEST_F(RoutineTest, ScaledWaitResumesOnTheFirstFrameThatReachesItsLength) {
  // A frame adds its length times the scale. At 0.02 s and scale 2 that is 0.04 s, so a wait of
  // 0.1 s ends in the third frame at 0.12 s. A wait of zero still takes one frame.
  struct Case {
    float frameDelta, scale, wait;
    int frames;  // frames until it resumes
  } cases[] = {
      {0.02f, 1, 0.1f, 5}, {0.02f, 2, 0.1f, 3}, {0.02f, 0.5f, 0.1f, 10},
      {0.1f, 1, 0.25f, 3}, {0.02f, 1, 0.0f, 1}, {0.5f, 1, 0.3f, 1},
  };
  for (const Case& c : cases) {
    engine.SetFrameDelta(c.frameDelta);
    Time::SetTimeScale(c.scale);
    bool done = false;
    host->StartRoutine(Sleeps(&done, c.wait, false));
    int frames = 0;
    // The limit turns a wait that never ends into a failed check instead of a hanging test.
    while (!done && frames < 100) {
      engine.Step();
      ++frames;
    }
    EXPECT_EQ(frames, c.frames) << "delta " << c.frameDelta << " scale " << c.scale << " wait "
                                << c.wait;
  }
}

Routine CountsFrames(int* count) {
  WaitForSeconds wait(0.04f);  // one wait object, reused
  for (;;) {
    // Each co_await starts the 0.04 s anew, so the counter goes up every second frame of 0.02 s.
    // Left-over progress in the reused object would make later rounds shorter.
    co_await wait;
    ++*count;
  }
}

TEST_F(RoutineTest, StopsOnDestroyAndDeactivateButNotOnDisable) {
  int ticks = 0;
  host->StartRoutine(CountsFrames(&ticks));
  engine.StepFrames(4);
  EXPECT_EQ(ticks, 2);
  host->SetEnabled(false);
  engine.StepFrames(4);
  EXPECT_EQ(ticks, 4) << "disabling keeps routines going";

  go->SetActive(false);
  engine.StepFrames(4);
  EXPECT_EQ(ticks, 4) << "deactivating stops them";
  go->SetActive(true);
  engine.StepFrames(4);
  EXPECT_EQ(ticks, 4) << "and they do not come back";

  host->StartRoutine(CountsFrames(&ticks));
  engine.StepFrames(2);
  // The new routine adds one tick in two frames. Had the stopped one come back too, the count
  // would be higher.
  EXPECT_EQ(ticks, 5);
  Destroy(go);
  engine.StepFrames(4);
  EXPECT_EQ(ticks, 5);
  // The routine must also be gone from the engine's list, not merely left without being resumed.
  EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, DeactivatingAParentStopsTheChildsRoutines) {
  GameObject* child = go->CreateChild("Child");
  Host* childHost = child->AddComponent<Host>();
  int ticks = 0;
  childHost->StartRoutine(CountsFrames(&ticks));
  // The child itself is not switched off, but it is no longer active in the tree, and that is
  // enough to stop its routine.
  go->SetActive(false);
  engine.StepFrames(4);
  EXPECT_EQ(ticks, 0);
}

// Gets the address of its handle because the handle exists only once StartRoutine has returned. It
// may be read after the first wait, not before.
Routine StopsItself(Host* host, Trace* trace, RoutineHandle* self) {
  trace->Add("one");
  co_await NextFrame{};
  // A routine cannot be ended in the middle of its own step: the lines up to the next co_await
  // still run, and nothing after it does.
  host->StopRoutine(*self);
  trace->Add("still running until the next wait");
  co_await NextFrame{};
  trace->Add("never");
}

TEST_F(RoutineTest, ARoutineStoppedFromInsideEndsAtItsNextSuspension) {
  RoutineHandle handle;
  handle = host->StartRoutine(StopsItself(host, &trace, &handle));
  engine.StepFrames(3);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"one", "still running until the next wait"}));
  host->StopRoutine(handle);  // already over: harmless
  // An empty handle is accepted as well and stops nothing.
  host->StopRoutine(RoutineHandle{});
}

Routine DeactivatesOwnObject(GameObject* go, Trace* trace) {
  co_await NextFrame{};
  // This stops the routines of the object, including the one that is running. As with StopRoutine,
  // the current step is finished first.
  go->SetActive(false);
  trace->Add("ran to the end of this step");
  co_await NextFrame{};
  trace->Add("never");
}

TEST_F(RoutineTest, DeactivatingTheOwnerFromInsideTheRoutineEndsItSafely) {
  host->StartRoutine(DeactivatesOwnObject(go, &trace));
  engine.StepFrames(3);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"ran to the end of this step"}));
}

Routine Inner(Trace* trace, int id) {
  trace->Add(Str("inner", id, " start@", Time::frameCount()));
  co_await NextFrame{};
  trace->Add(Str("inner", id, " end@", Time::frameCount()));
}

Routine Outer(Trace* trace) {
  trace->Add(Str("outer start@", Time::frameCount()));
  // Awaiting another routine runs its first part at once, in the same frame, and holds this one
  // until the inner routine has ended.
  co_await Inner(trace, 1);
  trace->Add(Str("outer between@", Time::frameCount()));
  co_await Inner(trace, 2);
  trace->Add(Str("outer end@", Time::frameCount()));
}

TEST_F(RoutineTest, AwaitingARoutineStartsItAtOnceAndContinuesWhenItEnds) {
  engine.Step();
  host->StartRoutine(Outer(&trace));
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"outer start@1", "inner1 start@1"}));
  engine.StepFrames(2);
  // Nesting costs no extra frame: when inner1 ends in frame 2, the outer routine goes on and
  // starts inner2 within that frame.
  EXPECT_EQ(trace.lines, (std::vector<std::string>{
                             "outer start@1", "inner1 start@1", "inner1 end@2", "outer between@2",
                             "inner2 start@2", "inner2 end@3", "outer end@3"}));
}

TEST_F(RoutineTest, StoppingTheOuterRoutineEndsTheAwaitedOneToo) {
  RoutineHandle h = host->StartRoutine(Outer(&trace));
  host->StopRoutine(h);
  engine.StepFrames(3);
  // The two lines were written during StartRoutine, one by each routine. Neither may add another
  // after the stop.
  EXPECT_EQ(trace.lines.size(), 2u);
}

// The name is taken by value, so the routine holds its own copy. A reference to the temporary
// string would be dead after the first wait.
Routine Order(Trace* trace, std::string name) {
  for (int i = 0; i < 2; ++i) {
    co_await NextFrame{};
    trace->Add(name);
  }
}

TEST_F(RoutineTest, RoutinesResumeInTheOrderTheyWereStartedEvenAtTimeScaleZero) {
  Host* other = GameObject::Create("Other")->AddComponent<Host>();
  // The routines alternate between two hosts, and this one was created later. The result must
  // follow the order of the starts, not that of the objects.
  other->StartRoutine(Order(&trace, "a"));
  host->StartRoutine(Order(&trace, "b"));
  other->StartRoutine(Order(&trace, "c"));
  Time::SetTimeScale(0);
  engine.StepFrames(2);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"a", "b", "c", "a", "b", "c"}));
}

Routine WaitsFrames(Trace* trace, std::string name, int frames) {
  for (int i = 0; i < frames; ++i) co_await NextFrame{};
  trace->Add(name);
}

// Ended routines' records are reused by later starts: an old handle never reaches the routine
// that took its record, and start order holds among survivors and newcomers.
TEST_F(RoutineTest, AnEndedRoutinesHandleNeverStopsTheOneThatReusesItsRecord) {
  std::vector<RoutineHandle> old;
  for (int i = 0; i < 8; ++i) old.push_back(host->StartRoutine(WaitsFrames(&trace, "old", 1)));
  RoutineHandle survivor = host->StartRoutine(WaitsFrames(&trace, "survivor", 3));
  engine.StepFrames(2);  // the eight end and their records are set aside
  ASSERT_EQ(trace.lines.size(), 8u);
  trace.lines.clear();
  RoutineHandle fresh = host->StartRoutine(WaitsFrames(&trace, "fresh", 1));
  // If the record alone decided, one of these old handles could stop the fresh routine that now
  // uses it.
  for (RoutineHandle handle : old) host->StopRoutine(handle);
  engine.StepFrames(2);
  // Both end in the third frame: the survivor after three waits, the fresh one after a single
  // wait. The survivor was started earlier and so comes first.
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"survivor", "fresh"}));
  EXPECT_NE(fresh, survivor);
  EXPECT_EQ(engine.routines().runningCount(), 0u);
}

Routine Throws(Trace* trace) {
  co_await NextFrame{};
  trace->Add("about to fail");
  // The exception must not leave engine.Step(). It is logged with the owner, and the routine
  // beside it still gets its two ticks in four frames.
  throw std::runtime_error("bad data");
}

TEST_F(RoutineTest, AnExceptionIsLoggedWithTheOwnerAndEndsOnlyThatRoutine) {
  LogCapture log;
  int ticks = 0;
  host->StartRoutine(Throws(&trace));
  host->StartRoutine(CountsFrames(&ticks));
  engine.StepFrames(4);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"about to fail"}));
  EXPECT_TRUE(log.Contains("Host (Host)"));
  EXPECT_TRUE(log.Contains("bad data"));
  EXPECT_EQ(ticks, 2);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectOnlyLogs) {
  LogCapture log;
  go->SetActive(false);
  RoutineHandle h = host->StartRoutine(WaitsOnce(&trace));
  EXPECT_FALSE(h);
  // On an inactive object not even the part before the first wait runs, and the returned handle is
  // empty.
  EXPECT_TRUE(trace.lines.empty());
  EXPECT_TRUE(log.Contains("inactive"));
}

// Stands for a running operation whose end the test decides by setting the flag.
class FakeOperation : public AsyncOperation {
 public:
  bool done = false;
  bool IsDone() const override { return done; }
};

Routine AwaitsOperation(const FakeOperation* op, Trace* trace) {
  co_await WaitFor(*op);
  trace->Add(Str("done@", Time::frameCount()));
}

TEST_F(RoutineTest, WaitsOnAnAsynchronousOperation) {
  FakeOperation pending, finished;
  finished.done = true;
  engine.Step();
  host->StartRoutine(AwaitsOperation(&finished, &trace));
  // An operation that is already done causes no wait at all, unlike WaitUntil, which lets a frame
  // pass even when its condition holds.
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"done@1"})) << "a finished one goes on at once";
  host->StartRoutine(AwaitsOperation(&pending, &trace));
  engine.StepFrames(3);
  EXPECT_EQ(trace.lines.size(), 1u);
  pending.done = true;
  engine.Step();
  // Three steps after frame 1 lead to frame 4 with the operation still open. It is then marked
  // done and noticed in frame 5.
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"done@1", "done@5"}));
}

}  // namespace
}  // namespace engine
