#pragma once
// Raw platform input as the window (or a test) delivers it, before the input system turns it into
// touches, mouse state and keys. Positions are screen pixels with the origin at the bottom-left
// corner and y pointing up, as every screen position of the engine is.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// The few keys the widgets and the game read. Everything else is ignored.
enum class KeyCode : uint8_t {
  None,
  Backspace,
  Delete,
  Return,
  KeypadEnter,
  Escape,
  Tab,
  Space,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
};

enum class RawInputKind : uint8_t {
  MouseMove,    // position
  MouseButton,  // button (0 left, 1 right, 2 middle), down, position
  MouseWheel,   // wheel (notches; y > 0 when turned away from the user)
  TouchDown,    // fingerId (platform id), position
  TouchMove,    // fingerId, position
  TouchUp,      // fingerId, position
  TouchCancel,  // fingerId
  Key,          // key, down
  Text,         // text: committed UTF-8 text
  FocusLost,    // the window lost focus: touches cancel, buttons and keys release
};

struct RawInputEvent {
  RawInputKind kind = RawInputKind::MouseMove;
  Vector2 position;
  Vector2 wheel;
  int button = 0;
  bool down = false;
  int64_t fingerId = 0;
  KeyCode key = KeyCode::None;
  std::string text;
};

// Where raw events come from: the SDL window sets itself as the current source while it exists.
// The input system drains it once per frame in step 3.
class PlatformEventSource {
 public:
  virtual ~PlatformEventSource() = default;
  // Appends the events that arrived since the last call.
  virtual void PollEvents(std::vector<RawInputEvent>& out) = 0;
  // On-screen text entry (IME) on or off; the input field asks for it while focused.
  virtual void SetTextInputActive(bool active) {}

  static PlatformEventSource* Current();
  // Not owned; pass null to clear (the source clears itself before it is destroyed).
  static void SetCurrent(PlatformEventSource* source);
};

}  // namespace engine
