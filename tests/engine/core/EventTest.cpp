/*
 * Covers three separate parts of the core: events with their listener lists, random ranges and
 * transform arithmetic. The event tests let listeners push numbers or words into a local vector
 * and compare it after each Invoke, so both the order and the number of calls are checked. The
 * random test swaps in a source with known draws to hit the exact ends of a range, then puts the
 * old one back. The transform tests build small parent and child trees with numbers that can be
 * worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

// Multiplies by 10 where Plain multiplies by 100, so a recorded number tells which listener ran.
// The pointer must be set before an event reaches OnValue, which uses it unchecked.
class Listener : public Behaviour {
  VESTREL_OBJECT(Listener, Behaviour)
 public:
  std::vector<int>* seen = nullptr;
  void OnValue(int v) { seen->push_back(v * 10); }
};
VESTREL_TYPE(Listener) {}

struct Plain {
  std::vector<int>* seen;
  void OnValue(int v) { seen->push_back(v * 100); }
};

TEST(Event, ListenersRunInOrderIncludingRepeatsAndPlainObjects) {
  Event<int> event;
  std::vector<int> seen;
  Plain plain{&seen};
  event.Add([&](int v) { seen.push_back(v); });
  event.Add(&plain, &Plain::OnValue);
  // The same object and method added twice count as two listeners, so Invoke(1) records 100 twice.
  event.Add(&plain, &Plain::OnValue);
  event.Invoke(1);
  EXPECT_EQ(seen, (std::vector<int>{1, 100, 100}));
  event.Remove(&plain, &Plain::OnValue);
  event.Remove(&plain, &Plain::OnValue);
  event.Remove(&plain, &Plain::OnValue);  // absent: harmless
  // Only the lambda is left after the removals, so the next Invoke(2) must record a single 2.
  seen.clear();
  event.Invoke(2);
  EXPECT_EQ(seen, (std::vector<int>{2}));
  Event<int> empty;
  empty.Invoke(3);
}

TEST(Event, OwnerBoundListenersAreSkippedAndPrunedOnceTheOwnerIsGone) {
  testing::TestEngine engine;
  std::vector<int> seen;
  Event<int> event;
  GameObject* go = GameObject::Create("Unit");
  Listener* l = go->AddComponent<Listener>();
  l->seen = &seen;
  event.Add(l, &Listener::OnValue);
  // Here the owner is passed separately from the code to run: the lambda knows nothing of the
  // object, but the Ref still ties its life to it.
  event.Add(Ref<Object>(go), [&](int v) { seen.push_back(v); });
  event.Invoke(1);
  EXPECT_EQ(seen, (std::vector<int>{10, 1}));
  Destroy(go);
  // Destroy takes effect in the next step; without this one the owner would still exist and both
  // listeners would run again.
  engine.Step();
  seen.clear();
  event.Invoke(2);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(event.listenerCount(), 0u);

  // An event that is never raised still sheds dead listeners as new ones arrive.
  Event<int> quiet;
  for (int i = 0; i < 50; ++i) {
    GameObject* temp = GameObject::Create("Temp");
    quiet.Add(Ref<Object>(temp), [](int) {});
    Destroy(temp);
    engine.Step();
  }
  // The last object dies after the last Add, so its entry may still be stored. The entries of the
  // 49 before it must be gone.
  EXPECT_LE(quiet.rawSize(), 1u);
}

TEST(Event, AnInvokeWorksOnTheListAsItStoodWhenItBegan) {
  Event<> event;
  std::vector<std::string> seen;
  // Declared before the first listener, which captures it by reference and reads the id that is
  // filled in further down.
  ListenerId second = 0;
  event.Add([&] {
    seen.push_back("first");
    event.Add([&] { seen.push_back("added during invoke"); });
    event.Remove(second);
  });
  second = event.Add([&] { seen.push_back("second"); });
  event.Invoke();
  // "second" still runs although it was removed before its turn, and the new listener has to wait:
  // both changes count from the next Invoke.
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
  seen.clear();
  // This pass runs "first" again, which adds yet another listener. That one is not reached either,
  // so the added line appears once, not twice.
  event.Invoke();
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "added during invoke"}));
}

TEST(Event, ListenersMayRaiseOtherEventsAndRemoveByOwner) {
  Event<int> death, waveCleared;
  std::vector<int> seen;
  Plain plain{&seen};
  // Raises one event from inside another: death with 1 raises waveCleared with 2, which Plain
  // records as 200.
  death.Add([&](int who) { waveCleared.Invoke(who + 1); });
  waveCleared.Add(&plain, &Plain::OnValue);
  death.Invoke(1);
  EXPECT_EQ(seen, (std::vector<int>{200}));
  waveCleared.RemoveAllOf(&plain);
  // The chain still runs, but waveCleared has no listener left, so the vector keeps its single
  // entry.
  death.Invoke(1);
  EXPECT_EQ(seen.size(), 1u);
}

// Replays a given list of draws, starting over at its end. The list must not be empty, as the
// index is taken modulo its size.
class FixedSource : public RandomSource {
 public:
  explicit FixedSource(std::vector<uint32_t> draws) : draws_(std::move(draws)) {}
  uint32_t NextUInt() override { return draws_[i_++ % draws_.size()]; }

 private:
  std::vector<uint32_t> draws_;
  size_t i_ = 0;
};

TEST(Random, IntegerRangesExcludeTheMaximumAndFloatRangesIncludeBothEnds) {
  // The draws alternate between the lowest and the highest 32-bit value, and each call below uses
  // one. The calls therefore alternate between the ends of their ranges: Range(3, 7) gives 3, then
  // 6. Adding or removing a call shifts the draws of those after it.
  auto previous =
      Random::SetSource(std::make_unique<FixedSource>(std::vector<uint32_t>{0, 0xFFFFFFFFu}));
  EXPECT_EQ(Random::Range(3, 7), 3);
  EXPECT_EQ(Random::Range(3, 7), 6);
  EXPECT_EQ(Random::Range(-2, 2), -2);
  EXPECT_EQ(Random::Range(-2, 2), 1);
  EXPECT_FLOAT_EQ(Random::Range(-4.0f, 4.0f), -4.0f);
  EXPECT_FLOAT_EQ(Random::Range(1.5f, 2.5f), 2.5f);
  EXPECT_FLOAT_EQ(Random::Range(1.5f, 2.5f), 1.5f);
  EXPECT_FLOAT_EQ(Random::value(), 1.0f);
  EXPECT_FLOAT_EQ(Random::value(), 0.0f);
  // The old source goes back before the seeding checks below, which need a generator that reacts
  // to InitState.
  Random::SetSource(std::move(previous));
  // A range that is empty or runs backwards gives its first argument.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);

  Random::InitState(42);
  int first = Random::Range(0, 1000000);
  Random::InitState(42);
  EXPECT_EQ(Random::Range(0, 1000000), first) << "seeding repeats the sequence";
  RandomGenerator g(7);
  for (int i = 0; i < 1000; ++i) {
    int n = g.Next(2, 5);
    ASSERT_TRUE(n >= 2 && n < 5);
    // Unlike Random::value() above, which reaches 1.0, NextDouble stays below 1.
    double d = g.NextDouble();
    ASSERT_TRUE(d >= 0 && d < 1);
  }
}

// Compares with a tolerance, since rotations computed in floats seldom land exactly on whole
// numbers.
void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, WorldAndLocalConversionsThroughRotatedScaledParents) {
  testing::TestEngine engine;
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->SetPosition({10, 0, 0});
  parent->transform()->SetEulerAngles({0, 0, 90});
  parent->transform()->SetLocalScale({2, 2, 1});
  GameObject* child = parent->CreateChild("Child");
  child->transform()->SetLocalPosition({1, 0, 0});
  // Local (1, 0, 0) is scaled by 2 to (2, 0, 0), turned by 90 degrees about z to (0, 2, 0) and
  // moved by 10 along x, which gives (10, 2, 0).
  ExpectNear(child->transform()->position(), {10, 2, 0});
  ExpectNear(parent->transform()->InverseTransformPoint({10, 2, 0}), {1, 0, 0});
  EXPECT_NEAR(child->transform()->eulerAngles().z, 90.0f, 1e-3f);

  child->transform()->SetPosition({12, 0, 0});
  // The same steps backwards: (12, 0, 0) less the parent's position is (2, 0, 0), turned back it
  // is (0, -2, 0), and halved (0, -1, 0).
  ExpectNear(child->transform()->localPosition(), {0, -1, 0});

  // Detaching keeps the world pose; a negative x scale faces left.
  child->transform()->SetParent(nullptr, true);
  ExpectNear(child->transform()->position(), {12, 0, 0});
  ExpectNear(child->transform()->lossyScale(), {2, 2, 1});
  EXPECT_EQ(child->parent(), nullptr);
  child->transform()->SetParent(parent->transform(), false);
  // With false the local numbers are kept and the world pose changes. The child was a root at (12,
  // 0, 0), so that becomes its local position.
  ExpectNear(child->transform()->localPosition(), {12, 0, 0});
  EXPECT_EQ(parent->transform()->GetChild(0), child->transform());
}

TEST(Transform, EulerAnglesRoundTripAndMoveTowardsNeverOvershoots) {
  // The angles come back in the range they were given in: 270 must return as 270 and not as -90.
  struct Case {
    Vector3 euler;
  } cases[] = {{{0, 0, 0}},  {{0, 0, 45}}, {{0, 0, 270}},
               {{30, 0, 0}}, {{0, 60, 0}}, {{10, 20, 30}}};
  for (const Case& c : cases) ExpectNear(Quaternion::Euler(c.euler).eulerAngles(), c.euler);

  // The step of 5 is longer than the distance of 1, so the result is the target itself and can be
  // compared exactly.
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 5), (Vector3{1, 0, 0}));
  ExpectNear(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(1, 0.5f, 2), 0.5f);
}

TEST(Transform, ReparentingIntoItsOwnSubtreeIsRefused) {
  testing::TestEngine engine;
  GameObject* a = GameObject::Create("A");
  GameObject* b = a->CreateChild("B");
  LogCapture log;
  // A would become the child of its own child, closing a loop in the tree. The call changes
  // neither parent and logs a message instead.
  a->transform()->SetParent(b->transform());
  EXPECT_EQ(b->parent(), a);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_TRUE(log.Contains("inside"));
}

}  // namespace
}  // namespace engine
