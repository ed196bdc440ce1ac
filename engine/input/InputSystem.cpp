/*
 * Turns raw window and injected events into per-frame touch, mouse and key state. UpdateForFrame
 * clears the last frame's edges, gathers the waiting, platform and injected events in that order,
 * and passes them to Apply, which changes the state or returns false to make an event wait.
 * Waiting is what lets a press and release that arrive together show up in two separate frames.
 * Touches live in slots_ while events are applied, and the finished list is copied to
 * visibleTouches_ at the end. The Inject methods only queue, so their events take effect at a
 * later update.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <climits>

#include "engine/core/Engine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

InputSystem* currentInput = nullptr;

constexpr int64_t NO_CHANNEL = INT64_MIN;

// What an event belongs to, for keeping its order: a finger, a mouse button or a key.
int64_t Channel(const RawInputEvent& e) {
  // Fingers are masked to 60 bits and so are never negative, while buttons 0 to 2 and the keys map
  // below zero: left button -1, middle -3, Backspace -101. These groups therefore cannot hold each
  // other up. Moves, wheel, text and focus loss have no channel.
  switch (e.kind) {
    case RawInputKind::TouchDown:
    case RawInputKind::TouchMove:
    case RawInputKind::TouchUp:
    case RawInputKind::TouchCancel: return e.fingerId & 0x0FFFFFFFFFFFFFFF;
    case RawInputKind::MouseButton: return -1 - e.button;
    case RawInputKind::Key: return -100 - static_cast<int64_t>(e.key);
    default: return NO_CHANNEL;
  }
}
struct CurrentSource {
  PlatformEventSource* source = nullptr;
};

}  // namespace

PlatformEventSource* PlatformEventSource::Current() {
  return EngineContext::Get<CurrentSource>().source;
}
void PlatformEventSource::SetCurrent(PlatformEventSource* source) {
  EngineContext::Get<CurrentSource>().source = source;
}

InputSystem::InputSystem() {
  if (currentInput) Log::Warning("input: a second InputSystem replaces the current one");
  // The newest instance wins. Destroying it leaves no current system, since the older one is not
  // put back.
  currentInput = this;
  if (Engine* engine = Engine::Current()) engine->AddSystem(this);
}

InputSystem::~InputSystem() {
  if (Engine* engine = Engine::Current()) engine->RemoveSystem(this);
  if (currentInput == this) currentInput = nullptr;
}

InputSystem* InputSystem::Current() { return currentInput; }

void InputSystem::UpdateForFrame() {
  int64_t frame = Time::frameCount();
  // Later calls in the same frame return here; running again would clear the down and up flags
  // before every reader has seen them.
  if (frame == updatedFrame_) return;
  updatedFrame_ = frame;

  // Last frame's releases are gone; what is still down stands still until an event moves it.
  std::erase_if(slots_, [](const TouchSlot& s) {
    return s.touch.phase == TouchPhase::Ended || s.touch.phase == TouchPhase::Canceled;
  });
  for (TouchSlot& s : slots_) {
    s.touch.phase = TouchPhase::Stationary;
    s.touch.deltaPosition = {};
  }
  mouse_.down.fill(false);
  mouse_.up.fill(false);
  mouse_.scroll = {};
  keys_.down.fill(false);
  keys_.up.fill(false);
  inputString_.clear();

  incoming_.clear();
  // Waiting events go first because they are older than anything polled now. The swap also empties
  // deferred_, so the loop below can refill it.
  incoming_.swap(deferred_);
  if (PlatformEventSource* source = PlatformEventSource::Current()) source->PollEvents(incoming_);
  for (RawInputEvent& e : injected_) incoming_.push_back(std::move(e));
  injected_.clear();

  // Once an event waits for the next frame, the later events of its finger, button or key wait
  // too, so each one's order is kept; a focus loss that waits holds back everything after it.
  std::vector<int64_t> waitingChannels;
  bool allWait = false;
  for (RawInputEvent& e : incoming_) {
    int64_t channel = Channel(e);
    bool wait = allWait ||
                (channel != NO_CHANNEL && std::find(waitingChannels.begin(), waitingChannels.end(),
                                                    channel) != waitingChannels.end());
    // Example: down, up, down, up of the left button arrive in one frame. The first down applies,
    // the up is refused, and the rest wait on channel -1. The following frames then show up, down
    // and up, one each.
    if (!wait && Apply(e)) continue;
    if (e.kind == RawInputKind::FocusLost) allWait = true;
    if (channel != NO_CHANNEL) waitingChannels.push_back(channel);
    deferred_.push_back(std::move(e));
  }
  incoming_.clear();

  // Copied in slot order, so an index into this list fits slots_ in touchFromMouse() as well.
  visibleTouches_.clear();
  for (const TouchSlot& s : slots_) visibleTouches_.push_back(s.touch);
}

bool InputSystem::Apply(const RawInputEvent& e) {
  switch (e.kind) {
    case RawInputKind::MouseMove: {
      mouse_.position = e.position;
      if (TouchSlot* t = FindTouch(0, true)) MoveTouch(*t, e.position);
      return true;
    }
    case RawInputKind::MouseButton: {
      if (!ValidButton(e.button)) return true;
      size_t b = static_cast<size_t>(e.button);
      if (e.down) {
        if (mouse_.held[b]) return true;
        if (mouse_.up[b]) return false;  // released this frame: the new press waits
        mouse_.position = e.position;
        mouse_.held[b] = mouse_.down[b] = true;
        // The left button acts as a finger only when no real one is down. A mouse touch that has
        // begun goes on if a finger lands later.
        if (b == 0 && !AnyRealTouch()) BeginTouch(0, true, e.position);
        return true;
      }
      if (!mouse_.held[b]) return true;
      // A press must be visible for a frame before its release, so the release waits if the press
      // came in this one.
      if (mouse_.down[b]) return false;
      mouse_.position = e.position;
      mouse_.held[b] = false;
      mouse_.up[b] = true;
      // EndTouch cannot refuse here: a mouse touch begins together with down[0], and that case has
      // already returned false.
      if (b == 0)
        if (TouchSlot* t = FindTouch(0, true)) EndTouch(*t, e.position, TouchPhase::Ended);
      return true;
    }
    case RawInputKind::MouseWheel: mouse_.scroll += e.wheel; return true;
    case RawInputKind::TouchDown: {
      if (FindTouch(e.fingerId, false)) return true;  // already down
      bool anyLive = std::any_of(slots_.begin(), slots_.end(), [](const TouchSlot& s) {
        return s.touch.phase != TouchPhase::Ended && s.touch.phase != TouchPhase::Canceled;
      });
      // The extra finger is dropped, not queued; its later moves and lift find no slot and are
      // ignored as well.
      if (!multiTouch_ && anyLive) return true;
      BeginTouch(e.fingerId, false, e.position);
      return true;
    }
    case RawInputKind::TouchMove: {
      if (TouchSlot* t = FindTouch(e.fingerId, false)) MoveTouch(*t, e.position);
      return true;
    }
    case RawInputKind::TouchUp:
    case RawInputKind::TouchCancel: {
      TouchSlot* t = FindTouch(e.fingerId, false);
      if (!t) return true;
      // A cancel event carries no position, so the touch stays where it was last.
      Vector2 at = e.kind == RawInputKind::TouchUp ? e.position : t->touch.position;
      return EndTouch(*t, at,
                      e.kind == RawInputKind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled);
    }
    case RawInputKind::Key: {
      size_t k = Index(e.key);
      if (e.key == KeyCode::None) return true;
      if (e.down) {
        if (keys_.held[k]) return true;
        if (keys_.up[k]) return false;
        keys_.held[k] = keys_.down[k] = true;
        return true;
      }
      if (!keys_.held[k]) return true;
      if (keys_.down[k]) return false;
      keys_.held[k] = false;
      keys_.up[k] = true;
      return true;
    }
    case RawInputKind::Text: inputString_ += e.text; return true;
    case RawInputKind::FocusLost: {
      // A focus loss right after a press waits, otherwise down and up would both be set in one
      // frame, or a touch would go from Began to Canceled unseen.
      bool pressedNow =
          std::any_of(mouse_.down.begin(), mouse_.down.end(), [](bool d) { return d; }) ||
          std::any_of(keys_.down.begin(), keys_.down.end(), [](bool d) { return d; }) ||
          std::any_of(slots_.begin(), slots_.end(),
                      [](const TouchSlot& s) { return s.touch.phase == TouchPhase::Began; });
      if (pressedNow) return false;
      for (TouchSlot& s : slots_)
        if (s.touch.phase != TouchPhase::Ended) s.touch.phase = TouchPhase::Canceled;
      for (size_t b = 0; b < BUTTONS; ++b) {
        if (mouse_.held[b]) mouse_.up[b] = true;
        mouse_.held[b] = false;
      }
      for (size_t k = 0; k < KEYS; ++k) {
        if (keys_.held[k]) keys_.up[k] = true;
        keys_.held[k] = false;
      }
      return true;
    }
  }
  return true;
}

// Skips touches that have ended or been cancelled, so a finger that lifts and lands again within a
// frame gets a new slot. For the mouse, platformId is ignored. The pointer goes into slots_, so
// don't use it after BeginTouch adds a slot.
InputSystem::TouchSlot* InputSystem::FindTouch(int64_t platformId, bool fromMouse) {
  for (TouchSlot& s : slots_) {
    if (s.fromMouse != fromMouse || (!fromMouse && s.platformId != platformId)) continue;
    if (s.touch.phase == TouchPhase::Ended || s.touch.phase == TouchPhase::Canceled) continue;
    return &s;
  }
  return nullptr;
}

// Gives the lowest id no slot uses: with 0 and 2 taken the result is 1. Touches that ended this
// frame still hold their id until the next cleanup.
int InputSystem::FreeFingerId() const {
  for (int id = 0;; ++id) {
    bool used = std::any_of(slots_.begin(), slots_.end(),
                            [id](const TouchSlot& s) { return s.touch.fingerId == id; });
    if (!used) return id;
  }
}

void InputSystem::BeginTouch(int64_t platformId, bool fromMouse, Vector2 position) {
  TouchSlot slot;
  slot.platformId = platformId;
  slot.fromMouse = fromMouse;
  slot.touch.fingerId = fromMouse ? 0 : FreeFingerId();
  slot.touch.position = position;
  slot.touch.phase = TouchPhase::Began;
  slots_.push_back(slot);
}

void InputSystem::MoveTouch(TouchSlot& slot, Vector2 position) {
  Touch& t = slot.touch;
  if (position == t.position) return;
  // A touch that began this frame keeps Began and a zero delta, so its start is reported; only its
  // position follows. Otherwise moves add up: 10 to 13 to 15 gives a delta of 5.
  if (t.phase != TouchPhase::Began) {
    t.deltaPosition += position - t.position;
    t.phase = TouchPhase::Moved;
  }
  t.position = position;
}

bool InputSystem::EndTouch(TouchSlot& slot, Vector2 position, TouchPhase phase) {
  if (slot.touch.phase == TouchPhase::Began) return false;  // began this frame: end it next frame
  slot.touch.deltaPosition += position - slot.touch.position;
  slot.touch.position = position;
  slot.touch.phase = phase;
  return true;
}

bool InputSystem::AnyRealTouch() const {
  return std::any_of(slots_.begin(), slots_.end(), [](const TouchSlot& s) {
    return !s.fromMouse && s.touch.phase != TouchPhase::Ended &&
           s.touch.phase != TouchPhase::Canceled;
  });
}

bool InputSystem::touchFromMouse(int index) const {
  return index >= 0 && static_cast<size_t>(index) < slots_.size() &&
         slots_[static_cast<size_t>(index)].fromMouse;
}

void InputSystem::SetTextInputActive(bool active) {
  if (PlatformEventSource* source = PlatformEventSource::Current())
    source->SetTextInputActive(active);
}

// Queued until an update runs, which places injected events after the platform's own.
void InputSystem::Inject(RawInputEvent event) { injected_.push_back(std::move(event)); }

void InputSystem::InjectMouseMove(Vector2 position) {
  RawInputEvent e;
  e.kind = RawInputKind::MouseMove;
  e.position = position;
  Inject(std::move(e));
}

void InputSystem::InjectMouseButton(int button, bool down, Vector2 position) {
  RawInputEvent e;
  e.kind = RawInputKind::MouseButton;
  e.button = button;
  e.down = down;
  e.position = position;
  Inject(std::move(e));
}

void InputSystem::InjectWheel(Vector2 notches) {
  RawInputEvent e;
  e.kind = RawInputKind::MouseWheel;
  e.wheel = notches;
  Inject(std::move(e));
}

namespace {
RawInputEvent TouchEvent(RawInputKind kind, int64_t platformId, Vector2 position) {
  RawInputEvent e;
  e.kind = kind;
  e.fingerId = platformId;
  e.position = position;
  return e;
}
}  // namespace

void InputSystem::InjectTouchDown(int64_t platformId, Vector2 position) {
  Inject(TouchEvent(RawInputKind::TouchDown, platformId, position));
}

void InputSystem::InjectTouchMove(int64_t platformId, Vector2 position) {
  Inject(TouchEvent(RawInputKind::TouchMove, platformId, position));
}

void InputSystem::InjectTouchUp(int64_t platformId, Vector2 position) {
  Inject(TouchEvent(RawInputKind::TouchUp, platformId, position));
}

void InputSystem::InjectTouchCancel(int64_t platformId) {
  RawInputEvent e;
  e.kind = RawInputKind::TouchCancel;
  e.fingerId = platformId;
  Inject(std::move(e));
}

void InputSystem::InjectKey(KeyCode key, bool down) {
  RawInputEvent e;
  e.kind = RawInputKind::Key;
  e.key = key;
  e.down = down;
  Inject(std::move(e));
}

// Text has no channel, so pieces are appended in the order they were injected.
void InputSystem::InjectText(std::string utf8) {
  RawInputEvent e;
  e.kind = RawInputKind::Text;
  e.text = std::move(utf8);
  Inject(std::move(e));
}

// From an idle mouse this spans two updates: the move and press take effect in the first, the
// release waits for the second.
void InputSystem::InjectClick(Vector2 position) {
  InjectMouseMove(position);
  InjectMouseButton(0, true, position);
  InjectMouseButton(0, false, position);
}

}  // namespace engine
