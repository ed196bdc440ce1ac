#pragma once
// Event arguments naming who did what, and when. Kept for event signatures; nothing in the game
// raises an event with them.

#include <string>

#include "engine/assets/DateTime.h"

namespace Vestrel {

struct CustomEventArgs {
  std::string Who;
  engine::DateTime When;
  std::string What;
};

}  // namespace Vestrel
