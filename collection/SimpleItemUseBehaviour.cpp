/*
 * Lists the inventory's items of one consumable kind as tiles and uses one piece of the picked one
 * through a server call. OnEnable rebuilds the tiles, SlotClicked records the pick and unlocks the
 * use button, and UseButtonClicked sends the call. The local inventory changes only after the call
 * has succeeded, and the popup then hides itself. callUnderWay_ is raised before the call and
 * lowered on either outcome.
 */
#include "collection/SimpleItemUseBehaviour.h"

#include "client/net/ErrorHandler.h"
#include "client/net/controllers/ItemController.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/state/MyInfo.h"
#include "client/ui/YouveGotBehaviour.h"
#include "collection/ItemUse.h"
#include "data/catalogue/LoadedData.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Vestrel {

engine::Ref<engine::GameObject> SimpleItemUseBehaviour::itemSlot;

void SimpleItemUseBehaviour::Awake() {
  if (!itemSlot) itemSlot = LoadedData::FindUIPrefab(ITEM_SLOT);
  if (engine::Button* button = useButton.Get())
    button->onClick().Add(this, &SimpleItemUseBehaviour::UseButtonClicked);
}

// The result is matched as a substring of item types, so "CP" selects a type such as
// "CONSUMABLE_CP_50".
std::string SimpleItemUseBehaviour::GetContainingString() const {
  if (consumableType == "CP") return "CONSUMABLE_CP_";
  if (consumableType == "AT") return "CONSUMABLE_AT_";
  return {};
}

void SimpleItemUseBehaviour::OnEnable() {
  if (engine::Button* button = useButton.Get()) button->SetInteractable(false);
  if (engine::GameObject* panel = itemsPanel.Get()) {
    engine::Transform* t = panel->transform();
    // Walking by index relies on Destroy leaving childCount unchanged during the loop; immediate
    // removal would skip every second child.
    for (int i = 0; i < t->childCount(); ++i) engine::Destroy(t->GetChild(i)->gameObject());
  }
  const std::string fragment = GetContainingString();
  // An empty fragment is found in every string, so going on would list the whole inventory.
  if (fragment.empty()) {
    engine::Log::Debug("알 수 없는 ConsumableType입니다.");
    return;
  }
  Client::MyInventory* inventory = Client::MyInfo::Inventory.get();
  engine::GameObject* panel = itemsPanel.Get();
  engine::GameObject* prefab = itemSlot.Get();
  if (!inventory || !panel || !prefab) return;
  for (const Client::MyInventory::Item& item : inventory->GetItemList()) {
    if (item.type.find(fragment) == std::string::npos) continue;
    const ItemDataModel* definition = LoadedData::FindItemData(item.type);
    engine::GameObject* copy = engine::Instantiate(*prefab, panel->transform());
    copy->SetActive(true);
    if (auto* tile = copy->GetComponent<ItemSlotBehaviour>()) {
      // An item without catalogue data still gets its tile, only without a picture.
      tile->SetItemSlot(this, item.type, definition ? definition->thumbnail.Get() : nullptr,
                        item.count);
      tile->isChip = false;
    }
  }
}

void SimpleItemUseBehaviour::SlotClicked(ItemSlotBehaviour* tile) {
  if (!tile) return;
  // The old pick is reset before the new one is marked, so clicking the same tile twice leaves it
  // selected.
  if (ItemSlotBehaviour* previous = selectedSlot.Get())
    previous->SetSelection(ItemSlotBehaviour::ESlotState::normal);
  selectedSlot = tile;
  tile->SetSelection(ItemSlotBehaviour::ESlotState::selected);
  if (engine::Button* button = useButton.Get()) button->SetInteractable(true);
}

void SimpleItemUseBehaviour::UseButtonClicked() {
  ItemSlotBehaviour* picked = selectedSlot.Get();
  if (callUnderWay_ || !picked || picked->itemType.empty()) return;
  Client::MyInventory* inventory = Client::MyInfo::Inventory.get();
  // Kept apart from the selection, which can change while the call runs: UseItemCallback must take
  // a piece of the type that was sent.
  usedType_ = picked->itemType;
  // The callbacks hold a Ref instead of this, because the popup may be gone when the answer comes.
  engine::Ref<SimpleItemUseBehaviour> self(this);
  callUnderWay_ = true;
  LoadingCanvasBehaviour::ShowCanvas();
  StartRoutine(Client::Controllers::ItemController::Use(
      inventory ? inventory->GetItemId(usedType_) : -1, 1,
      [self](const std::string& result) {
        // UseItemCallback hides the canvas itself; with the popup gone the lambda has to do it.
        if (SimpleItemUseBehaviour* popup = self.Get())
          popup->UseItemCallback(result);
        else
          LoadingCanvasBehaviour::HideCanvas();
      },
      [self](const Client::Utils::RequestError& error) {
        if (SimpleItemUseBehaviour* popup = self.Get()) popup->callUnderWay_ = false;
        Client::Utils::ErrorHandler::UseItemErrorHandler(error);
      }));
}

void SimpleItemUseBehaviour::UseItemCallback(const std::string&) {
  LoadingCanvasBehaviour::HideCanvas();
  callUnderWay_ = false;
  // The effect and the wallet event depend on TakeOnePiece succeeding. The event comes last, so
  // its listeners read the values after the effect.
  if (ItemUse::TakeOnePiece(usedType_)) {
    ItemUse::ApplyEffect(usedType_, LoadedData::FindItemData(usedType_), youveGotBehaviour.Get());
    Client::MyWallet::propertyChanged().Invoke();
  }
  gameObject()->SetActive(false);
}

// itemSlot and selectedSlot are not registered, since both are filled at runtime.
VESTREL_TYPE(SimpleItemUseBehaviour) {
  type.Field("consumableType", &SimpleItemUseBehaviour::consumableType);
  type.Field("useButton", &SimpleItemUseBehaviour::useButton);
  type.Field("youveGotBehaviour", &SimpleItemUseBehaviour::youveGotBehaviour);
  type.Field("itemsPanel", &SimpleItemUseBehaviour::itemsPanel);
  type.Method("UseButtonClicked", &SimpleItemUseBehaviour::UseButtonClicked);
}

}  // namespace Vestrel
