#pragma once
// RectTransformMoving: moves its element by a scaled amount (a parallax layer): anchored position
// = coefficient x the given position, on both axes.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace Vestrel {

class RectTransformMoving : public engine::Behaviour {
  VESTREL_OBJECT(RectTransformMoving, engine::Behaviour)
 public:
  engine::Ref<engine::RectTransform> rectTransform;
  float coefficient = 1;

  void Awake() override;
  void SetAnchoredPosition(engine::Vector2 newPosition);
};

}  // namespace Vestrel
