#pragma once
// SilverTextBehaviour: writes the silver into its own text, on creation and on every
// MyWallet::propertyChanged; nothing before the first game-start snapshot.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Vestrel {

class SilverTextBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(SilverTextBehaviour, engine::Behaviour)
 public:
  engine::Ref<engine::Text> silverText;

  void Awake() override;
  void Show();
};

}  // namespace Vestrel
