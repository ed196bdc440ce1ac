#pragma once
// What the EventSystem tells widgets about one pointer (the mouse, or one finger).
// Positions are screen pixels, origin bottom-left, y up.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;
class Canvas;

// One hit of a ray cast at a screen point, topmost first in a list of hits.
struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Object> canvas;              // the Canvas whose graphic was hit
  const Camera* camera = nullptr;  // the camera of a world-space canvas; null for overlays
  int sortingOrder = 0;
  int depth = 0;  // drawing order inside its canvas (higher: drawn later, on top)
  Vector2 screenPosition;
  bool isValid() const { return static_cast<bool>(gameObject); }
};

struct PointerEventData {
  enum class InputButton : int { Left = 0, Right = 1, Middle = 2 };

  // -1 the mouse's left button, touches their finger id.
  int pointerId = -1;
  InputButton button = InputButton::Left;
  Vector2 position;
  Vector2 delta;  // movement since the last frame
  Vector2 pressPosition;
  Vector2 scrollDelta;  // wheel notches this frame; y > 0 away from the user
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Ref<GameObject> pointerEnter;     // the object the pointer is over (hover / touch)
  Ref<GameObject> pointerPress;     // the object that took the press
  Ref<GameObject> rawPointerPress;  // the object hit by the press, handler or not
  Ref<GameObject> lastPress;
  Ref<GameObject> pointerDrag;           // the object that receives the drag
  std::vector<Ref<GameObject>> hovered;  // pointerEnter and its parents that got Enter
  bool eligibleForClick = false;
  bool dragging = false;
  // A drag begins only after the pointer moved this many pixels from the press, unless a
  // potential-drag handler turns the threshold off (sliders do, to follow the pointer at once).
  bool useDragThreshold = true;
  int clickCount = 0;
  float clickTime = 0;  // unscaled time of the last press
  bool used = false;

  const Camera* pressEventCamera() const { return pointerPressRaycast.camera; }
  const Camera* enterEventCamera() const { return pointerCurrentRaycast.camera; }
  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }
  void Use() { used = true; }
};

}  // namespace engine
