#pragma once
// WidgetGallery: a test screen that shows the game's generic widgets, counters and countdowns in
// use, in the current language, for the developers and for screenshots (the scene
// "WidgetGallery"). It builds everything in code when created; developer builds add the
// screenshot mode and the stat calculator. It opens the interface bundle for the star templates
// when the catalogue has not.

#include "engine/core/Behaviour.h"

namespace Vestrel {

class WidgetGallery : public engine::Behaviour {
  VESTREL_OBJECT(WidgetGallery, engine::Behaviour)
 public:
  static constexpr const char* SCENE = "WidgetGallery";

  void Awake() override;
};

}  // namespace Vestrel
