#pragma once
// ResourcesUnloader: scenes that follow heavy scenes carry it. When it is created it asks the
// engine to free what nothing shows any more: the drawing resources (textures of sprites, tinted
// copies, rendered texts) that the new scene's first frame does not use
// (RenderSystem::UnloadUnusedAssets). The assets themselves stay with their bundles, so anything
// drawn again later is simply made again.

#include "engine/core/Behaviour.h"

namespace Vestrel {

class ResourcesUnloader : public engine::Behaviour {
  VESTREL_OBJECT(ResourcesUnloader, engine::Behaviour)
 public:
  void Awake() override;
};

}  // namespace Vestrel
