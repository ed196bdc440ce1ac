#pragma once
// The chip page of the maid detail popup.
//
// ChipSlotPanelBehaviour: one row of chip slots (a template per birth grade: 8, 9 or 10 slots);
// Set(upgradeCount) opens the first 4 + upgradeCount slots and closes the rest. A slot's number
// is its position in the row, counted from 0: the number the server is sent and the index into
// the maid's chip ids.
//
// ChipsetSlotBehaviour: one slot. A tap on a filled slot opens the chip panel for its chip, on an
// empty one the chip picker for this slot (while the tutorial is unfinished the tap first raises
// ClickEventForTutorial). ViewEffect plays the one shared slot effect ("ChipSlotEffect", made on
// first use under the screen's canvas, then moved) with the triggers "ChipEquip", "ChipUpgrade"
// (with the chip upgrade sound) and "UnlockSlot" (with the overclock sound).
//
// ChipPanelBehaviour: the panel of one equipped chip: picture, name, stars, arcana, description
// with its effect value, the lock toggle, the upgrade button (usable while upgrades < stars) and
// the unequip button. The lock and the unequip go to the server behind the loading overlay; the
// caches change only when it accepted. A refused lock puts the toggle back to the chip's flag.

#include <cstdint>
#include <optional>
#include <string>

#include "client/net/models/Chip.h"
#include "client/state/MaidInstantiationData.h"
#include "client/ui/LocalizeBehaviour.h"
#include "client/ui/PopupsPopupBehaviour.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Sprite.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Vestrel {

class ChipPanelBehaviour;
class ManageMaidsManager;
class ManageMaidsPopupBehaviour;
class SelectChipPanelBehaviour;
class StarViewBehaviour;

class ChipsetSlotBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(ChipsetSlotBehaviour, engine::Behaviour)
 public:
  static constexpr const char* CHIP_EQUIP = "ChipEquip";
  static constexpr const char* CHIP_UPGRADE = "ChipUpgrade";
  static constexpr const char* UNLOCK_SLOT = "UnlockSlot";
  static constexpr const char* CHIP_PANEL_APPEAR = "ChipPanelAppear";
  static constexpr const char* SELECT_CHIP_APPEAR = "SelectChipAppear";
  static constexpr const char* EFFECT_TEMPLATE = "ChipSlotEffect";
  // The effect's animation (when its copy has none): each trigger flashes it and hides it again.
  static constexpr const char* EFFECT_CONTROLLER = "AnimatorControllers/ChipSlotEffect";
  static constexpr const char* UPGRADE_SOUND = "chipUpgradeSound";
  static constexpr const char* OVERCLOCK_SOUND = "overclockSound";

  engine::Ref<SelectChipPanelBehaviour> selectChipPanelBehaviour;
  engine::Ref<ChipPanelBehaviour> chipPanelBehaviour;
  engine::Ref<engine::GameObject> chipImage;  // the picture, shown only while filled
  engine::Ref<engine::Animator> popupAnimator;
  engine::Ref<engine::Button> button;

  // Shared by every slot of the run (reset with the engine).
  static engine::Event<>& ClickEventForTutorial();
  static engine::Ref<engine::GameObject> canvasTransform;
  static engine::Ref<engine::GameObject> chipSlotEffect;
  static engine::Ref<engine::GameObject> chipSlotEffectInstance;
  static engine::Ref<engine::Animator> chipSlotEffectAnimator;
  static engine::Ref<engine::AudioSource> chipSlotEffectAudioSource;
  static engine::Ref<engine::AudioClip> upgrade;
  static engine::Ref<engine::AudioClip> overclock;
  // The trigger and sound the effect was last played with (for tests and tools).
  static std::string lastEffectTrigger;
  static std::string lastEffectSound;

  void Awake() override;
  void OnClick();
  // The chip (a copy of the inventory's record) or nothing.
  void SetChip(const Vestrel::Chip* chip);
  const Vestrel::Chip* Chip() const { return chip_ ? &*chip_ : nullptr; }
  void ViewEffect(const std::string& animatorTrigger);
  // The slot's number: its position among its row's children.
  int32_t SlotNumber() const;
  bool filled() const;

 private:
  ManageMaidsPopupBehaviour* Popup();
  std::optional<Vestrel::Chip> chip_;
};

class ChipSlotPanelBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(ChipSlotPanelBehaviour, engine::Behaviour)
 public:
  static constexpr uint32_t INITIAL_OPEN_COUNT = 4;

  engine::Ref<engine::Sprite> availableSlotFrame;
  engine::Ref<engine::Sprite> unavailableSlotFrame;

  void Awake() override;
  void Set(uint32_t upgradeCount);
};

class ChipPanelBehaviour : public PopupsPopupBehaviour {
  VESTREL_OBJECT(ChipPanelBehaviour, PopupsPopupBehaviour)
 public:
  engine::Ref<ManageMaidsPopupBehaviour> manageMaidsPopupBehaviour;
  engine::Ref<ManageMaidsManager> manageMaidsManager;
  engine::Ref<StarViewBehaviour> starViewBehaviour;
  engine::Ref<engine::Image> chipImage;
  Vestrel::Chip chip;
  engine::Ref<engine::Toggle> lockToggle;
  engine::Ref<engine::Image> toggleImage;
  engine::Ref<engine::Sprite> lockedSprite;
  engine::Ref<engine::Sprite> unlockedSprite;
  engine::Ref<engine::Button> upgradeButton;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Button> unequipButton;
  engine::Ref<engine::Text> chipName;
  engine::Ref<LocalizeBehaviour> arcaneText;
  engine::Ref<LocalizeBehaviour> description;
  double chipDescriptionValue = 0;

  void Awake() override;
  void OnEnable() override;
  void Refresh();
  void SetStats();
  void SetLockImage();
  void OnLockToggleValueChanged(bool value);
  void LockChipCallback(const std::string& result);
  void UnEquip();
  static int32_t FindEquippedSlot(const Client::MaidInstantiationData& maidInstantiationData,
                                  int64_t id);
  void UnequipChipCallback(const std::string& result);
  bool callUnderWay() const { return callUnderWay_; }

 private:
  bool callUnderWay_ = false;
  bool requestedLock_ = false;
};

}  // namespace Vestrel
