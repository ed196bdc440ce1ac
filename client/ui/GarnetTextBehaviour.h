#pragma once
// GarnetTextBehaviour: writes the total, free and paid garnets into those of its three texts that
// exist, on creation and on every MyWallet::propertyChanged; nothing before the first game-start
// snapshot.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Vestrel {

class GarnetTextBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(GarnetTextBehaviour, engine::Behaviour)
 public:
  engine::Ref<engine::Text> totalGarnet;
  engine::Ref<engine::Text> freeGarnet;
  engine::Ref<engine::Text> paidGarnet;

  void Awake() override;
  void Show();
};

}  // namespace Vestrel
