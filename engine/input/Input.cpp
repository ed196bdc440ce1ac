/*
 * Answers each static query by looking up InputSystem::Current() at the time of the call and
 * forwarding to it, so no system pointer or input state is kept here. When no system exists, a
 * query returns a fixed idle value and the setter does nothing. Callers need no null check, but
 * they read whatever the system's last UpdateForFrame left.
 */
#include "engine/input/Input.h"

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {

DesktopGyroscope& FallbackGyro() { return EngineContext::Get<DesktopGyroscope>(); }

}  // namespace

int Input::touchCount() {
  InputSystem* in = InputSystem::Current();
  return in ? static_cast<int>(in->touches().size()) : 0;
}

Touch Input::GetTouch(int index) {
  InputSystem* in = InputSystem::Current();
  // A null system is caught before touches() is called. With two touches, 0 and 1 pass and 2 is
  // logged.
  if (!in || index < 0 || static_cast<size_t>(index) >= in->touches().size()) {
    Log::Error(Str("Input.GetTouch: index ", index, " out of range (", touchCount(), " touches)"));
    return {};
  }
  return in->touches()[static_cast<size_t>(index)];
}

std::vector<Touch> Input::touches() {
  InputSystem* in = InputSystem::Current();
  return in ? in->touches() : std::vector<Touch>{};
}

bool Input::multiTouchEnabled() {
  InputSystem* in = InputSystem::Current();
  return in ? in->multiTouchEnabled() : true;
}

// A setting made while no system exists is dropped, and multiTouchEnabled() goes on reading true.
void Input::SetMultiTouchEnabled(bool enabled) {
  if (InputSystem* in = InputSystem::Current()) in->SetMultiTouchEnabled(enabled);
}

Vector3 Input::mousePosition() {
  InputSystem* in = InputSystem::Current();
  return in ? Vector3(in->mousePosition()) : Vector3{};
}

bool Input::GetMouseButton(int button) {
  InputSystem* in = InputSystem::Current();
  return in && in->mouseHeld(button);
}

bool Input::GetMouseButtonDown(int button) {
  InputSystem* in = InputSystem::Current();
  return in && in->mouseDown(button);
}

bool Input::GetMouseButtonUp(int button) {
  InputSystem* in = InputSystem::Current();
  return in && in->mouseUp(button);
}

Vector2 Input::mouseScrollDelta() {
  InputSystem* in = InputSystem::Current();
  return in ? in->mouseScrollDelta() : Vector2{};
}

bool Input::GetKey(KeyCode key) {
  InputSystem* in = InputSystem::Current();
  return in && in->keyHeld(key);
}

bool Input::GetKeyDown(KeyCode key) {
  InputSystem* in = InputSystem::Current();
  return in && in->keyDown(key);
}

bool Input::GetKeyUp(KeyCode key) {
  InputSystem* in = InputSystem::Current();
  return in && in->keyUp(key);
}

std::string Input::inputString() {
  InputSystem* in = InputSystem::Current();
  return in ? in->inputString() : std::string();
}

Gyroscope& Input::gyro() {
  InputSystem* in = InputSystem::Current();
  return in ? in->gyro() : FallbackGyro();
}

}  // namespace engine
