/*
 * Routes a pointer click into a tab choice. OnPointerClick forwards to the virtual Click, so a
 * derived tab extends a click by overriding Click alone. The tab only reports itself; pages and
 * sprites are switched by the group.
 */
#include "client/ui/TabButton.h"

#include "client/ui/TabGroup.h"
#include "engine/core/EngineContext.h"

namespace Vestrel::Client::UI {

TabButtonEvent InstantiatedTabButton::tabButtonEvent;
VESTREL_ENGINE_STATE(InstantiatedTabButton::tabButtonEvent);

// Called only to fill `image`; the result is not needed here.
void TabButton::Awake() { Image(); }

engine::Image* TabButton::Image() {
  if (!image) image = GetComponent<engine::Image>();
  return image.Get();
}

void TabButton::OnPointerClick(engine::PointerEventData&) { Click(); }

void TabButton::Click() {
  if (TabGroup* group = tapGroup.Get()) group->OnTabSelected(this);
  if (engine::AudioSource* source = audioSource.Get())
    if (audioClip) source->PlayOneShot(audioClip);
}

void InstantiatedTabButton::Click() {
  // The base runs first, so the group has already switched tabs when listeners receive the event.
  TabButton::Click();
  tabButtonEvent.Invoke(this);
}

VESTREL_TYPE(TabButton) {
  type.Field("tapGroup", &TabButton::tapGroup);
  type.Field("page", &TabButton::page);
  type.Field("image", &TabButton::image);
  type.Field("audioSource", &TabButton::audioSource);
  type.Field("audioClip", &TabButton::audioClip);
  type.Method("Click", &TabButton::Click);
}

VESTREL_TYPE(InstantiatedTabButton) {}

}  // namespace Vestrel::Client::UI
