#pragma once
// Input: what the player does this frame, as game code reads it (after step 3 of the frame).
// Positions are screen pixels, origin bottom-left, y up. Without an InputSystem everything reads
// as idle: no touches, no buttons, the mouse at the origin.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Gyroscope.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Touch.h"

namespace engine {

class Input {
 public:
  static int touchCount();
  // The touch at `index` (0 .. touchCount()-1) in the order the fingers came down; an index out
  // of range logs an error and gives a default touch.
  static Touch GetTouch(int index);
  static std::vector<Touch> touches();
  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);

  // Mouse: position (z is 0), buttons 0 left, 1 right, 2 middle.
  static Vector3 mousePosition();
  static bool GetMouseButton(int button);      // held
  static bool GetMouseButtonDown(int button);  // pressed this frame
  static bool GetMouseButtonUp(int button);    // released this frame
  // Wheel notches this frame; y > 0 when turned away from the user.
  static Vector2 mouseScrollDelta();

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // Text typed this frame (UTF-8), for text fields.
  static std::string inputString();

  // The gyroscope stand-in (see Gyroscope.h). Without an InputSystem a process-wide desktop
  // stand-in answers.
  static Gyroscope& gyro();
};

}  // namespace engine
