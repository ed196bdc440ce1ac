#pragma once
// StateHook: a registered class attached to an animator state, told when an animator enters and
// leaves that state (the game's "state machine behaviours").
//
// The controller keeps one configured hook per attachment as a prototype; every Animator that
// binds the controller makes its own copy (from the registered type, with the prototype's
// reflected field values), so a hook may keep per-animator data in its fields. The copies live
// as long as the animator keeps that controller.
//
// When hooks run: on a change of state, the exit hooks of the state left run first, then the
// enter hooks of the state entered, in attachment order. Changes happen in frame step 8 for
// transitions and at once for Animator::Play, Rebind and a controller swap. A state change asked
// for from inside a hook is carried out after the hooks of the current change have run. Leaving
// a state because the animator is disabled or its object deactivated runs no exit hook.
//
// Declare a hook like a component: VESTREL_OBJECT(MyHook, engine::StateHook) in the class and
// VESTREL_TYPE(MyHook) { ... } in its .cpp.

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace engine {

class Animator;

struct AnimatorStateInfo {
  std::string name;          // empty when the animator plays nothing
  float normalizedTime = 0;  // state time / clip length; its whole part counts loops
  float length = 0;          // the clip's length in seconds (1 for a state without a clip)
  bool loop = false;
  bool IsName(const std::string& stateName) const { return name == stateName; }
};

class StateHook : public Object {
  VESTREL_OBJECT(StateHook, Object)
 public:
  virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) {}
  virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state) {}
};

}  // namespace engine
