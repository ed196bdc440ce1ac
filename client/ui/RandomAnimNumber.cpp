/*
 * Draws a fresh number on every enable and passes it to the animator; rnd is updated even without
 * one.
 */
#include "client/ui/RandomAnimNumber.h"

#include "engine/core/Random.h"

namespace Vestrel {

void RandomAnimNumber::OnEnable() {
  rnd = engine::Random::Range(0, ANIMATION_COUNT);
  if (engine::Animator* a = animator.Get()) a->SetInteger(ANIM_NUMBER, rnd);
}

VESTREL_TYPE(RandomAnimNumber) {
  type.Field("animator", &RandomAnimNumber::animator);
  type.Field("rnd", &RandomAnimNumber::rnd);
}

}  // namespace Vestrel
