/*
 * Makes a single unload request at creation and keeps no state.
 */
#include "client/scene/ResourcesUnloader.h"

#include "engine/render/RenderSystem.h"

namespace Vestrel {

void ResourcesUnloader::Awake() { engine::RenderSystem::UnloadUnusedAssets(); }

VESTREL_TYPE(ResourcesUnloader) {}

}  // namespace Vestrel
