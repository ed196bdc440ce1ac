#include "engine/ui/RectMask2D.h"

namespace engine {

VESTREL_TYPE(RectMask2D) {}

}  // namespace engine
