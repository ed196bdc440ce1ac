/*
 * Draws listener ids from one counter shared by all Event types, starting at 1.
 */
#include "engine/core/Event.h"

namespace engine::detail {

ListenerId NextListenerId() {
  static ListenerId next = 1;
  return next++;
}

}  // namespace engine::detail
