/*
 * Registers the three asset types, none with reflected fields of its own.
 */
#include "engine/assets/Asset.h"

namespace engine {

VESTREL_TYPE(Asset) {}
VESTREL_TYPE(DataAsset) {}
VESTREL_TYPE(TextAsset) {}

}  // namespace engine
