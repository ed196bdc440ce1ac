/*
 * Keeps enabled animators and figures in two lists of handles and advances them once per step,
 * animators before figures. Add skips a component already listed, so nothing is stepped twice in a
 * frame. The advancing_ flag ties stepping and removal together: while it is set, Remove blanks
 * the entry, and Compact closes the gaps after both loops.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineContext.h"

namespace engine {
namespace {

template <typename T>
void RemoveFrom(std::vector<Ref<T>>& list, T& item, bool advancing) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].Get() != &item) continue;
    // Erasing mid-step would shift later entries down one index, and the loop in AdvanceAnimation
    // would then skip the next component.
    if (advancing)
      list[i].Reset();  // dropped after the step
    else
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

template <typename T>
void Compact(std::vector<Ref<T>>& list) {
  std::erase_if(list, [](const Ref<T>& r) { return !r; });
}

}  // namespace

AnimationSystem& AnimationSystem::Shared() { return EngineContext::Get<AnimationSystem>(); }

void AnimationSystem::JoinEngine() {
  if (Engine* engine = Engine::Current()) engine->AddSystem(this);
}

void AnimationSystem::Add(Animator& animator) {
  JoinEngine();
  for (const Ref<Animator>& entry : animators_)
    if (entry.Get() == &animator) return;
  animators_.push_back(Ref<Animator>(&animator));
}

void AnimationSystem::Remove(Animator& animator) { RemoveFrom(animators_, animator, advancing_); }

void AnimationSystem::Add(SkeletonAnimation& figure) {
  JoinEngine();
  for (const Ref<SkeletonAnimation>& entry : figures_)
    if (entry.Get() == &figure) return;
  figures_.push_back(Ref<SkeletonAnimation>(&figure));
}

void AnimationSystem::Remove(SkeletonAnimation& figure) {
  RemoveFrom(figures_, figure, advancing_);
}

// Blanked entries are not counted, so the number is also right when asked for in the middle of a
// step.
size_t AnimationSystem::animatorCount() const {
  return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(),
                                           [](const Ref<Animator>& r) { return bool(r); }));
}

size_t AnimationSystem::figureCount() const {
  return static_cast<size_t>(std::count_if(
      figures_.begin(), figures_.end(), [](const Ref<SkeletonAnimation>& r) { return bool(r); }));
}

void AnimationSystem::AdvanceAnimation() {
  advancing_ = true;
  // The end is fixed before the loop: with 3 animators listed, one that an event appends at index
  // 3 is not visited by this loop.
  size_t animatorEnd = animators_.size();
  for (size_t i = 0; i < animatorEnd; ++i) {
    Animator* animator = animators_[i].Get();
    if (!animator || !animator->isActiveAndEnabled() || animator->pendingDestroy()) continue;
    animator->Advance(animator->FrameDelta());
  }
  size_t figureEnd = figures_.size();
  for (size_t i = 0; i < figureEnd; ++i) {
    SkeletonAnimation* figure = figures_[i].Get();
    if (!figure || !figure->isActiveAndEnabled() || figure->pendingDestroy()) continue;
    figure->Advance(figure->FrameDelta());
  }
  advancing_ = false;
  Compact(animators_);
  Compact(figures_);
}

}  // namespace engine
