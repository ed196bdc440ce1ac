#pragma once
// RandomAnimNumber: each time it is enabled, draws an integer from 0 to 7 (uniformly), keeps it in
// `rnd` and sets the animator's integer parameter "AnimNumber" to it, so a copy of a template picks
// one of eight idle animations.

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Vestrel {

class RandomAnimNumber : public engine::Behaviour {
  VESTREL_OBJECT(RandomAnimNumber, engine::Behaviour)
 public:
  static constexpr const char* ANIM_NUMBER = "AnimNumber";
  static constexpr int ANIMATION_COUNT = 8;

  engine::Ref<engine::Animator> animator;
  int rnd = 0;

  void OnEnable() override;
};

}  // namespace Vestrel
