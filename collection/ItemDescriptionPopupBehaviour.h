#pragma once
// ItemDescriptionPopupBehaviour: the popup that describes one item or chip: picture, translated
// name and description (a chip's effect value filled in through `chipDescriptionValue`). The
// inventory's copy also offers the use button (consumables and packages), a chip's lock toggle and
// its disassembly; copies elsewhere (shop, stage rewards) lack those controls, and every operation
// checks each control first. The caller shows the popup, then fills it.
//
// Server calls (use, open, lock) show the loading overlay before they start, and one call at a
// time runs: a second tap while one is under way sends nothing. A refused lock puts the toggle
// back on the chip's state (without its event) and its picture with it.
//
// MultipleItemDescriptionBehaviour: the simpler popup listing a package's contents.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "client/net/RequestError.h"
#include "client/net/controllers/ItemController.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Vestrel {

class InventoryManager;
class ItemDataModel;
class ItemSlotBehaviour;
class LocalizeBehaviour;
class PurchaseSilverItemDataModel;
class PurchasePaidGarnetItemDataModel;
class YouveGotBehaviour;
struct Chip;

class ItemDescriptionPopupBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(ItemDescriptionPopupBehaviour, engine::Behaviour)
 public:
  static constexpr const char* OPEN_PACKAGE_PANEL = "OpenPackagePanel";
  static constexpr const char* SUB_ITEM_SLOT = "SubItemSlot";
  static constexpr const char* PACKAGE_OPEN_SOUND = "packageOpen";

  engine::Ref<engine::Image> itemImage;
  engine::Ref<engine::Button> useButton;
  engine::Ref<engine::Toggle> lockToggle;  // on = locked
  engine::Ref<engine::Image> toggleImage;
  engine::Ref<engine::Sprite> lockSprite;
  engine::Ref<engine::Sprite> unlockSprite;
  engine::Ref<engine::Button> disassembleButton;
  engine::Ref<engine::Button> disassembleConfirmButton;
  engine::Ref<engine::Text> title;
  engine::Ref<LocalizeBehaviour> description;  // its reference is this popup
  double chipDescriptionValue = 0;
  engine::Ref<InventoryManager> inventoryManager;  // the inventory's copy only
  engine::Ref<YouveGotBehaviour> youveGotBehaviour;
  int64_t chipId = 0;    // the owned chip shown (0: none)
  std::string itemType;  // the item shown (item branch)

  // The chip shown, as MyInventory holds it; null when none or no longer owned.
  Vestrel::Chip* chip() const;

  // Binds the present controls, once.
  void Awake() override;

  void Set(ItemSlotBehaviour* itemSlotBehaviour);
  void Set(const PurchaseSilverItemDataModel* offer);
  void Set(const PurchasePaidGarnetItemDataModel* offer);
  void SetInEnemiesPanel(ItemSlotBehaviour* itemSlotBehaviour);

  void OnUseButtonClicked();
  void UseItemCallback(const std::string& result);
  void OpenPackCallback(const Client::Controllers::ItemController::OpenPackageResult& result);
  void ShowOpeningPackage(
      const std::vector<Client::Controllers::ItemController::OpenPackageReward>& rewards);

  void OnLockToggleValueChanged(bool value);
  void LockCallback(const std::string& result);
  void LockErrorHandler(const Client::Utils::RequestError& error);
  void OnDisassembleConfirmButtonClicked();
  void ApplyLockToggle();
  void SetLockImage();

  // True while a use, opening or lock call is under way.
  bool callUnderWay() const { return callUnderWay_; }

 private:
  void ShowDefinition(const ItemDataModel* definition, const std::string& titleText, double value);
  void Hide() { gameObject()->SetActive(false); }

  bool callUnderWay_ = false;
};

class MultipleItemDescriptionBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(MultipleItemDescriptionBehaviour, engine::Behaviour)
 public:
  engine::Ref<engine::Image> itemImage;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::GameObject> subItemsPanel;

  void Awake() override;
  void Set(const std::string& itemType, engine::Sprite* thumbnail,
           const std::vector<std::pair<const ItemDataModel*, uint32_t>>& subItems);

 private:
  engine::Ref<engine::GameObject> subItemSlot_;
};

// The chip name: the label's translation followed by the key's third part (nothing without one).
std::string ChipName(const std::string& chipType);

}  // namespace Vestrel
