#pragma once
// DispatchMaidSelectBehaviour: the dispatch screen's one member picker, shared by every mission
// view. A view opens it for its mission; it lists, as portrait buttons sorted by EXP, the maids
// who meet the mission's level, birth grade and job and are not away on a running dispatch; the
// player marks exactly the required number (a further tap is ignored) and the dispatch button,
// usable only then, hands the keys back to the view. Every opening rebuilds the list and starts
// with nothing picked. The picker panel is the first child. When created it hands itself to the
// required-level text as the text's reference (when that has none), which reads `level`.
//
// The mission views implement IDispatchMissionView.

#include <cstdint>
#include <string>
#include <vector>

#include "collection/MaidPortraitButtonBehaviour.h"
#include "collection/MaidPortraitsSorter.h"
#include "data/definitions/DispatchDataModel.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Vestrel {

class LocalizeBehaviour;
class StarViewBehaviour;

// A dispatch mission's view, as the picker sees it.
class IDispatchMissionView {
 public:
  virtual ~IDispatchMissionView() = default;
  virtual DispatchDataModel* MissionDataModel() const = 0;
  virtual void OnDispatchStarted(const std::vector<std::string>& maidKeys) = 0;
};

class DispatchMaidSelectBehaviour : public engine::Behaviour, public IMaidSlotHandler {
  VESTREL_OBJECT(DispatchMaidSelectBehaviour, engine::Behaviour)
 public:
  engine::Ref<engine::GameObject> maidPanel;
  engine::Ref<engine::GameObject> maidPortraitButton;  // template
  engine::Ref<engine::Button> dispatchButton;
  engine::Ref<LocalizeBehaviour> requiredLevelText;  // reads `level`
  engine::Ref<StarViewBehaviour> requiredBirthGradeStars;
  engine::Ref<engine::Text> requiredJobText;
  uint32_t level = 0;
  engine::Ref<engine::Text> selectedMembersText;
  engine::Ref<engine::Text> requiredMembersText;
  engine::Color requiredMembersTextColor = engine::Color::white();
  engine::Ref<engine::GameObject> noMaidText;
  engine::Ref<MaidPortraitsSorter> maidSortHandler;
  engine::Ref<engine::Component> dispatchViewBehaviour;  // an IDispatchMissionView
  engine::Ref<DispatchDataModel> dispatchDataModel;
  std::vector<engine::Ref<engine::GameObject>> maidPortraitInstances;
  MaidPortraitButtonList maidPortraitButtonBehaviours;
  std::vector<std::string> dispatchEntry;  // pick order
  std::vector<std::string> occupiedMaids;

  void Awake() override;

  void SelectMaidsToDispatch(IDispatchMissionView* view);
  std::vector<std::string> CapableMaids();
  void SlotClicked(MaidPortraitButtonBehaviour* button) override;
  void SetSelectedMembersText();
  void StartDispatch();
  void BackButton();
  // "Defender", "Fighter", "Sniper", "Caster"; empty for none.
  std::string GetJobText() const;

 private:
  engine::GameObject* PickerPanel() const;
  uint32_t RequiredCount() const;
};

}  // namespace Vestrel
