#pragma once
// The manage-maids screen (scene "ManageMaids"): the portrait list of every owned maid and the
// maid detail popup.
//
// ManageMaidsManager: builds one portrait per owned maid under `maidPanel` when the screen is made
// and on every UpdateSlots (after each accepted growth step), ordered by the sorter's criterion,
// descending. A tap shows the popup for that maid. The growth panels start their server calls on
// the manager (it stays active while panels open and close), so a panel that closes during its
// own call leaves no loading overlay behind.
//
// ManageMaidsPopupBehaviour: Show(maidKey) rebuilds the whole popup from the caches: picture or
// the worn skin's figure, level line, job, intimacy, the stats at her level, the chip-effect
// preview column, EXP text and bar, the star row, the three skills (the skill texts read
// `passiveLevel`, `activeLevel` and `ultimateLevel` of the popup by name) and a new chip slot row
// for her birth grade (4 + upgrade count slots open). `shownEvent` is raised at its end.
//
// The chip-effect preview applies each equipped chip's effect (ProcessChip, by the chip
// definition's affected stat) to a copy of the level stats; each preview line is the difference
// to the level value, green for a gain, red for a loss and fully transparent when unchanged. Attack
// speed is the reciprocal of the normal-attack cooldown at the agility, with agility / 1000 + 1 in
// single precision as the battle computes it; it is written "{0:0.##}" (at most two decimals);
// other real numbers are written in their shortest round-trip form.
//
// ManageMaidsHeartsBehaviour: the intimacy hearts pulse (scale 1.05 + sin(3t) x 0.05) while shown.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/net/models/Chip.h"
#include "client/state/MaidInstantiationData.h"
#include "client/ui/LocalizeBehaviour.h"
#include "collection/MaidPortraitButtonBehaviour.h"
#include "collection/MaidPortraitsSorter.h"
#include "data/Stat.h"
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Vestrel {

class ChipPanelBehaviour;
class ChipsetSlotBehaviour;
class ManageMaidsPopupBehaviour;
class SelectChipPanelBehaviour;
class StarViewBehaviour;
class UISpineViewBehaviour;
class Unit;

class ManageMaidsManager : public engine::Behaviour, public IMaidSlotHandler {
  VESTREL_OBJECT(ManageMaidsManager, engine::Behaviour)
 public:
  static constexpr const char* SCENE = "ManageMaids";

  engine::Ref<engine::GameObject> maidPanel;
  engine::Ref<engine::GameObject> maidPortraitButton;  // template
  engine::Ref<engine::GameObject> popup;
  engine::Ref<ManageMaidsPopupBehaviour> manageMaidsPopupBehaviour;
  engine::Ref<MaidPortraitsSorter> portraitsSorter;
  std::vector<engine::Ref<engine::GameObject>> maidPortraitInstances;
  MaidPortraitButtonList maidPortraitButtonBehaviours;

  void Awake() override;
  void UpdateSlots();
  void SlotClicked(MaidPortraitButtonBehaviour* button) override;
};

class ManageMaidsPopupBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(ManageMaidsPopupBehaviour, engine::Behaviour)
 public:
  static constexpr const char* GREEN = "<color=green>";
  static constexpr const char* TRANSPARENT = "<color=#ffffff00>";
  static constexpr const char* RED = "<color=red>";
  static constexpr const char* END_COLOR = "</color>\n";
  static constexpr const char* FOUR_STAR_PANEL = "4starChipSlotsPanel";
  static constexpr const char* FIVE_STAR_PANEL = "5starChipSlotsPanel";
  static constexpr const char* SIX_STAR_PANEL = "6starChipSlotsPanel";

  engine::Ref<engine::Image> maidImage;
  engine::Ref<UISpineViewBehaviour> uiSpineViewBehaviour;
  engine::Ref<engine::Text> statName;
  engine::Ref<engine::Text> jobText;
  engine::Ref<engine::Text> statValues;
  engine::Ref<engine::Text> statIncreases;
  engine::Ref<engine::Text> requiredExpText;
  engine::Ref<engine::Text> intimacyText;
  engine::Ref<engine::Text> skillCooldown;
  engine::Ref<engine::Slider> requiredExpSlider;
  engine::Ref<engine::Text> passiveLevelText;
  engine::Ref<engine::Text> activeLevelText;
  engine::Ref<engine::Text> ultimateLevelText;
  engine::Ref<LocalizeBehaviour> passiveName;
  engine::Ref<LocalizeBehaviour> passiveDescription;
  engine::Ref<LocalizeBehaviour> activeName;
  engine::Ref<LocalizeBehaviour> activeDescription;
  engine::Ref<LocalizeBehaviour> ultimateName;
  engine::Ref<LocalizeBehaviour> ultimateDescription;
  uint32_t passiveLevel = 1;
  uint32_t activeLevel = 1;
  uint32_t ultimateLevel = 1;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::GameObject> chipSetPage;
  engine::Ref<engine::GameObject> chipSetSlotPanel;
  std::vector<engine::Ref<ChipsetSlotBehaviour>> chipsetSlots;
  engine::Ref<engine::GameObject> fourStarChipSetSlotPanel;
  engine::Ref<engine::GameObject> fiveStarChipSetSlotPanel;
  engine::Ref<engine::GameObject> sixStarChipSetSlotPanel;
  engine::Ref<SelectChipPanelBehaviour> selectChipPanelBehaviour;
  engine::Ref<ChipPanelBehaviour> chipPanelBehaviour;
  engine::Ref<StarViewBehaviour> starViewBehaviour;
  float newSpeed = 0;
  float newSplashRadius = 0;
  float newNormalAttackBaseCooldown = 0;

  engine::Event<>& shownEvent() { return shownEvent_; }

  void Awake() override;

  void Show(const std::string& maidKey);
  // The shown maid's record in MyMaids (null before the first Show or when she is gone).
  Client::MaidInstantiationData* maidData() const;
  const std::string& maidKey() const { return maidKey_; }
  Vestrel::Chip* FindChip(int64_t id) const;
  ChipsetSlotBehaviour* FindChipSetSlot(const Vestrel::Chip& chip) const;
  void ViewEffectOnOverclockedChipSetSlot(int32_t newSlotIndex);
  void BackButton();

  // The preview of the chips equipped by the shown maid over her level stats.
  void SetIncreasedStat(const Stat& levelStat);
  // One chip's preview effect on `stat` (and on the working speed, splash radius and cooldown);
  // a chip without definition shows the error box and changes nothing.
  void ProcessChip(const Vestrel::Chip& chip, Stat& stat, const Unit& unit);

  static float NormalAttackCooldown(float baseNormalAttackCooldown, int64_t agility);
  static std::string CooldownToAttackSpeed(float cooldownTime);
  static const char* SetTextColor(double compare);
  // "{0:0.##}": at most two decimals, no trailing zeros, "0" for what rounds to zero.
  static std::string TwoDecimals(double value);
  // The shortest text that reads back as the same float.
  static std::string FloatText(float value);

 private:
  void ShowChipSlotPage(const Client::MaidInstantiationData& maid);

  std::string maidKey_;
  engine::Event<> shownEvent_;
};

class ManageMaidsHeartsBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(ManageMaidsHeartsBehaviour, engine::Behaviour)
 public:
  bool visible = false;
  engine::Vector3 scaleVector{1, 1, 1};

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Pulse();
};

// What the growth panels share.
namespace ManageMaidsSupport {
// The behaviour a panel starts its server call on: the screen's manager when there is one (it
// stays active while panels open and close), else the panel itself.
engine::Behaviour& CallHost(ManageMaidsManager* manager, engine::Behaviour& panel);
// Sends the panel's closing trigger to its animation; a panel without one is hidden.
void ClosePanel(engine::Behaviour& panel, engine::Animator* animator, const std::string& trigger);
// Shows a panel: its opening trigger on `animator` when it has a controller, else the object.
void OpenPanel(engine::GameObject* panel, engine::Animator* animator, const std::string& trigger);
// A translated text whose formulas read `component`'s fields: it takes `component` as its
// reference unless the layout gave it one.
void ReadsFrom(LocalizeBehaviour* text, engine::Component& component);
// The quest event `eventName` on `host` (ids without empty entries; nothing when none).
void ReportQuestEvent(engine::Behaviour& host, const char* eventName);
}  // namespace ManageMaidsSupport

}  // namespace Vestrel
