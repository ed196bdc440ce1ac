/*
 * Destroys the whole box object, and registers Close by name for bindings.
 */
#include "client/ui/AlertBoxBehaviour.h"

#include "engine/core/GameObject.h"

namespace Vestrel {

void AlertBoxBehaviour::Close() { engine::Destroy(gameObject()); }

VESTREL_TYPE(AlertBoxBehaviour) { type.Method("Close", &AlertBoxBehaviour::Close); }

}  // namespace Vestrel
