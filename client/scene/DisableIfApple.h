#pragma once
// DisableIfApple: on iPhone, deactivates the object that carries it (and its children) when
// created; on every other platform it does nothing.

#include "engine/core/Behaviour.h"

namespace Vestrel {

class DisableIfApple : public engine::Behaviour {
  VESTREL_OBJECT(DisableIfApple, engine::Behaviour)
 public:
  void Awake() override;
};

}  // namespace Vestrel
