#include "client/ui/PopupsPopupBehaviour.h"

VESTREL_TYPE(PopupsPopupBehaviour) {
  type.Field("animator", &PopupsPopupBehaviour::animator);
  type.Field("triggerText", &PopupsPopupBehaviour::triggerText);
}
