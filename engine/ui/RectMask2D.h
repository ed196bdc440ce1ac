#pragma once
// RectMask2D: clips what is drawn under its element to the element's rectangle (its screen box),
// and pointer rays that land outside that box do not reach the graphics under it. Scroll views
// put one on their viewport.

#include "engine/core/Behaviour.h"

namespace engine {

class RectMask2D : public Behaviour {
  VESTREL_OBJECT(RectMask2D, Behaviour)
};

}  // namespace engine
