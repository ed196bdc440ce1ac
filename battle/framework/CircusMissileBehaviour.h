#pragma once
// CircusMissileBehaviour: a projectile of the base's kind under its own name; a template may carry
// it in place of MissileBehaviour.

#include "battle/framework/MissileBehaviour.h"

namespace Vestrel {

class CircusMissileBehaviour : public MissileBehaviour {
  VESTREL_OBJECT(CircusMissileBehaviour, MissileBehaviour)
};

}  // namespace Vestrel
