#pragma once
// LoadingCanvasBehaviour: the counted overlay that covers server calls. One per process, on the
// scene object "LoadingCanvasManager", which survives scene changes; its first child is the
// overlay. Every screen shows it before a call and hides it in both callbacks:
//
//   ShowCanvas()  count += 1; the overlay shows while count > 0
//   HideCanvas()  count -= 1; at 0 (or below, which is put back to 0) the overlay hides
//
// so it stays up while at least one show is outstanding, and surplus hides are absorbed at 0.
// The static calls work from anywhere; before the overlay object exists they only count.
// A second "LoadingCanvasManager" (the start scene loaded again) destroys its own copy.
// The timed routines of the shared error handling (maintenance check, ban query) run on this
// component, so that they outlive the screen that failed. Frame loop only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace Vestrel {

class LoadingCanvasBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(LoadingCanvasBehaviour, engine::Behaviour)
 public:
  static constexpr const char* OBJECT_NAME = "LoadingCanvasManager";

  static void ShowCanvas();
  static void HideCanvas();

  // The overlay (the surviving object's first child) and the outstanding shows.
  static engine::Ref<engine::GameObject> canvas;
  static int count;
  // The component on the surviving "LoadingCanvasManager", or null when there is none.
  static LoadingCanvasBehaviour* Find();

  void Awake() override;

 private:
  static void Apply();
};

}  // namespace Vestrel
