/*
 * Saves the local rotation in Awake and writes it back in OnDisable, undoing any later turn.
 */
#include "battle/framework/RotatingEffect.h"

#include "engine/core/Transform.h"

namespace Vestrel {

VESTREL_TYPE(RotatingEffect) {}

void RotatingEffect::Awake() { originalQuaternion = transform()->localRotation(); }

void RotatingEffect::OnDisable() { transform()->SetLocalRotation(originalQuaternion); }

}  // namespace Vestrel
