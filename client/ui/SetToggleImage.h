#pragma once
// SetToggleImage: a toggle drawn by two images; on every change of the toggle exactly one of them
// is shown, `onImage` while on and `offImage` while off.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

namespace Vestrel {

class SetToggleImage : public engine::Behaviour {
  VESTREL_OBJECT(SetToggleImage, engine::Behaviour)
 public:
  // The element's toggle when not set.
  engine::Ref<engine::Toggle> toggle;
  engine::Ref<engine::Image> onImage;
  engine::Ref<engine::Image> offImage;

  void Awake() override;
  void OnValueChanged(bool isOn);
};

}  // namespace Vestrel
