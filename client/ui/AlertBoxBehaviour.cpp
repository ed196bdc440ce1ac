#include "client/ui/AlertBoxBehaviour.h"

#include "engine/core/GameObject.h"

void AlertBoxBehaviour::Close() { engine::Destroy(gameObject()); }

VESTREL_TYPE(AlertBoxBehaviour) { type.Method("Close", &AlertBoxBehaviour::Close); }
