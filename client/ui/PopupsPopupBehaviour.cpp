/*
 * Only registers the two configuration fields with the engine's type system.
 */
#include "client/ui/PopupsPopupBehaviour.h"

namespace Vestrel {

VESTREL_TYPE(PopupsPopupBehaviour) {
  type.Field("animator", &PopupsPopupBehaviour::animator);
  type.Field("triggerText", &PopupsPopupBehaviour::triggerText);
}

}  // namespace Vestrel
