#pragma once
// TabButton: one tab of a TabGroup. A click selects it in its group, then plays its click sound
// once when it has a sound source. InstantiatedTabButton, made at run time (one per notice), also
// raises the static tabButtonEvent with itself, which the notice screen listens to.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"

namespace Vestrel::Client::UI {

class TabGroup;

class TabButton : public engine::Behaviour, public engine::IPointerClickHandler {
  VESTREL_OBJECT(TabButton, engine::Behaviour)
 public:
  engine::Ref<TabGroup> tapGroup;
  engine::Ref<engine::GameObject> page;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::AudioClip> audioClip;

  void Awake() override;
  void OnPointerClick(engine::PointerEventData& data) override;
  // What a click does (code and tests call it too).
  virtual void Click();

  // Its own image, found on first use when the group asks before this tab was created.
  engine::Image* Image();
};

class InstantiatedTabButton;
using TabButtonEvent = engine::Event<InstantiatedTabButton*>;

class InstantiatedTabButton : public TabButton {
  VESTREL_OBJECT(InstantiatedTabButton, TabButton)
 public:
  static TabButtonEvent tabButtonEvent;

  void Click() override;
};

}  // namespace Vestrel::Client::UI
