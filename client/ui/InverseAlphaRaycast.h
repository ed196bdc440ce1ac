#pragma once
// InverseAlphaRaycast: when created, its image accepts touches only where the sprite's pixel is
// fully opaque. NonRectangularButtons: each time it is enabled, its object's image accepts touches
// only where alpha is at least 0.1 (buttons drawn in shapes other than rectangles).

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace Vestrel {

class InverseAlphaRaycast : public engine::Behaviour {
  VESTREL_OBJECT(InverseAlphaRaycast, engine::Behaviour)
 public:
  static constexpr float THRESHOLD = 1.0f;
  // The object's image when not set.
  engine::Ref<engine::Image> Image;

  void Awake() override;
};

class NonRectangularButtons : public engine::Behaviour {
  VESTREL_OBJECT(NonRectangularButtons, engine::Behaviour)
 public:
  static constexpr float THRESHOLD = 0.1f;

  void OnEnable() override;
};

}  // namespace Vestrel
