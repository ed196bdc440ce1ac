// 2D physics cost of a busy battle: 200 dynamic bodies, each with a solid circle and a trigger
// range on a child, wandering over a 40 x 20 field for 60 frames (one fixed step each), with
// 1,000 circle overlaps per frame on top (/1000; /0 is the step alone). Reports microseconds per
// frame (goal: under 1 ms with the overlaps).
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/testing/Harness.h"

namespace {

using namespace engine;

constexpr int BODIES = 200;
constexpr int FRAMES = 60;
constexpr float HALF_W = 20, HALF_H = 10;

// Turns back at the field's edges and counts the trigger hooks it hears.
class Wanderer : public Behaviour {
  VESTREL_OBJECT(Wanderer, Behaviour)
 public:
  // The parent unit's body, as this behaviour sits on the child that carries the trigger. It is
  // used without a null check, so it must be set before the first fixed step.
  Rigidbody2D* body = nullptr;
  static inline long hooks = 0;
  // A velocity is flipped only while it points outwards. At x = 20.1 a v.x of 3 becomes -3, and on
  // the next step, still outside, it is left alone; without the sign test it would flip back and
  // the unit would jitter at the edge.
  void FixedUpdate() override {
    Vector3 p = transform()->position();
    Vector2 v = body->velocity();
    if ((p.x > HALF_W && v.x > 0) || (p.x < -HALF_W && v.x < 0)) v.x = -v.x;
    if ((p.y > HALF_H && v.y > 0) || (p.y < -HALF_H && v.y < 0)) v.y = -v.y;
    body->SetVelocity(v);
  }
  void OnTriggerEnter2D(Collider2D*) override { ++hooks; }
  void OnTriggerStay2D(Collider2D*) override { ++hooks; }
  void OnTriggerExit2D(Collider2D*) override { ++hooks; }
};

}  // namespace

namespace {
VESTREL_TYPE(Wanderer) {}

// Advances the caller's state, wrapping at 32 bits, and returns its upper 24 bits, because the
// lowest bits of such a generator repeat after very few steps.
uint32_t NextRandom(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}
// Uses 16 bits, and both ends can occur: for -3 to 3, a draw of 0 gives -3 and 65535 gives 3.
float Uniform(uint32_t& state, float lo, float hi) {
  return lo + (hi - lo) * static_cast<float>(NextRandom(state) & 0xFFFF) / 65535.0f;
}

void BM_BattleFrame(benchmark::State& state) {
  testing::TestEngine engine;
  PhysicsWorld2D world;
  Layers::Define(8, "Maids");
  Layers::Define(9, "Nurses");
  uint32_t seed = 12345;
  for (int i = 0; i < BODIES; ++i) {
    GameObject* unit = GameObject::Create("Unit");
    unit->SetLayer(i % 2 ? 8 : 9);
    // Braces evaluate left to right, so x is drawn before y and the fixed seed gives the same
    // starting layout on every run.
    unit->transform()->SetPosition(
        {Uniform(seed, -HALF_W, HALF_W), Uniform(seed, -HALF_H, HALF_H)});
    auto* rb = unit->AddComponent<Rigidbody2D>();
    rb->SetConstraints(RigidbodyConstraints2D::FreezeRotation);
    rb->SetVelocity({Uniform(seed, -3, 3), Uniform(seed, -3, 3)});
    unit->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
    GameObject* range = unit->CreateChild("Range");
    auto* trigger = range->AddComponent<CircleCollider2D>();
    trigger->SetRadius(1.0f);
    trigger->SetIsTrigger(true);
    range->AddComponent<Wanderer>()->body = rb;
  }
  engine.Step();
  const uint32_t mask = Layers::GetMask({"Nurses"});
  size_t found = 0;
  double seconds = 0;
  long frames = 0;
  // The counter is static, so hooks from the warm-up step above and from an earlier run with
  // another argument have to be cleared.
  Wanderer::hooks = 0;
  const int overlaps = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < FRAMES; ++f) {
      engine.Step();
      for (int q = 0; q < overlaps; ++q) {
        Vector2 at{Uniform(seed, -HALF_W, HALF_W), Uniform(seed, -HALF_H, HALF_H)};
        found += Physics2D::OverlapCircleAll(at, 1.5f, mask).size();
      }
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    frames += FRAMES;
  }
  benchmark::DoNotOptimize(found);
  // One iteration is 60 frames, so the benchmark's own time is per batch; an iteration of 30 ms
  // comes out here as 500.
  state.counters["us_per_frame"] = seconds * 1e6 / static_cast<double>(frames);
  state.counters["trigger_hooks_per_frame"] =
      static_cast<double>(Wanderer::hooks) / static_cast<double>(frames);
  // With an argument of 0 there are no overlaps to divide by, so the counter is left out.
  if (overlaps > 0)
    state.counters["found_per_overlap"] =
        static_cast<double>(found) / static_cast<double>(frames * overlaps);
}
BENCHMARK(BM_BattleFrame)->Arg(1000)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
