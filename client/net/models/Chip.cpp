/*
 * Binds the names of the client's chip record to its members, covering all six of them.
 */
#include "client/net/models/Chip.h"

namespace Vestrel {

VESTREL_TYPE(Chip) {
  type.Field("id", &Chip::id);
  type.Field("upgradeCount", &Chip::upgradeCount);
  type.Field("isLocked", &Chip::isLocked);
  type.Field("isEquipped", &Chip::isEquipped);
  type.Field("type", &Chip::type);
  type.Field("exp", &Chip::exp);
}

}  // namespace Vestrel
