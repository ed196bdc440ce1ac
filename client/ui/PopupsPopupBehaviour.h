#pragma once
// PopupsPopupBehaviour: configuration of a pop-up's animator and trigger text for the screens that
// open it; it has no behaviour of its own.

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Vestrel {

class PopupsPopupBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(PopupsPopupBehaviour, engine::Behaviour)
 public:
  engine::Ref<engine::Animator> animator;
  std::string triggerText;
};

}  // namespace Vestrel
