#pragma once
// ScreenShotMode: a developers' tool (placed in test scenes of developer builds) that hides the
// interface for a clean screenshot. Set(true) deactivates every element of `elements` and hides the
// tool's own image; from the next frame on, the first touch that begins anywhere brings everything
// back (Set(false)).

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace Vestrel {

class ScreenShotMode : public engine::Behaviour {
  VESTREL_OBJECT(ScreenShotMode, engine::Behaviour)
 public:
  // The interface elements it switches.
  std::vector<engine::Ref<engine::GameObject>> elements;
  engine::Ref<engine::Image> thisImage;
  // Screenshot mode is on.
  bool toggle = false;

  void Set(bool isOn);

 private:
  engine::Routine WatchTouches();
  engine::RoutineHandle watcher_;
};

}  // namespace Vestrel
