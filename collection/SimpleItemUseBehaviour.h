#pragma once
// SimpleItemUseBehaviour: the quick-use popup listing the owned refills of one kind ("CP" command
// power, "AT" arena tickets); the player picks one tile and uses one piece. Rebuilt at every
// showing; one use at a time (a second tap while the call runs sends nothing). The tile template
// "ItemSlot" is loaded from the interface bundle by the first popup and shared.

#include <string>

#include "client/net/RequestError.h"
#include "collection/ItemSlotBehaviour.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace Vestrel {

class YouveGotBehaviour;

class SimpleItemUseBehaviour : public engine::Behaviour, public ISlotHandler {
  VESTREL_OBJECT(SimpleItemUseBehaviour, engine::Behaviour)
 public:
  static constexpr const char* ITEM_SLOT = "ItemSlot";

  std::string consumableType;  // "CP" or "AT"
  engine::Ref<engine::Button> useButton;
  engine::Ref<YouveGotBehaviour> youveGotBehaviour;
  engine::Ref<engine::GameObject> itemsPanel;
  static engine::Ref<engine::GameObject> itemSlot;
  engine::Ref<ItemSlotBehaviour> selectedSlot;

  void Awake() override;
  // Each showing: the list anew, the use button unusable until a pick.
  void OnEnable() override;

  void SlotClicked(ItemSlotBehaviour* itemSlotBehaviour) override;
  void UseButtonClicked();
  void UseItemCallback(const std::string& result);
  // "CONSUMABLE_CP_" for "CP", "CONSUMABLE_AT_" for "AT", else empty.
  std::string GetContainingString() const;

 private:
  bool callUnderWay_ = false;
  std::string usedType_;
};

}  // namespace Vestrel
