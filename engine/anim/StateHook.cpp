#include "engine/anim/StateHook.h"

namespace engine {

VESTREL_TYPE(StateHook) {}

}  // namespace engine
