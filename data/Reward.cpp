/*
 * Lists Reward's members for reflection, each under its own member name.
 */
#include "data/Reward.h"

namespace Vestrel::Common {

VESTREL_TYPE(Reward) {
  type.Field("Category", &Reward::Category);
  type.Field("Type", &Reward::Type);
  type.Field("Count", &Reward::Count);
}

}  // namespace Vestrel::Common
