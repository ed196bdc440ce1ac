#pragma once
// The tiles in which screens show owned or offered things.
//
// ItemSlotBehaviour: one tappable tile: the item picture (the template's first child), the count
// (its second child), a frame whose picture tells the selection state, the key it stands for and
// the handler its tap goes to. The tile never changes its own state on a tap; the handler decides.
// ChipItemSlotBehaviour: the same tile for one owned chip, with the lock icon and a star row.
// SubItemSlotBehaviour: a plain row (name, picture, count) of a package's contents.
//
// Handlers are screens (components) that implement ISlotHandler; a tile keeps a handle to the
// component, so a tap after the screen is gone reaches nobody.

#include <cstdint>
#include <string>
#include <string_view>

#include "client/net/models/Chip.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Vestrel {

class ItemSlotBehaviour;
class ChipDataModel;
class MaidPortraitButtonStarViewBehaviour;

// Every screen that receives tile taps.
class ISlotHandler {
 public:
  virtual ~ISlotHandler() = default;
  virtual void SlotClicked(ItemSlotBehaviour* itemSlotBehaviour) = 0;
};

class ItemSlotBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(ItemSlotBehaviour, engine::Behaviour)
 public:
  enum class ESlotState : int32_t { normal = 0, selected = 1, disabled = 2 };

  engine::Ref<engine::Sprite> defaultSprite;
  engine::Ref<engine::Sprite> selectedSprite;
  engine::Ref<engine::Sprite> disabledSprite;
  ESlotState eSlotState = ESlotState::normal;
  std::string itemType;  // may be empty (a profile picture, an empty reward place)
  engine::Ref<engine::Image> selectionImage;
  engine::Ref<engine::Image> itemImage;
  engine::Ref<engine::Text> countText;
  bool isChip = false;  // set by the screen that fills the tile

  // The receiver of the tap (null when none or gone).
  ISlotHandler* iSlotHandler() const;
  void SetHandler(ISlotHandler* handler);

  // Handler, key, picture at its native size, the count in decimal (empty below 1).
  void SetItemSlot(ISlotHandler* handler, std::string_view itemType, engine::Sprite* thumbnail,
                   int64_t count);
  // Stores the state and shows its frame picture; another value leaves the picture as it is.
  void SetSelection(ESlotState state);
  // Bound to the tile's button: reports the tap to the handler.
  void OnClick();

  // The template's fixed children: the picture (first) and the count label (second); null when
  // the tile lacks them.
  engine::Image* PictureChild() const;
  engine::Text* CountChild() const;

 private:
  engine::Ref<engine::Component> handler_;
};

class ChipItemSlotBehaviour : public ItemSlotBehaviour {
  VESTREL_OBJECT(ChipItemSlotBehaviour, ItemSlotBehaviour)
 public:
  engine::Ref<engine::Image> lockImage;
  engine::Ref<engine::Sprite> lockedSprite;
  engine::Ref<engine::Sprite> unlockedSprite;
  engine::Ref<MaidPortraitButtonStarViewBehaviour> starsBehaviour;
  // The owned chip shown, as the inventory's record: the tile keeps the chip's id and reads the
  // record of MyInventory (the chip list may grow, so no pointer into it is kept).
  int64_t chipId = 0;

  // The chip's record in MyInventory, null when it is no longer owned.
  Vestrel::Chip* chip() const;
  // Handler and chip; key = the chip's type; picture; no count; lock icon; stars of the
  // definition with the upgrades as full ones. Leaves eSlotState and isChip alone.
  void SetChipSlot(const Vestrel::Chip& chip, ISlotHandler* handler, engine::Sprite* thumbnail);
  // The same with the chip's definition already found (null: none), for long lists.
  void SetChipSlot(const Vestrel::Chip& chip, ISlotHandler* handler, engine::Sprite* thumbnail,
                   const ChipDataModel* definition);
  void SetLockImage(bool isLocked);
};

class SubItemSlotBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(SubItemSlotBehaviour, engine::Behaviour)
 public:
  engine::Ref<engine::Text> itemTypeText;
  engine::Ref<engine::Image> itemImage;
  engine::Ref<engine::Text> itemCountText;

  // The translated name, the picture at its native size, the count in decimal ("0" too).
  void Set(std::string_view itemType, engine::Sprite* thumbnail, uint32_t count);
};

}  // namespace Vestrel
