#pragma once
// A finger on the screen as game code reads it through Input::GetTouch. On the desktop the left
// mouse button drives touch 0, so touch code runs there unchanged.

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  // Small number that names the finger while it touches; the lowest free number is reused.
  int fingerId = 0;
  // Screen pixels, origin bottom-left, y up.
  Vector2 position;
  // Movement since the previous frame (zero in the frame it began).
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

}  // namespace engine
