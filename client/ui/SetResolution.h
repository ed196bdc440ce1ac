#pragma once
// SetResolution: keeps the window's aspect between 1.77 and 2.33 (width / height) when created: a
// wider window becomes trunc(h x 2.33) wide, a narrower one trunc(w / 1.77) high; windowed. A
// window without a size yet is left alone.

#include "engine/core/Behaviour.h"

namespace Vestrel {

class SetResolution : public engine::Behaviour {
  VESTREL_OBJECT(SetResolution, engine::Behaviour)
 public:
  static constexpr double MAX_ASPECT = 2.33;
  static constexpr double MIN_ASPECT = 1.77;

  void Awake() override;

  // The resolution a display of width x height is given; unchanged when within the limits.
  static void Limit(int& width, int& height);
};

}  // namespace Vestrel
