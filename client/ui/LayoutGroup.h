#pragma once
// LayoutGroup: the base of the game's own layout components. Every frame, when the element's
// number of children differs from the configured `childCount`, it calls OnReset, the layout
// operation (the base's own does nothing). So a group lays out again on every frame in which its
// child count differs from the configured one.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace Vestrel {

class LayoutGroup : public engine::Behaviour {
  VESTREL_OBJECT(LayoutGroup, engine::Behaviour)
 public:
  enum class Alignment : int {
    upperLeft = 0,
    upperCenter = 1,
    upperRight = 2,
    middleLeft = 3,
    middleCenter = 4,
    middleRight = 5,
    lowerLeft = 6,
    lowerCenter = 7,
    lowerRight = 8,
  };

  int childCount = 0;
  float paddingLeft = 0;
  float paddingRight = 0;
  float paddingTop = 0;
  float paddingBottom = 0;
  engine::Vector2 spacing;

  void Update() override;
  virtual void OnReset() {}
};

}  // namespace Vestrel
