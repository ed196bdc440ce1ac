#pragma once
// AnimatorController: the state machine an Animator runs, as an immutable asset.
//
// - Parameters (trigger, bool, int, float), each with a default value.
// - States, each with an optional clip (owned by the controller) and state hooks.
// - Transitions from a state, or from any state, to a state: all of their conditions must hold,
//   and with an exit time the state must have played at least that normalized time (a looping
//   state counts its loops: 1.5 is halfway through the second loop). A transition needs a
//   condition or an exit time. Triggers named by the conditions of a transition taken are reset
//   (consumed); triggers stay set until a transition consumes them or ResetTrigger clears them.
// - A default state, entered when an animator binds the controller and on Rebind.
//
// Built in code or read from JSON (AnimationJson.h). Misuse of the building calls (an unknown
// state or parameter) is a bug and asserts; the JSON reader checks names first and reports them
// as errors. Do not change a controller that animators play.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/StateHook.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  int parameter = -1;  // index into the controller's parameters
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  static constexpr int ANY_STATE = -1;

  int from = ANY_STATE;  // a state index, or ANY_STATE
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;  // normalized time of the source state
  // For transitions from any state: whether the transition may re-enter the state it leads to
  // when that state is already playing (restarting it).
  bool canTransitionToSelf = true;

  AnimatorTransition& ExitTime(float normalizedTime) {
    hasExitTime = true;
    exitTime = normalizedTime;
    return *this;
  }
};

struct AnimatorState {
  std::string name;
  const AnimationClip* clip = nullptr;  // owned by the controller; null: an empty 1 s state
  std::vector<std::unique_ptr<StateHook>> hooks;  // prototypes, copied per animator
};

class AnimatorController : public Object {
  VESTREL_OBJECT(AnimatorController, Object)
 public:
  // The name used for "from any state" in transitions, as in the JSON form.
  static constexpr const char* ANY_STATE_NAME = "Any State";

  AnimatorController();
  explicit AnimatorController(std::string name);
  ~AnimatorController() override;

  // Parameters; the index is the parameter's place. Names are unique (asserted).
  int AddParameter(AnimatorParameter parameter);
  int AddTrigger(std::string name);
  int AddBool(std::string name, bool defaultValue = false);
  int AddInt(std::string name, int defaultValue = 0);
  int AddFloat(std::string name, float defaultValue = 0);

  // A clip owned by this controller, for states to play.
  AnimationClip& AddClip(std::string name, float length, bool loop);
  void AdoptClip(std::unique_ptr<AnimationClip> clip);

  // States; names are unique (asserted). The first state added is the default until
  // SetDefaultState says otherwise.
  int AddState(std::string name, const AnimationClip* clip = nullptr);
  void SetDefaultState(std::string_view name);

  // A transition between two named states; `from` may be ANY_STATE_NAME. The reference is valid
  // until the next AddTransition.
  AnimatorTransition& AddTransition(std::string_view from, std::string_view to);
  // Adds a condition on a named parameter to `transition` (one of this controller's).
  AnimatorTransition& AddCondition(AnimatorTransition& transition, std::string_view parameter,
                                   AnimatorConditionMode mode, float threshold = 0);

  // A hook prototype on a named state; its fields may be set through the returned object.
  template <typename T>
  T& AddHook(std::string_view state) {
    auto hook = std::make_unique<T>();
    T& ref = *hook;
    AddHook(state, std::move(hook));
    return ref;
  }
  void AddHook(std::string_view state, std::unique_ptr<StateHook> hook);

  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
  const std::vector<std::unique_ptr<AnimationClip>>& clips() const { return clips_; }
  int defaultState() const { return defaultState_; }

  // -1 when absent.
  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;
  const AnimationClip* FindClip(std::string_view name) const;

  // The transitions an animator in `state` checks, as indices into transitions(): those from any
  // state first, then the state's own, each in the order added.
  const std::vector<int>& TransitionsFrom(int state) const;

 private:
  void RebuildTransitionIndex() const;

  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
  std::vector<std::unique_ptr<AnimationClip>> clips_;
  int defaultState_ = -1;
  mutable std::vector<std::vector<int>> transitionsFrom_;  // per state, built on first use
  mutable bool transitionIndexValid_ = false;
};

}  // namespace engine
