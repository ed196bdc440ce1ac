#pragma once
// The chip panels of the maid detail popup that list owned chips as chip tiles.
//
// SelectChipPanelBehaviour (the chip picker): opened by an empty slot; lists every chip no maid
// wears, in chip order. A maid wears at most one chip of each major-arcana type: such a chip is
// listed disabled, and a tap on it shows "CANNOT_EQUIP_SAME_MAJOR_ARCANE_CHIP_ALERT_BOX" and sends
// nothing. Any other tap equips the chip into the slot (its position in the row).
//
// UpgradeChipPanelBehaviour: feeds the equipped chip of the chip panel other chips as material:
// unequipped, unlocked chips of the same arcana. Each pick adds the EXP of the material's stars;
// the preview shows the upgrade count reached (never above the chip's stars), the description at
// that count, the star row, the EXP bar of the step after it and the silver. The silver is the
// shared rule's (ChipUpgradeCalculator: each material by its own stars), the same function the
// player's wallet is charged by and the stand-in server charges.
//
// ChipLevelUpEXPBarBehaviour: the bar, set at once, or moved gradually by FadeToValue.
//
// Both panels go to the server behind the loading overlay (shown before the call starts) and
// ignore taps while their call is under way.

#include <cstdint>
#include <string>
#include <vector>

#include "client/net/models/Chip.h"
#include "client/ui/LocalizeBehaviour.h"
#include "client/ui/PopupsPopupBehaviour.h"
#include "collection/ItemSlotBehaviour.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Vestrel {

class ChipDataModel;
class ChipPanelBehaviour;
class ChipsetSlotBehaviour;
class ManageMaidsManager;
class ManageMaidsPopupBehaviour;
class StarViewBehaviour;

class SelectChipPanelBehaviour : public PopupsPopupBehaviour, public ISlotHandler {
  VESTREL_OBJECT(SelectChipPanelBehaviour, PopupsPopupBehaviour)
 public:
  static constexpr const char* SAME_MAJOR_ALERT = "CANNOT_EQUIP_SAME_MAJOR_ARCANE_CHIP_ALERT_BOX";
  static constexpr const char* CANNOT_FIND_CHIP_ALERT = "CANNOT_FIND_CHIP_ALERT_BOX";
  static constexpr const char* EQUIP_SOUND = "equipChip";

  engine::Ref<ManageMaidsPopupBehaviour> manageMaidsPopupBehaviour;
  engine::Ref<ManageMaidsManager> manageMaidsManager;
  engine::Ref<engine::GameObject> chipItemSlot;  // template
  engine::Ref<engine::GameObject> scrollViewContent;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<ChipsetSlotBehaviour> selectedMaidChipSlot;
  Vestrel::Chip selectedChip;

  void OnEnable() override;
  void OnDisable() override;
  // Rebuilds the tiles from the caches.
  void ShowChips();
  void SlotClicked(ItemSlotBehaviour* itemSlotBehaviour) override;
  void EquipChipCallback(const std::string& result);
  bool SameChipDataKeyMajorChipEquipped(const std::string& chipDataKey) const;
  static std::string FindChipDataKey(const std::vector<Vestrel::Chip>& chips, int64_t id);
  void MaidChipSlotClicked(ChipsetSlotBehaviour* maidChipSlot);
  std::vector<ChipItemSlotBehaviour*> Tiles() const;
  bool callUnderWay() const { return callUnderWay_; }

 private:
  void DestroyTiles();
  bool callUnderWay_ = false;
  int32_t slotNumber_ = -1;
};

class ChipLevelUpEXPBarBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(ChipLevelUpEXPBarBehaviour, engine::Behaviour)
 public:
  engine::Ref<engine::Slider> slider;

  void SetToValue(float value);
  void FadeToValue(float value);
  float value() const;

 private:
  engine::Routine HitFullBar();
  engine::Routine Increase(float value);
  engine::Routine Decrease(float value);
};

class UpgradeChipPanelBehaviour : public PopupsPopupBehaviour, public ISlotHandler {
  VESTREL_OBJECT(UpgradeChipPanelBehaviour, PopupsPopupBehaviour)
 public:
  static constexpr const char* UPGRADE_IMPOSSIBLE_ALERT =
      "UPGRADE_CHIP_SLOT_CLICK_UPGRADE_IMPOSSIBLE_ALERT_BOX";
  static constexpr const char* QUEST_EVENT = "upgradeChip";

  engine::Ref<ManageMaidsManager> manageMaidsManager;
  engine::Ref<ManageMaidsPopupBehaviour> manageMaidsPopupBehaviour;
  engine::Ref<ChipPanelBehaviour> chipPanelBehaviour;
  engine::Ref<engine::Image> chipImage;
  engine::Ref<engine::GameObject> chipItemSlot;  // template
  engine::Ref<engine::GameObject> scrollViewContent;
  engine::Ref<engine::Button> upgradeButton;
  Vestrel::Chip chip;
  engine::Ref<LocalizeBehaviour> currentChipName;
  engine::Ref<LocalizeBehaviour> nextChipName;
  engine::Ref<LocalizeBehaviour> currentChipDescription;
  engine::Ref<LocalizeBehaviour> nextChipDescription;
  engine::Ref<StarViewBehaviour> currentStarView;
  engine::Ref<StarViewBehaviour> nextStarView;
  engine::Ref<ChipLevelUpEXPBarBehaviour> requiredEXPSlider;
  engine::Ref<engine::Text> totalSilverCostText;
  engine::Color silverCostColor{1, 1, 1, 1};
  double chipDescriptionValue = 0;
  uint32_t totalSilverCost = 0;
  uint32_t expectedNumberOfUpgradeCount = 0;
  uint32_t expToBeAdded = 0;
  std::vector<Vestrel::Chip> candidateChips;
  std::vector<Vestrel::Chip> selectedChips;
  int32_t selectedMaterialChipCount = 0;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void Refresh();
  void ShowCandidateChips();
  void SlotClicked(ItemSlotBehaviour* itemSlotBehaviour) override;
  const Vestrel::Chip* FindChipFromCandidateChipList(int64_t id) const;
  void UpdateUpgradeButton();
  void Upgrade();
  void UpgradeStarCallback(const std::string& result);
  void QuestDoneCallback(const std::string& result);
  std::vector<ChipItemSlotBehaviour*> Tiles() const;
  bool callUnderWay() const { return callUnderWay_; }

  // The bar's value for `stars`, total EXP and upgrade count: the share of the step after
  // `count`; 0 where the stars have no EXP steps (outside 1 to 6).
  static float BarValue(uint32_t stars, uint32_t totalExp, uint32_t count);

 private:
  const ChipDataModel* Definition() const;
  void ShowName(LocalizeBehaviour* text, const std::string& labelKey, const std::string& number);
  void ShowNames();
  bool callUnderWay_ = false;
};

}  // namespace Vestrel
