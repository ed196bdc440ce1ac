/*
 * Passes the entering and leaving of an animator state on to the fighting unit as events. Both
 * hooks go through Unit, which looks the unit up and keeps it.
 */
#include "battle/framework/AttackAnimationStateMachineBehaviour.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace Vestrel {

VESTREL_TYPE(AttackAnimationStateMachineBehaviour) {}

AttackingUnitBehaviour* AttackAnimationStateMachineBehaviour::Unit(engine::Animator& animator) {
  // The search repeats while the reference is empty, so a failed lookup is tried again at the next
  // state change; callers must handle null.
  if (!attackingUnitBehaviour && animator.gameObject())
    attackingUnitBehaviour = animator.gameObject()->GetComponentInParent<AttackingUnitBehaviour>();
  return attackingUnitBehaviour.Get();
}

void AttackAnimationStateMachineBehaviour::OnStateEnter(engine::Animator& animator,
                                                        const engine::AnimatorStateInfo&) {
  if (AttackingUnitBehaviour* unit = Unit(animator)) unit->AttackAnimationEnter.Invoke();
}

void AttackAnimationStateMachineBehaviour::OnStateExit(engine::Animator& animator,
                                                       const engine::AnimatorStateInfo&) {
  if (AttackingUnitBehaviour* unit = Unit(animator)) unit->AttackAnimationExit.Invoke();
}

}  // namespace Vestrel
