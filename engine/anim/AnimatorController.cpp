/*
 * Builds a state machine from lists of parameters, states and transitions that refer to each other
 * by index, and looks entries up by name. Names are turned into indices at once, so parameters and
 * states have to be added before a transition, condition or hook names them. Adding a state or
 * transition marks the per-state transition index stale, and the next TransitionsFrom call
 * rebuilds it.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace engine {

VESTREL_TYPE(AnimatorController) {}

AnimatorController::AnimatorController() { UseAssetInstanceId(); }

// Delegates to the default constructor so that a named controller also gets its asset instance id,
// before the name is set.
AnimatorController::AnimatorController(std::string name) : AnimatorController() {
  SetName(std::move(name));
}

AnimatorController::~AnimatorController() = default;

int AnimatorController::AddParameter(AnimatorParameter parameter) {
  VESTREL_ASSERT(FindParameter(parameter.name) < 0,
                 Str("parameter ", parameter.name, " is already on controller ", name()));
  // Conditions store a parameter's index, so parameters are only appended: inserting or reordering
  // would point existing conditions at other parameters.
  parameters_.push_back(std::move(parameter));
  return static_cast<int>(parameters_.size()) - 1;
}

int AnimatorController::AddTrigger(std::string name) {
  return AddParameter({std::move(name), AnimatorParameterType::Trigger});
}

int AnimatorController::AddBool(std::string name, bool defaultValue) {
  AnimatorParameter p{std::move(name), AnimatorParameterType::Bool};
  p.defaultBool = defaultValue;
  return AddParameter(std::move(p));
}

int AnimatorController::AddInt(std::string name, int defaultValue) {
  AnimatorParameter p{std::move(name), AnimatorParameterType::Int};
  p.defaultInt = defaultValue;
  return AddParameter(std::move(p));
}

int AnimatorController::AddFloat(std::string name, float defaultValue) {
  AnimatorParameter p{std::move(name), AnimatorParameterType::Float};
  p.defaultFloat = defaultValue;
  return AddParameter(std::move(p));
}

AnimationClip& AnimatorController::AddClip(std::string name, float length, bool loop) {
  // Each clip has its own heap allocation, so the reference returned here and the clip pointers
  // held by states stay valid when clips_ grows.
  clips_.push_back(std::make_unique<AnimationClip>(std::move(name), length, loop));
  return *clips_.back();
}

void AnimatorController::AdoptClip(std::unique_ptr<AnimationClip> clip) {
  VESTREL_ASSERT(clip != nullptr, "AdoptClip needs a clip");
  clips_.push_back(std::move(clip));
}

int AnimatorController::AddState(std::string name, const AnimationClip* clip) {
  VESTREL_ASSERT(FindState(name) < 0,
                 Str("state ", name, " is already on controller ", this->name()));
  states_.push_back(AnimatorState{std::move(name), clip, {}});
  if (defaultState_ < 0) defaultState_ = 0;
  // The index holds one row per state, so a new state needs a row even before it has transitions;
  // any-state transitions apply to it too.
  transitionIndexValid_ = false;
  return static_cast<int>(states_.size()) - 1;
}

void AnimatorController::SetDefaultState(std::string_view name) {
  int index = FindState(name);
  VESTREL_ASSERT(index >= 0, Str("no state ", name, " on controller ", this->name()));
  if (index >= 0) defaultState_ = index;
}

AnimatorTransition& AnimatorController::AddTransition(std::string_view from, std::string_view to) {
  AnimatorTransition t;
  // ANY_STATE_NAME is tested before the lookup, so in `from` it means every state, even if a state
  // has that name.
  t.from = from == ANY_STATE_NAME ? AnimatorTransition::ANY_STATE : FindState(from);
  t.to = FindState(to);
  VESTREL_ASSERT(from == ANY_STATE_NAME || t.from >= 0,
                 Str("no state ", from, " on controller ", name()));
  VESTREL_ASSERT(t.to >= 0, Str("no state ", to, " on controller ", name()));
  // If execution goes on past the assertion, an unknown target becomes state 0, so `to` is never
  // stored negative.
  if (t.to < 0) t.to = 0;
  transitions_.push_back(std::move(t));
  // The index depends only on each transition's `from`. Conditions and exit time may be set later
  // through the returned reference without making it stale.
  transitionIndexValid_ = false;
  return transitions_.back();
}

AnimatorTransition& AnimatorController::AddCondition(AnimatorTransition& transition,
                                                     std::string_view parameter,
                                                     AnimatorConditionMode mode, float threshold) {
  int index = FindParameter(parameter);
  VESTREL_ASSERT(index >= 0, Str("no parameter ", parameter, " on controller ", name()));
  transition.conditions.push_back({index, mode, threshold});
  return transition;
}

void AnimatorController::AddHook(std::string_view state, std::unique_ptr<StateHook> hook) {
  int index = FindState(state);
  VESTREL_ASSERT(index >= 0, Str("no state ", state, " on controller ", name()));
  VESTREL_ASSERT(hook != nullptr, "AddHook needs a hook");
  if (index >= 0 && hook) states_[static_cast<size_t>(index)].hooks.push_back(std::move(hook));
}

int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

const AnimationClip* AnimatorController::FindClip(std::string_view name) const {
  for (const auto& clip : clips_)
    if (clip->name() == name) return clip.get();
  return nullptr;
}

const std::vector<int>& AnimatorController::TransitionsFrom(int state) const {
  if (!transitionIndexValid_) RebuildTransitionIndex();
  // A state of -1 (none playing) or one out of range gets this shared empty list, so callers can
  // loop over the result unchecked. Other results refer into the index and last until its next
  // rebuild.
  static const std::vector<int> none;
  if (state < 0 || static_cast<size_t>(state) >= transitionsFrom_.size()) return none;
  return transitionsFrom_[static_cast<size_t>(state)];
}

void AnimatorController::RebuildTransitionIndex() const {
  transitionsFrom_.assign(states_.size(), {});
  for (size_t s = 0; s < states_.size(); ++s) {
    // Two passes put any-state transitions ahead of the state's own. With states A, B and
    // transitions 0: A to B, 1: any to B, 2: B to A, the row of A is {1, 0} and that of B is {1,
    // 2}.
    for (size_t t = 0; t < transitions_.size(); ++t)
      if (transitions_[t].from == AnimatorTransition::ANY_STATE)
        transitionsFrom_[s].push_back(static_cast<int>(t));
    for (size_t t = 0; t < transitions_.size(); ++t)
      if (transitions_[t].from == static_cast<int>(s))
        transitionsFrom_[s].push_back(static_cast<int>(t));
  }
  transitionIndexValid_ = true;
}

}  // namespace engine
