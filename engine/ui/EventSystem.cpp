/*
 * Turns the frame's mouse and touch state into pointer events on UI objects. ProcessInput
 * refreshes the input and the canvases, then takes the mouse and the real touches in turn: a
 * raycast finds the topmost object, and the press, release, hover and drag steps send events based
 * on it. What must last between frames, such as the press target, the drag target and the hovered
 * chain, lives in one PointerEventData per pointer id, with -1 for the mouse. Press and drag
 * targets are held as Ref and read again after handlers have run, because a handler may destroy
 * them.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"

namespace engine {
namespace {

EventSystem* currentEvents = nullptr;

bool IsAncestorOrSelf(const GameObject* ancestor, const GameObject* go) {
  for (; go; go = go->parent())
    if (go == ancestor) return true;
  return false;
}

GameObject* CommonRoot(GameObject* a, GameObject* b) {
  for (GameObject* x = a; x; x = x->parent())
    if (IsAncestorOrSelf(x, b)) return x;
  return nullptr;
}

}  // namespace

EventSystem::EventSystem() {
  if (currentEvents) Log::Warning("ui: a second EventSystem replaces the current one");
  currentEvents = this;
  if (Engine* engine = Engine::Current()) engine->AddSystem(this);
}

EventSystem::~EventSystem() {
  if (Engine* engine = Engine::Current()) engine->RemoveSystem(this);
  // An older system that was replaced must not clear its successor.
  if (currentEvents == this) currentEvents = nullptr;
}

EventSystem* EventSystem::current() { return currentEvents; }

PointerEventData& EventSystem::Pointer(int id) {
  auto [it, added] = pointers_.try_emplace(id);
  if (added) it->second.pointerId = id;
  return it->second;
}

// Maps a caller's id to a key of pointers_. Negative ids mean the mouse, and so does 0 while the
// mouse drives a touch or no finger 0 has a record. Other ids pass through and may have no record.
int EventSystem::ResolvePointerId(int pointerId) const {
  if (pointerId < 0) return -1;
  // On the desktop the mouse is touch 0.
  if (pointerId == 0 && (mouseDrivesTouch_ || !pointers_.count(0))) return -1;
  return pointerId;
}

const PointerEventData* EventSystem::GetPointer(int pointerId) const {
  auto it = pointers_.find(ResolvePointerId(pointerId));
  return it == pointers_.end() ? nullptr : &it->second;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const PointerEventData* data = GetPointer(pointerId);
  return data && data->pointerEnter;
}

void EventSystem::RaycastAll(Vector2 screen, std::vector<RaycastResult>& results) const {
  results.clear();
  for (Canvas* c : Canvas::separateCanvases()) c->Raycast(screen, results);
  // Sorts front-most first: overlays ahead of world canvases, then the higher sorting layer (world
  // canvases only), then the higher sorting order, then the higher draw sequence. Within one
  // canvas the greater depth wins. Of two overlays with orders 30000 and 29999, the hit on 30000
  // comes first.
  std::stable_sort(
      results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        bool overlayA = a.camera == nullptr, overlayB = b.camera == nullptr;
        if (overlayA != overlayB) return overlayA;
        auto* ca = dynamic_cast<Canvas*>(a.canvas.Get());
        auto* cb = dynamic_cast<Canvas*>(b.canvas.Get());
        if (ca != cb && ca && cb) {
          if (!overlayA && ca->sortingLayerValue() != cb->sortingLayerValue())
            return ca->sortingLayerValue() > cb->sortingLayerValue();
          if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
          return overlayA
                     ? ca->OverlayDrawable::drawSequence() > cb->OverlayDrawable::drawSequence()
                     : ca->WorldDrawable::drawSequence() > cb->WorldDrawable::drawSequence();
        }
        return a.depth > b.depth;
      });
}

void EventSystem::Raycast(PointerEventData& data) {
  std::vector<RaycastResult> hits;
  RaycastAll(data.position, hits);
  data.pointerCurrentRaycast = hits.empty() ? RaycastResult() : hits.front();
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
  if (selected_.Get() == go) return;
  GameObject* old = selected_.Get();
  // Stored before the events go out, so handlers see the new selection and a nested call with the
  // same object returns early.
  selected_ = Ref<GameObject>(go);
  if (old)
    ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  if (go) ExecuteEvents::Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::ProcessInput() {
  InputSystem* in = InputSystem::Current();
  if (in) in->UpdateForFrame();
  Canvas::UpdateAllCanvases(Screen::width(), Screen::height());
  // Records of touches that ended in the previous update go only now, so they could still be
  // queried for the rest of that frame.
  for (int id : releasedTouches_) pointers_.erase(id);
  releasedTouches_.clear();
  if (!in) return;

  PointerEventData& mouse = Pointer(-1);
  mouse.button = PointerEventData::InputButton::Left;
  mouse.delta = in->mousePosition() - mouse.position;
  mouse.position = in->mousePosition();
  mouse.scrollDelta = in->mouseScrollDelta();
  mouse.used = false;
  Raycast(mouse);
  // Press comes before release, so a button pressed and let go within one frame can still make a
  // full click.
  if (in->mouseDown(0)) ProcessPress(mouse);
  if (in->mouseUp(0)) ProcessRelease(mouse, false, false);
  HandleEnterExit(mouse, mouse.pointerCurrentRaycast.gameObject.Get());
  if (in->mouseHeld(0)) ProcessDrag(mouse);
  if (mouse.scrollDelta.sqrMagnitude() > 0) {
    GameObject* target = mouse.pointerCurrentRaycast.gameObject.Get();
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(target,
                                                    [&](IScrollHandler& h) { h.OnScroll(mouse); });
  }

  mouseDrivesTouch_ = false;
  const std::vector<Touch>& touches = in->touches();
  for (size_t i = 0; i < touches.size(); ++i) {
    if (in->touchFromMouse(static_cast<int>(i))) {
      mouseDrivesTouch_ = true;
      continue;
    }
    const Touch& t = touches[i];
    PointerEventData& data = Pointer(t.fingerId);
    // A new finger has no earlier position to measure from, so its delta starts at zero.
    data.delta = t.phase == TouchPhase::Began ? Vector2() : t.position - data.position;
    data.position = t.position;
    data.used = false;
    Raycast(data);
    GameObject* over = data.pointerCurrentRaycast.gameObject.Get();
    if (t.phase == TouchPhase::Began) {
      // Enter goes out before down, since a finger does not hover before it touches.
      HandleEnterExit(data, over);
      ProcessPress(data);
    } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      ProcessRelease(data, t.phase == TouchPhase::Canceled, true);
      releasedTouches_.push_back(t.fingerId);
    } else {
      HandleEnterExit(data, over);
      ProcessDrag(data);
    }
  }
}

void EventSystem::ProcessPress(PointerEventData& data) {
  data.eligibleForClick = true;
  data.delta = Vector2();
  data.dragging = false;
  data.useDragThreshold = true;
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  GameObject* go = data.pointerCurrentRaycast.gameObject.Get();

  // Selection is cleared before the down handlers run, so one that selects its own object is not
  // undone.
  if (ExecuteEvents::GetEventHandler<ISelectHandler>(go) != selected_.Get())
    SetSelectedGameObject(nullptr);

  GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
      go, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  // With no down handler found, a click handler still becomes the press target, so that the
  // release can click it.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(go);

  float now = Time::unscaledTime();
  // The count goes up when this press has the same target as the last release and follows the
  // previous press within DOUBLE_CLICK_SECONDS; otherwise it restarts at 1.
  if (pressed && pressed == data.lastPress.Get() && now - data.clickTime < DOUBLE_CLICK_SECONDS)
    ++data.clickCount;
  else
    data.clickCount = 1;
  data.clickTime = now;

  data.pointerPress = Ref<GameObject>(pressed);
  data.rawPointerPress = Ref<GameObject>(go);
  GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(go);
  data.pointerDrag = Ref<GameObject>(drag);
  if (drag)
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::ProcessRelease(PointerEventData& data, bool canceled, bool isTouch) {
  GameObject* press = data.pointerPress.Get();
  if (press)
    ExecuteEvents::Execute<IPointerUpHandler>(press,
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  GameObject* go = data.pointerCurrentRaycast.gameObject.Get();
  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(go);
  // The press target may have gone during the up handlers: check again.
  press = data.pointerPress.Get();
  // A click needs the release to resolve to the pressed object; failing that, a drag in progress
  // becomes a drop. A canceled touch sends neither, but its handlers still get the up and end-drag
  // events.
  if (!canceled && press && press == clickHandler && data.eligibleForClick) {
    ExecuteEvents::Execute<IPointerClickHandler>(
        press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  } else if (!canceled && data.pointerDrag && data.dragging) {
    ExecuteEvents::ExecuteHierarchy<IDropHandler>(go, [&](IDropHandler& h) { h.OnDrop(data); });
  }
  data.lastPress = Ref<GameObject>(press);
  data.eligibleForClick = false;
  data.pointerPress = {};
  data.rawPointerPress = {};
  // OnEndDrag comes after OnDrop and before the drag fields are cleared, so its handler can still
  // read them.
  if (GameObject* drag = data.pointerDrag.Get(); drag && data.dragging)
    ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  data.dragging = false;
  data.pointerDrag = {};
  // A lifted finger no longer hovers over anything, while the mouse stays where it is.
  if (isTouch) HandleEnterExit(data, nullptr);
}

void EventSystem::ProcessDrag(PointerEventData& data) {
  GameObject* drag = data.pointerDrag.Get();
  if (!drag || !data.IsPointerMoving()) return;
  if (!data.dragging) {
    float threshold = data.useDragThreshold ? DRAG_THRESHOLD_PIXELS : 0;
    // Squares are compared, which saves a square root. If the threshold were 5, a move by (3, 4)
    // would give 25 and start the drag.
    if ((data.position - data.pressPosition).sqrMagnitude() < threshold * threshold) return;
    ExecuteEvents::Execute<IBeginDragHandler>(drag,
                                              [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    data.dragging = true;
  }
  // A drag taken by an object other than the pressed one ends the press: the pressed object gets
  // its up event now and cannot be clicked at the release.
  if (GameObject* press = data.pointerPress.Get(); press && press != drag) {
    ExecuteEvents::Execute<IPointerUpHandler>(press,
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    data.eligibleForClick = false;
    data.pointerPress = {};
    data.rawPointerPress = {};
  }
  if ((drag = data.pointerDrag.Get()))
    ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::HandleEnterExit(PointerEventData& data, GameObject* newEnter) {
  GameObject* old = data.pointerEnter.Get();
  // With nothing old or nothing new, the whole hovered chain is exited. This also covers an
  // entered object that has since been destroyed: the surviving objects of its chain still get
  // their exit.
  if (!newEnter || !old) {
    std::vector<Ref<GameObject>> hovered = data.hovered;
    for (auto it = hovered.rbegin(); it != hovered.rend(); ++it)
      ExecuteEvents::Execute<IPointerExitHandler>(
          it->Get(), [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    data.hovered.clear();
    if (!newEnter) {
      data.pointerEnter = {};
      return;
    }
    old = nullptr;
  }
  if (old == newEnter) return;
  // The shared part of the two chains gets no events: going from A/B to A/C exits B and enters C,
  // while A stays hovered.
  GameObject* common = old ? CommonRoot(old, newEnter) : nullptr;
  for (GameObject* t = old; t && t != common; t = t->parent()) {
    ExecuteEvents::Execute<IPointerExitHandler>(
        t, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    std::erase_if(data.hovered, [t](const Ref<GameObject>& r) { return r.Get() == t || !r; });
  }
  data.pointerEnter = Ref<GameObject>(newEnter);
  // The chain is collected before the enter handlers run, so one that changes parents cannot alter
  // the walk.
  std::vector<GameObject*> chain;
  for (GameObject* t = newEnter; t && t != common; t = t->parent()) chain.push_back(t);
  for (GameObject* t : chain) {
    ExecuteEvents::Execute<IPointerEnterHandler>(
        t, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    data.hovered.emplace_back(t);
  }
}

}  // namespace engine
