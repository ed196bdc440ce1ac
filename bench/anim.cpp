// Animation costs per frame: 1,000 animators on a looping clip with an event each loop and a
// colour track, and 1,000 skeleton figures on looping animations with an event.
#include <benchmark/benchmark.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"

namespace {

using namespace engine;

constexpr int COUNT = 1000;

class Receiver : public Behaviour {
  VESTREL_OBJECT(Receiver, Behaviour)
 public:
  Color color;
  int hits = 0;
  void OnAnimationAttack() { ++hits; }
};

}  // namespace

namespace {
VESTREL_TYPE(Receiver) {
  type.Field("color", &Receiver::color);
  type.Method("OnAnimationAttack", &Receiver::OnAnimationAttack);
}

// A frame of 1,000 animators, each firing an event about every 0.25 s and setting a colour.
void BM_AnimatorsPerFrame(benchmark::State& state) {
  testing::TestEngine engine(1.0f / 60);
  AnimatorController controller("Unit");
  AnimationClip& clip = controller.AddClip("attack", 0.25f, true);
  clip.AddEvent(0.125f, "OnAnimationAttack");
  clip.AddTrack("", "Receiver", "color").Key(0, Color::white()).Key(0.25f, Color::red());
  controller.AddState("Attack", &clip);
  for (int i = 0; i < COUNT; ++i) {
    GameObject* go = GameObject::Create("Unit");
    go->AddComponent<Receiver>();
    go->AddComponent<Animator>()->SetController(&controller);
  }
  engine.Step();
  for (auto _ : state) engine.Step();
  state.SetItemsProcessed(state.iterations() * COUNT);
}
BENCHMARK(BM_AnimatorsPerFrame)->Unit(benchmark::kMicrosecond);

// A frame of 1,000 figures on looping animations with an event each loop.
void BM_FiguresPerFrame(benchmark::State& state) {
  testing::TestEngine engine(1.0f / 60);
  SkeletonDataAsset data("maid");
  data.AddAnimation("idle", 0.5f).AddEvent(0.25f, "step");
  int events = 0;
  for (int i = 0; i < COUNT; ++i) {
    auto* figure = GameObject::Create("Maid")->AddComponent<SkeletonAnimation>();
    figure->SetSkeletonData(&data);
    figure->SetAnimation(0, "idle", true);
    figure->animationEvent.Add([&events](TrackEntry&, const SkeletonEventData&) { ++events; });
  }
  engine.Step();
  for (auto _ : state) engine.Step();
  state.SetItemsProcessed(state.iterations() * COUNT);
  benchmark::DoNotOptimize(events);
}
BENCHMARK(BM_FiguresPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
