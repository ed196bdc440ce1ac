#pragma once
// The growth panels of the maid detail popup. Each reads the shown maid when it opens, changes
// nothing before the server accepted, and on success takes the costs from the caches, raises the
// maid's record, rebuilds the popup and the list and closes. A refusal shows the call's error box
// and changes nothing. Taps during a call change nothing.
//
// MaidLevelUpPanelBehaviour: battle reports for EXP. One kind of report is chosen, its count set
// with the arrows (within 0 and the owned count); EXP by MaidLevelUpCalculator, silver = the
// report definition's gainedExp x count. Confirm only while the maid's EXP stays below MAX_EXP
// (where level 81 would start) and the silver suffices.
//
// SkillLevelUpPanelBehaviour: one skill ("Passive", "Active", "Ultimate") one level up, to at most
// 10, for skill manuals and silver (SkillLevelUpCalculator); reports "skillLevelUp".
//
// OverclockPanelBehaviour: one more filled star (up to the birth grade) and one more chip slot,
// for maid cores (MaidcoreCalculator); then the chip page with the new slot's "UnlockSlot"
// effect; reports "overclock".
//
// UpgradeSkillButtonBehaviour: a skill button made unusable when created; reads its level from
// the sibling text "Level".

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "client/ui/LocalizeBehaviour.h"
#include "client/ui/PopupsPopupBehaviour.h"
#include "collection/ItemSlotBehaviour.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Vestrel {

class ManageMaidsManager;
class ManageMaidsPopupBehaviour;
class StarViewBehaviour;

namespace Client::UI {
class TabButton;
}

class MaidLevelUpPanelBehaviour : public PopupsPopupBehaviour, public ISlotHandler {
  VESTREL_OBJECT(MaidLevelUpPanelBehaviour, PopupsPopupBehaviour)
 public:
  // The EXP total at which level 81 would begin: a level-up must stay below it.
  static constexpr int64_t MAX_EXP = 2075530;
  static constexpr const char* ARROW_GOOD = "arrowButtonGood";
  static constexpr const char* ARROW_BAD = "arrowButtonBad";
  static constexpr const char* LEVEL_UP_TRIGGER = "LevelUp";
  static constexpr const char* NOT_ENOUGH_ITEM_ALERT = "NOT_ENOUGH_ITEM_ALERT_BOX";

  engine::Ref<ManageMaidsManager> manageMaidsManager;
  engine::Ref<ManageMaidsPopupBehaviour> popup;
  engine::Ref<engine::Text> totalSilverText;
  engine::Ref<engine::Text> increasedEXP;
  engine::Ref<engine::Text> maidLevel;
  engine::Ref<engine::Text> usedQuantityText;
  engine::Ref<engine::Text> silverCost;
  engine::Ref<engine::GameObject> reportsScrollViewContent;
  engine::Ref<engine::GameObject> itemSlot;  // template
  engine::Ref<engine::Button> upgradeButton;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::AudioSource> levelUpVoiceAudioSource;
  engine::Ref<engine::AudioSource> arrowSfxAudioSource;
  engine::Ref<engine::AudioClip> arrowGood;
  engine::Ref<engine::AudioClip> arrowBad;
  uint32_t currentLevel = 0;
  std::string currentLevelString;
  engine::Ref<ItemSlotBehaviour> selectedSlot;
  uint32_t increasedEXPuint = 0;
  uint32_t silverCostuint = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void SlotClicked(ItemSlotBehaviour* itemSlotBehaviour) override;
  void IncreaseUsedQuantity(int increment);
  void UpdateUpgradeButton();
  void LevelUp();
  void LevelUpCallback(const std::string& result);
  uint32_t UsedQuantity() const;
  std::vector<ItemSlotBehaviour*> Slots() const;
  bool callUnderWay() const { return callUnderWay_; }
  // The sound the arrows played last ("arrowButtonGood" / "arrowButtonBad"), for tests and tools.
  const std::string& lastArrowSound() const { return lastArrowSound_; }

 private:
  void PlayArrow(bool good);
  bool callUnderWay_ = false;
  std::string lastArrowSound_;
  std::string sentItem_;
  uint32_t sentCount_ = 0;
};

class SkillLevelUpPanelBehaviour : public PopupsPopupBehaviour {
  VESTREL_OBJECT(SkillLevelUpPanelBehaviour, PopupsPopupBehaviour)
 public:
  static constexpr uint32_t maxLevel = 10;
  static constexpr const char* QUEST_EVENT = "skillLevelUp";
  static constexpr const char* SOUND = "skillLevelUp";
  static constexpr const char* POPUP_TRIGGER = "SkillLevelUp";

  engine::Ref<ManageMaidsManager> manageMaidsManager;
  engine::Ref<ManageMaidsPopupBehaviour> popup;
  engine::Ref<engine::Text> totalSilverText;
  engine::Ref<engine::Text> silverCost;
  engine::Ref<engine::Button> upgradeButton;
  engine::Ref<engine::Text> currentSkillLabel;
  engine::Ref<engine::Text> nextSkillLabel;
  engine::Ref<LocalizeBehaviour> currentSkillName;
  engine::Ref<LocalizeBehaviour> currentSkillDescription;
  engine::Ref<LocalizeBehaviour> nextSkillName;
  engine::Ref<LocalizeBehaviour> nextSkillDescription;
  // Material groups: first child the owned count, third the required count; the group's
  // parent's second child the picture.
  std::vector<engine::Ref<engine::GameObject>> slotNumbers;
  engine::Color requiredMaterialTextColor{1, 1, 1, 1};
  uint32_t currentLevel = 1;
  uint32_t silverCostuint = 0;
  std::string skillType;
  std::vector<std::pair<std::string, uint32_t>> requiredMaterials;
  uint32_t passiveLevel = 2;
  uint32_t activeLevel = 2;
  uint32_t ultimateLevel = 2;

  void Awake() override;
  void OnEnable() override;
  void SetSkillData(const std::string& skillType);
  void UpdateUpgradeButton(bool notEnoughMaterial);
  void LevelUp();
  void SkillLevelUpCallback(const std::string& result);
  void QuestDoneCallback(const std::string& result);
  bool callUnderWay() const { return callUnderWay_; }

 private:
  void LinkTexts();
  bool callUnderWay_ = false;
};

class OverclockPanelBehaviour : public PopupsPopupBehaviour {
  VESTREL_OBJECT(OverclockPanelBehaviour, PopupsPopupBehaviour)
 public:
  static constexpr const char* maidCoreName = "MATERIAL_MAIDCORE";
  static constexpr const char* QUEST_EVENT = "overclock";

  engine::Ref<ManageMaidsManager> manageMaidsManager;
  engine::Ref<ManageMaidsPopupBehaviour> popup;
  engine::Ref<StarViewBehaviour> currentStarView;
  engine::Ref<StarViewBehaviour> nextStarView;
  std::vector<engine::Ref<engine::GameObject>> slotNumbers;
  engine::Color requiredMaterialTextColor{1, 1, 1, 1};
  engine::Ref<engine::Button> overclockButton;
  engine::Ref<LocalizeBehaviour> currentSlotsLocalizeBehaviour;
  engine::Ref<LocalizeBehaviour> nextSlotsLocalizeBehaviour;
  engine::Ref<Client::UI::TabButton> chipSlotsTabButton;
  uint32_t currentSlotCount = 4;
  uint32_t nextSlotCount = 5;
  std::vector<std::pair<std::string, uint32_t>> requiredMaterials;

  void Awake() override;
  void OnEnable() override;
  void Fill();
  void UpdateUpgradeButton(bool notEnoughMaterial);
  void Overclock();
  void UpgradeStarCallback(const std::string& result);
  void QuestDoneCallback(const std::string& result);
  bool callUnderWay() const { return callUnderWay_; }

 private:
  bool callUnderWay_ = false;
};

class UpgradeSkillButtonBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(UpgradeSkillButtonBehaviour, engine::Behaviour)
 public:
  uint32_t currentLevel = 0;
  engine::Ref<engine::Button> button;

  void Awake() override;
};

}  // namespace Vestrel
