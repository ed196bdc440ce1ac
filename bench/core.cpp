// Engine core costs at 10,000 active behaviours: Update calls, routine resumes, per-frame overhead,
// and instantiating a template of 20 objects with 40 components.
#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/testing/Harness.h"

namespace {

using namespace engine;

constexpr int COUNT = 10000;

class Ticker : public Behaviour {
  VESTREL_OBJECT(Ticker, Behaviour)
 public:
  int ticks = 0;
  float speed = 1;
  void Update() override { ++ticks; }
};

class Idle : public Behaviour {
  VESTREL_OBJECT(Idle, Behaviour)
 public:
  int hp = 100;
  Ref<GameObject> target;
};

}  // namespace

namespace {
VESTREL_TYPE(Ticker) {
  type.Field("ticks", &Ticker::ticks);
  type.Field("speed", &Ticker::speed);
}
VESTREL_TYPE(Idle) {
  type.Field("hp", &Idle::hp);
  type.Field("target", &Idle::target);
}

Routine Loop(int* resumes) {
  for (;;) {
    co_await NextFrame{};
    ++*resumes;
  }
}

// A frame with 10,000 ticking behaviours and no routines: per Update call.
void BM_UpdatePerBehaviour(benchmark::State& state) {
  testing::TestEngine engine;
  for (int i = 0; i < COUNT; ++i) GameObject::Create("T")->AddComponent<Ticker>();
  engine.Step();
  for (auto _ : state) engine.Step();
  state.SetItemsProcessed(state.iterations() * COUNT);
  state.counters["ns_per_update"] =
      benchmark::Counter(static_cast<double>(state.iterations() * COUNT),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdatePerBehaviour)->Unit(benchmark::kMicrosecond);

// 10,000 idle behaviours, each with one routine resumed every frame: per resume.
void BM_RoutineResume(benchmark::State& state) {
  testing::TestEngine engine;
  int resumes = 0;
  for (int i = 0; i < COUNT; ++i) {
    Idle* idle = GameObject::Create("R")->AddComponent<Idle>();
    idle->StartRoutine(Loop(&resumes));
  }
  engine.Step();
  for (auto _ : state) engine.Step();
  state.counters["ns_per_resume"] =
      benchmark::Counter(static_cast<double>(state.iterations() * COUNT),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Unit(benchmark::kMicrosecond);

// The frame's own overhead: 10,000 behaviours that do nothing per frame and wait on a long timer.
Routine LongWait() { co_await WaitForSeconds(1e9f); }
void BM_FrameOverhead(benchmark::State& state) {
  testing::TestEngine engine;
  for (int i = 0; i < COUNT; ++i) {
    Idle* idle = GameObject::Create("I")->AddComponent<Idle>();
    idle->StartRoutine(LongWait());
  }
  engine.Step();
  for (auto _ : state) engine.Step();
  state.counters["ns_per_behaviour"] =
      benchmark::Counter(static_cast<double>(state.iterations() * COUNT),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOverhead)->Unit(benchmark::kMicrosecond);

// A template of 20 objects and 40 components (a Transform each plus one behaviour each, with an
// inner reference to remap), copied into the scene.
void BM_Instantiate20Objects40Components(benchmark::State& state) {
  testing::TestEngine engine;
  std::unique_ptr<GameObject> tpl = GameObject::CreateTemplate("Unit");
  GameObject* parent = tpl.get();
  for (int i = 0; i < 19; ++i) parent = (i % 4 == 0 ? tpl.get() : parent)->CreateChild("Part");
  tpl->VisitDepthFirst(true, [&](const GameObject& go) {
    Idle* idle = const_cast<GameObject&>(go).AddComponent<Idle>();
    idle->target = Ref<GameObject>(tpl.get());
    return true;
  });
  std::vector<GameObject*> copies;
  for (auto _ : state) {
    copies.push_back(Instantiate(*tpl));
    if (copies.size() == 256) {
      state.PauseTiming();
      for (GameObject* c : copies) Destroy(c);
      engine.Step();
      copies.clear();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_Instantiate20Objects40Components)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
