/*
 * Subscribes to a toggle at creation and turns each change into activating one image's object and
 * deactivating the other's.
 */
#include "client/ui/SetToggleImage.h"

#include "engine/core/GameObject.h"

namespace Vestrel {

// Awake itself leaves the images as they are; they follow the toggle from its next change.
void SetToggleImage::Awake() {
  if (!toggle) toggle = GetComponent<engine::Toggle>();
  if (engine::Toggle* t = toggle.Get())
    t->onValueChanged().Add(this, &SetToggleImage::OnValueChanged);
}

void SetToggleImage::OnValueChanged(bool isOn) {
  if (engine::Image* on = onImage.Get()) on->gameObject()->SetActive(isOn);
  if (engine::Image* off = offImage.Get()) off->gameObject()->SetActive(!isOn);
}

VESTREL_TYPE(SetToggleImage) {
  type.Field("toggle", &SetToggleImage::toggle);
  type.Field("onImage", &SetToggleImage::onImage);
  type.Field("offImage", &SetToggleImage::offImage);
  type.Method("OnValueChanged", &SetToggleImage::OnValueChanged);
}

}  // namespace Vestrel
