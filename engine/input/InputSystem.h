#pragma once
// InputSystem: turns raw platform events into the per-frame input state that Input reports.
//
// It is a frame system: in step 3 of every frame (ProcessInput) it drains the platform event
// source (the SDL window, when there is one) and the events injected by tests, in arrival order,
// and updates touches, mouse and keys. The UI EventSystem reads the result in the same step
// (it calls UpdateForFrame first, so the order in which the two were added does not matter).
//
// Frame rules:
// - A press and its release never land in the same frame: a release that arrives in the frame
//   of its press is kept for the next frame (with what follows it for the same finger, button or
//   key), so game code always sees the press ("began", "button down") in one frame and the
//   release in a later one.
// - A touch reports Ended or Canceled for one frame and is gone in the next.
// - The left mouse button drives touch 0 while no real finger touches the screen.
// - With multi-touch off, only the first finger is tracked; further fingers are ignored.
//
// One input system exists at a time (Current()); it registers with Engine::Current() when made
// and removes itself when destroyed. Ownership: the creator owns it (the client's main, a test).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/input/Gyroscope.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Touch.h"

namespace engine {

class InputSystem : public FrameSystem {
 public:
  InputSystem();
  ~InputSystem() override;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  static InputSystem* Current();

  void ProcessInput() override { UpdateForFrame(); }
  // Brings the state up to the current frame; later calls in the same frame do nothing.
  void UpdateForFrame();

  // ---- test API: events are taken in at the next frame's step 3, in the order injected.
  void Inject(RawInputEvent event);
  void InjectMouseMove(Vector2 position);
  void InjectMouseButton(int button, bool down, Vector2 position);
  void InjectWheel(Vector2 notches);
  void InjectTouchDown(int64_t platformId, Vector2 position);
  void InjectTouchMove(int64_t platformId, Vector2 position);
  void InjectTouchUp(int64_t platformId, Vector2 position);
  void InjectTouchCancel(int64_t platformId);
  void InjectKey(KeyCode key, bool down);
  void InjectText(std::string utf8);
  // Move, press and release of the left button at `position` (press and release fall in two
  // consecutive frames, see the frame rules above).
  void InjectClick(Vector2 position);

  // ---- state, as Input reports it
  const std::vector<Touch>& touches() const { return visibleTouches_; }
  bool touchFromMouse(int index) const;
  Vector2 mousePosition() const { return mouse_.position; }
  bool mouseHeld(int button) const { return ValidButton(button) && mouse_.held[button]; }
  bool mouseDown(int button) const { return ValidButton(button) && mouse_.down[button]; }
  bool mouseUp(int button) const { return ValidButton(button) && mouse_.up[button]; }
  Vector2 mouseScrollDelta() const { return mouse_.scroll; }
  bool keyHeld(KeyCode key) const { return keys_.held[Index(key)]; }
  bool keyDown(KeyCode key) const { return keys_.down[Index(key)]; }
  bool keyUp(KeyCode key) const { return keys_.up[Index(key)]; }
  const std::string& inputString() const { return inputString_; }

  bool multiTouchEnabled() const { return multiTouch_; }
  void SetMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }

  Gyroscope& gyro() { return *gyro_; }
  // Replaces the gyroscope (a FakeGyroscope in tests); null restores the desktop stand-in.
  // Not owned.
  void SetGyroscope(Gyroscope* gyroscope) { gyro_ = gyroscope ? gyroscope : &desktopGyro_; }

  // Asks the platform for on-screen text entry (the focused input field does).
  void SetTextInputActive(bool active);

 private:
  static constexpr int BUTTONS = 3;
  static constexpr int KEYS = 16;
  static bool ValidButton(int b) { return b >= 0 && b < BUTTONS; }
  static size_t Index(KeyCode k) { return static_cast<size_t>(k) % KEYS; }

  struct TouchSlot {
    Touch touch;
    int64_t platformId = 0;
    bool fromMouse = false;
  };
  struct MouseState {
    Vector2 position;
    std::array<bool, BUTTONS> held{}, down{}, up{};
    Vector2 scroll;
  };
  struct KeyState {
    std::array<bool, KEYS> held{}, down{}, up{};
  };

  // Applies one event; false when it must wait for the next frame.
  bool Apply(const RawInputEvent& e);
  TouchSlot* FindTouch(int64_t platformId, bool fromMouse);
  int FreeFingerId() const;
  void BeginTouch(int64_t platformId, bool fromMouse, Vector2 position);
  void MoveTouch(TouchSlot& slot, Vector2 position);
  bool EndTouch(TouchSlot& slot, Vector2 position, TouchPhase phase);
  bool AnyRealTouch() const;

  int64_t updatedFrame_ = -1;
  std::vector<RawInputEvent> injected_;
  std::vector<RawInputEvent> deferred_;
  std::vector<RawInputEvent> incoming_;
  std::vector<TouchSlot> slots_;
  std::vector<Touch> visibleTouches_;
  MouseState mouse_;
  KeyState keys_;
  std::string inputString_;
  bool multiTouch_ = true;
  DesktopGyroscope desktopGyro_;
  Gyroscope* gyro_ = &desktopGyro_;
};

}  // namespace engine
