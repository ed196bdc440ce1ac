#pragma once
// EventSystem: turns the mouse and the touches into pointer events for the widgets, in step 3 of
// every frame (ProcessInput, after the InputSystem has taken in the platform's events).
//
// Per pointer (the mouse's left button is pointer -1; each real touch is its finger id; on the
// desktop the mouse also drives touch 0, and questions about pointer 0 are answered from the
// mouse while it does):
//   - a ray cast at the pointer finds the topmost graphic that accepts rays: overlay canvases
//     before world-space ones, higher sort orders first, then what is drawn later; canvas groups
//     that do not block rays let them through, and graphics outside a RectMask2D are not hit;
//   - enter and exit go to the objects the pointer moves onto and off (the hit object and its
//     parents; for touches only while touching);
//   - down goes to the nearest handler at the hit; up to whoever took the down; click when the
//     release is over the same handler and no drag began;
//   - a drag begins after the pointer moved 10 pixels from the press (or at once where the
//     potential-drag handler turned the threshold off), then drag events follow every movement,
//     end-drag and drop come with the release;
//   - the mouse wheel scrolls the nearest scroll handler under the mouse.
// Only the left mouse button drives widgets.
//
// One event system exists at a time (current()); it registers with Engine::Current() when made
// and removes itself when destroyed. Ownership: its creator (the client's main, a test).

#include <map>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class EventSystem : public FrameSystem {
 public:
  static constexpr float DRAG_THRESHOLD_PIXELS = 10;
  static constexpr float DOUBLE_CLICK_SECONDS = 0.3f;

  EventSystem();
  ~EventSystem() override;
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  static EventSystem* current();

  void ProcessInput() override;

  // True when the pointer's last ray cast hit a graphic (-1: the mouse). An unknown or lifted
  // touch is over nothing.
  bool IsPointerOverGameObject(int pointerId = -1) const;
  // All hits at a screen point, topmost first.
  void RaycastAll(Vector2 screenPosition, std::vector<RaycastResult>& results) const;
  // The pointer data of a pointer seen this frame, or null.
  const PointerEventData* GetPointer(int pointerId) const;

  GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  // Sends Deselect to the old selection and Select to the new one.
  void SetSelectedGameObject(GameObject* go);

 private:
  PointerEventData& Pointer(int id);
  void Raycast(PointerEventData& data);
  void ProcessPress(PointerEventData& data);
  void ProcessRelease(PointerEventData& data, bool canceled, bool isTouch);
  void ProcessDrag(PointerEventData& data);
  void HandleEnterExit(PointerEventData& data, GameObject* newEnter);
  int ResolvePointerId(int pointerId) const;

  std::map<int, PointerEventData> pointers_;
  std::vector<int> releasedTouches_;
  Ref<GameObject> selected_;
  bool mouseDrivesTouch_ = false;
};

}  // namespace engine
