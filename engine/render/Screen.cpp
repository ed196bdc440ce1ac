/*
 * Keeps the window's state in one ScreenState, fetched from EngineContext, behind static methods.
 * The size changes only in NotifySize, whether the game sets it or a backend reports it. The sleep
 * setting is stored even with no backend; AttachBackend later passes it on and takes over the
 * backend's size.
 */
#include "engine/render/Screen.h"

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/render/RenderBackend.h"

namespace engine {
namespace {

struct ScreenState {
  int width = Screen::DEFAULT_WIDTH;
  int height = Screen::DEFAULT_HEIGHT;
  bool fullScreen = false;
  int targetFrameRate = 60;
  int sleepTimeout = Screen::SYSTEM_SETTING;
  bool closeRequested = false;
  bool focused = true;
  Event<bool> focusChanged;
  RenderBackend* backend = nullptr;
};

ScreenState& S() { return EngineContext::Get<ScreenState>(); }

}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
bool Screen::fullScreen() { return S().fullScreen; }

void Screen::SetResolution(int width, int height, bool fullscreen) {
  if (width < 1 || height < 1) {
    Log::Warning(Str("Screen.SetResolution: ", width, " x ", height, " ignored"));
    return;
  }
  S().fullScreen = fullscreen;
  if (S().backend) {
    S().backend->Resize(width, height, fullscreen);
    // The backend may settle on a size other than the requested one, as in fullscreen, so its own
    // size is stored.
    NotifySize(S().backend->width(), S().backend->height());
  } else {
    NotifySize(width, height);
  }
}

int Screen::targetFrameRate() { return S().targetFrameRate; }
void Screen::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }

int Screen::sleepTimeout() { return S().sleepTimeout; }
void Screen::SetSleepTimeout(int timeout) {
  S().sleepTimeout = timeout;
  if (S().backend) S().backend->SetScreenSaverAllowed(timeout != NEVER_SLEEP);
}

bool Screen::closeRequested() { return S().closeRequested; }
void Screen::RequestClose() { S().closeRequested = true; }

bool Screen::hasFocus() { return S().focused; }
Event<bool>& Screen::focusChanged() { return S().focusChanged; }

void Screen::NotifyFocus(bool focused) {
  if (S().focused == focused) return;
  // Stored before the event is raised, so a handler that calls hasFocus() sees the new value.
  S().focused = focused;
  S().focusChanged.Invoke(focused);
}

void Screen::AttachBackend(RenderBackend* backend) {
  // Null detaches; the last known size stays.
  S().backend = backend;
  if (backend) {
    backend->SetScreenSaverAllowed(S().sleepTimeout != NEVER_SLEEP);
    NotifySize(backend->width(), backend->height());
  }
}

void Screen::NotifySize(int width, int height) {
  // Each side is checked alone: 0 x 600 changes just the height.
  if (width > 0) S().width = width;
  if (height > 0) S().height = height;
}

}  // namespace engine
