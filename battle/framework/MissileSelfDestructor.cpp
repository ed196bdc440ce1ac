/*
 * Each enable starts a fresh countdown routine, which after its wait ends the missile if the
 * object is active in the hierarchy and the reference still resolves.
 */
#include "battle/framework/MissileSelfDestructor.h"

#include "engine/core/GameObject.h"

namespace Vestrel {

VESTREL_TYPE(MissileSelfDestructor) {
  type.Field("missileBehaviour", &MissileSelfDestructor::missileBehaviour);
  type.Field("timer", &MissileSelfDestructor::timer);
}

void MissileSelfDestructor::OnEnable() { StartRoutine(Timer()); }

engine::Routine MissileSelfDestructor::Timer() {
  co_await engine::WaitForSeconds(timer);
  if (gameObject()->activeInHierarchy())
    if (MissileBehaviour* missile = missileBehaviour.Get()) missile->Destroyed();
}

}  // namespace Vestrel
