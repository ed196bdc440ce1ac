/*
 * Turns touches or the mouse wheel into panning and zooming of the mansion view. Each frame Update
 * picks one gesture by the number of fingers; a pan spans several frames through
 * scrollStartWorldPoint and the scrolling flag, while a zoom step needs only the current frame.
 * Pans end in ClampCamera and zooms go through Zoomed, so the bounds hold after each step.
 */
#include "mansion/MansionCameraBehaviour.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "mansion/FurniturePlaceBehaviour.h"
#include "mansion/RoomMaidDragger.h"

namespace Vestrel {

// From size 10, fingers closing from 120 to 100 pixels apart give a difference of 20 and a size of
// 12; from 19.5 the same pinch gives 21.5, cut to 20.
float MansionCameraBehaviour::Zoomed(float size, float difference) {
  size += difference * ZOOM_SPEED;
  if (size < MIN_SIZE) return MIN_SIZE;
  if (size > MAX_SIZE) return MAX_SIZE;
  return size;
}

void MansionCameraBehaviour::Start() {
  engine::Camera* main = engine::Camera::main();
  if (!main) main = gameObject()->GetComponent<engine::Camera>();
  cam = engine::Ref<engine::Camera>(main);
  engine::Input::SetMultiTouchEnabled(true);
}

bool MansionCameraBehaviour::OverInterface(int fingerId) const {
  engine::EventSystem* events = engine::EventSystem::current();
  return events && events->IsPointerOverGameObject(fingerId);
}

void MansionCameraBehaviour::Update() {
  engine::Camera* camera = cam.Get();
  if (!camera || FurniturePlaceBehaviour::furnitureDragging() || RoomMaidDragger::maidDragging())
    return;
  const int count = engine::Input::touchCount();
  if (count == 0) {
    const float wheel = engine::Input::mouseScrollDelta().y;
    // Dividing by ZOOM_SPEED cancels the factor in Zoomed: a wheel step of 1 passes -10 and
    // shrinks the size by 1.
    if (wheel != 0 && !OverInterface(-1))
      camera->SetOrthographicSize(Zoomed(camera->orthographicSize(), -wheel / ZOOM_SPEED));
    return;
  }
  if (OverInterface(engine::Input::GetTouch(0).fingerId)) return;
  if (count == 1) {
    touchZero = engine::Input::GetTouch(0);
    const engine::Vector3 under = camera->ScreenPointToRay(touchZero.position).origin;
    if (touchZero.phase == engine::TouchPhase::Began) {
      scrollStartWorldPoint = under;
      scrolling = true;
    } else if (scrolling && touchZero.phase == engine::TouchPhase::Moved) {
      // The start point is not updated after a move: shifting the camera by this difference brings
      // the same world point back under the finger. Grabbed at x 3 and now over x 5, the camera
      // moves by -2.
      scrollDeltaWorldPoint = scrollStartWorldPoint - under;
      transform()->SetPosition(transform()->position() + scrollDeltaWorldPoint);
      ClampCamera();
    } else if (touchZero.phase == engine::TouchPhase::Ended) {
      scrolling = false;
    }
    return;
  }
  if (count == 2) {
    // Without this, the finger left after a pinch would go on panning from an old start point and
    // the view would jump.
    scrolling = false;
    touchZero = engine::Input::GetTouch(0);
    touchOne = engine::Input::GetTouch(1);
    touchZeroPrevPos = touchZero.position - touchZero.deltaPosition;
    touchOnePrevPos = touchOne.position - touchOne.deltaPosition;
    const float previous = (touchZeroPrevPos - touchOnePrevPos).magnitude();
    const float current = (touchZero.position - touchOne.position).magnitude();
    deltaMagnitudeDifference = previous - current;
    camera->SetOrthographicSize(Zoomed(camera->orthographicSize(), deltaMagnitudeDifference));
  }
}

void MansionCameraBehaviour::ClampCamera() {
  engine::Vector3 p = transform()->position();
  p.x = std::clamp(p.x, X_MIN, X_MAX);
  p.y = std::clamp(p.y, Y_MIN, Y_MAX);
  transform()->SetPosition(p);
}

VESTREL_TYPE(MansionCameraBehaviour) {}

}  // namespace Vestrel
