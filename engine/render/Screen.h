#pragma once
// Screen: the window as the game sees it: size in pixels, windowed resolution changes, the target
// frame rate and whether the display may sleep. The render system keeps the size up to date from
// its backend; without one (headless tests) the size is 1280 x 720 unless set.
//
// Focus: focusChanged() is raised with true when the window regains the input focus and with false
// when it loses it (the backend reports both; tests call NotifyFocus). The window starts focused.

#include "engine/core/Event.h"

namespace engine {

class RenderBackend;

class Screen {
 public:
  static constexpr int NEVER_SLEEP = -1;
  static constexpr int SYSTEM_SETTING = -2;
  static constexpr int DEFAULT_WIDTH = 1280;
  static constexpr int DEFAULT_HEIGHT = 720;

  static int width();
  static int height();
  // Resizes the window (or, headless, the screen size at once). Sizes below 1 are ignored.
  static void SetResolution(int width, int height, bool fullscreen);
  static bool fullScreen();

  // Frames per second the client's loop aims at (see FramePacer); 0 or less means no limit.
  static int targetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);

  // NEVER_SLEEP keeps the display awake; SYSTEM_SETTING (the default) lets it sleep.
  static int sleepTimeout();
  static void SetSleepTimeout(int timeout);

  // The window was closed by the player; the client's loop ends.
  static bool closeRequested();
  static void RequestClose();

  // Whether the window has the input focus, and the event raised when that changes.
  static bool hasFocus();
  static Event<bool>& focusChanged();

  // ---- for the render system and its backends
  static void AttachBackend(RenderBackend* backend);  // null when it goes away
  static void NotifySize(int width, int height);
  // Raises focusChanged when the focus differs from what it was.
  static void NotifyFocus(bool focused);
};

}  // namespace engine
