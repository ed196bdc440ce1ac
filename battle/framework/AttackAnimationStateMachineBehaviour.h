#pragma once
// AttackAnimationStateMachineBehaviour: the hook on the animator's attack state that tells the
// fighting unit when the state is entered (AttackAnimationEnter) and left (AttackAnimationExit).
// The unit is found on the animator's object or above it the first time, and kept.

#include "battle/framework/AttackingUnitBehaviour.h"
#include "engine/anim/StateHook.h"
#include "engine/core/Ref.h"

namespace Vestrel {

class AttackAnimationStateMachineBehaviour : public engine::StateHook {
  VESTREL_OBJECT(AttackAnimationStateMachineBehaviour, engine::StateHook)
 public:
  engine::Ref<AttackingUnitBehaviour> attackingUnitBehaviour;

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;

 private:
  AttackingUnitBehaviour* Unit(engine::Animator& animator);
};

}  // namespace Vestrel
