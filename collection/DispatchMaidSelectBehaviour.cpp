/*
 * Lets the player pick the maids for one mission and hands their keys back to the mission view
 * that opened the picker. SelectMaidsToDispatch begins a round: it stores the view and its
 * mission, empties the picks, fills in the requirement texts and builds a portrait for each maid
 * CapableMaids lets through. SlotClicked then adds keys to dispatchEntry or takes them out, and
 * the counter and the dispatch button follow its size. StartDispatch closes the panel and reports
 * the picks, while BackButton closes it without telling the view.
 */
#include "collection/DispatchMaidSelectBehaviour.h"

#include <algorithm>

#include "client/state/MyInfo.h"
#include "client/ui/LocalizeBehaviour.h"
#include "client/ui/Localizer.h"
#include "client/ui/StarViewBehaviour.h"
#include "client/util/ClientUtility.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Vestrel {

using Vestrel::Common::JobEnum;

// A reference already set on the requirement text is kept. The Refresh in SelectMaidsToDispatch
// relies on this link to find `level`.
void DispatchMaidSelectBehaviour::Awake() {
  // The requirement text reads `level` from here (a scene reference cannot name this component).
  if (LocalizeBehaviour* text = requiredLevelText.Get(); text && !text->reference)
    text->reference = engine::Ref<engine::Component>(this);
  if (engine::Button* button = dispatchButton.Get())
    button->onClick().Add(this, &DispatchMaidSelectBehaviour::StartDispatch);
}

// What is shown and hidden is the first child, not this object, so closing the picker leaves this
// component's own object active. The child order therefore matters; without children the result is
// null, which the callers check.
engine::GameObject* DispatchMaidSelectBehaviour::PickerPanel() const {
  const engine::Transform* own = transform();
  return own->childCount() > 0 ? own->GetChild(0)->gameObject() : nullptr;
}

// Without a mission this is 0, so SlotClicked cannot add a pick.
uint32_t DispatchMaidSelectBehaviour::RequiredCount() const {
  const DispatchDataModel* mission = dispatchDataModel.Get();
  return mission ? mission->requiredMaidCount : 0;
}

void DispatchMaidSelectBehaviour::SelectMaidsToDispatch(IDispatchMissionView* view) {
  // Held as a component reference and cast back to the interface in StartDispatch; a view that is
  // not a component ends up as null here.
  dispatchViewBehaviour = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(view));
  dispatchDataModel = view ? view->MissionDataModel() : nullptr;
  const DispatchDataModel* mission = dispatchDataModel.Get();
  if (!mission) {
    engine::Log::Error("dispatch picker: the mission view has no mission");
    return;
  }
  if (engine::GameObject* panel = PickerPanel()) panel->SetActive(true);
  dispatchEntry.clear();
  // Has to be set before the Refresh below, since the text reads its number from this field.
  level = mission->requiredLevel;
  if (LocalizeBehaviour* text = requiredLevelText.Get()) text->Refresh();
  if (StarViewBehaviour* stars = requiredBirthGradeStars.Get()) {
    stars->OnDisable();  // the stars of the last opening go
    stars->ShowStars(mission->requiredBirthGrade, mission->requiredBirthGrade);
  }
  if (engine::Text* job = requiredJobText.Get()) {
    // A job without a key gives an empty text; a key without a translation is shown as it is.
    std::optional<std::string_view> key =
        ClientUtility::GetJobEnumLocalizationKey(mission->requiredJob);
    job->SetText(key ? Localizer::KeyToTerm(*key).value_or(std::string(*key)) : "");
  }
  SetSelectedMembersText();
  if (engine::Text* required = requiredMembersText.Get())
    required->SetText("/" + std::to_string(mission->requiredMaidCount));

  std::vector<std::string> capable = CapableMaids();
  if (engine::GameObject* panel = maidPanel.Get()) {
    engine::Transform* t = panel->transform();
    for (int i = 0; i < t->childCount(); ++i) engine::Destroy(t->GetChild(i)->gameObject());
  }
  maidPortraitInstances.clear();
  maidPortraitButtonBehaviours.clear();
  if (engine::GameObject* none = noMaidText.Get()) none->SetActive(capable.empty());
  engine::GameObject* panel = maidPanel.Get();
  engine::GameObject* prefab = maidPortraitButton.Get();
  for (const std::string& key : capable) {
    if (!panel || !prefab) break;
    engine::GameObject* copy = engine::Instantiate(*prefab, panel->transform());
    copy->SetActive(true);
    auto* button = copy->GetComponent<MaidPortraitButtonBehaviour>();
    // A copy without the portrait component could not be picked, so it is dropped before either
    // list grows. That keeps the two lists matched index by index.
    if (!button) {
      engine::Destroy(copy);
      continue;
    }
    maidPortraitInstances.emplace_back(copy);
    maidPortraitButtonBehaviours.emplace_back(button);
    button->Initialize(this, key, 0);
  }
  if (MaidPortraitsSorter* sorter = maidSortHandler.Get()) {
    sorter->Set(maidPortraitButtonBehaviours);
    sorter->Sort(MaidSortCriteria::level, true);
  }
  // Nothing is picked yet; SlotClicked turns the button on once the count is reached.
  if (engine::Button* button = dispatchButton.Get()) button->SetInteractable(false);
}

// Refreshes occupiedMaids first, then filters the player's maids against it and the mission. Both
// minimums are inclusive: for level 20 and grade 3, a maid of level 20 and grade 4 fits, one of
// level 19 does not. A required job of none admits every job. Without a mission or a maid list the
// result is empty.
std::vector<std::string> DispatchMaidSelectBehaviour::CapableMaids() {
  occupiedMaids.clear();
  if (Client::MyDispatches* dispatches = Client::MyInfo::MyDispatches.get())
    for (const std::optional<std::string>& key : dispatches->GetOccupiedMaids())
      if (key) occupiedMaids.push_back(*key);
  std::vector<std::string> capable;
  const DispatchDataModel* mission = dispatchDataModel.Get();
  Client::MyMaids* maids = Client::MyInfo::MyMaids.get();
  if (!mission || !maids) return capable;
  for (const Client::MaidInstantiationData& record : maids->TotalPlayerMaids) {
    const Unit* unit = record.unit.Get();
    // Grade, job and key all come from the unit, so a record whose unit does not resolve cannot be
    // judged.
    if (!unit) continue;
    bool fits =
        record.Level() >= mission->requiredLevel &&
        unit->birthGrade >= static_cast<int64_t>(mission->requiredBirthGrade) &&
        (mission->requiredJob == JobEnum::none || mission->requiredJob == unit->job) &&
        std::find(occupiedMaids.begin(), occupiedMaids.end(), unit->unitKey) == occupiedMaids.end();
    if (fits) capable.push_back(unit->unitKey);
  }
  return capable;
}

// Clicking a picked maid takes her out again. Once the count is full, a further maid is ignored
// rather than swapped in: with 3 required, a fourth click changes nothing until one pick is
// removed. The button is usable only at the exact count, so at 2 of 3 it is off and at 3 of 3 on.
void DispatchMaidSelectBehaviour::SlotClicked(MaidPortraitButtonBehaviour* button) {
  if (!button) return;
  auto picked = std::find(dispatchEntry.begin(), dispatchEntry.end(), button->MaidKey());
  if (picked != dispatchEntry.end()) {
    dispatchEntry.erase(picked);
    button->SetSelection(false);
  } else if (dispatchEntry.size() < RequiredCount()) {
    dispatchEntry.push_back(button->MaidKey());
    button->SetSelection(true);
  }
  SetSelectedMembersText();
  if (engine::Button* dispatch = dispatchButton.Get())
    dispatch->SetInteractable(dispatchEntry.size() == RequiredCount());
}

// Depends on both dispatchEntry and the mission, so it runs after either changes. At 2 of 3 the
// number is red; at 3 it takes the configured colour.
void DispatchMaidSelectBehaviour::SetSelectedMembersText() {
  engine::Text* text = selectedMembersText.Get();
  if (!text) return;
  text->SetText(std::to_string(dispatchEntry.size()));
  text->SetColor(dispatchEntry.size() < RequiredCount() ? engine::Color::red()
                                                        : requiredMembersTextColor);
}

// Does not check the count itself but counts on the button being enabled only when the picks are
// complete. The picks stay in dispatchEntry until the next opening clears them.
void DispatchMaidSelectBehaviour::StartDispatch() {
  if (engine::GameObject* panel = PickerPanel()) panel->SetActive(false);
  if (auto* view = dynamic_cast<IDispatchMissionView*>(dispatchViewBehaviour.Get()))
    view->OnDispatchStarted(dispatchEntry);
}

void DispatchMaidSelectBehaviour::BackButton() {
  if (engine::GameObject* panel = PickerPanel()) panel->SetActive(false);
}

// Gives fixed English words, unlike the job text on the panel, which goes through the Localizer. A
// mission open to any job gives an empty string.
std::string DispatchMaidSelectBehaviour::GetJobText() const {
  const DispatchDataModel* mission = dispatchDataModel.Get();
  if (!mission) return {};
  switch (mission->requiredJob) {
    case JobEnum::defender: return "Defender";
    case JobEnum::fighter: return "Fighter";
    case JobEnum::sniper: return "Sniper";
    case JobEnum::caster: return "Caster";
    default: return {};
  }
}

// The registered names are plain strings, so renaming a C++ member does not change them. The
// picks, the portraits and the occupied keys are left out, being rebuilt at run time.
VESTREL_TYPE(DispatchMaidSelectBehaviour) {
  type.Field("maidPanel", &DispatchMaidSelectBehaviour::maidPanel);
  type.Field("maidPortraitButton", &DispatchMaidSelectBehaviour::maidPortraitButton);
  type.Field("dispatchButton", &DispatchMaidSelectBehaviour::dispatchButton);
  type.Field("requiredLevelText", &DispatchMaidSelectBehaviour::requiredLevelText);
  type.Field("requiredBirthGradeStars", &DispatchMaidSelectBehaviour::requiredBirthGradeStars);
  type.Field("requiredJobText", &DispatchMaidSelectBehaviour::requiredJobText);
  type.Field("level", &DispatchMaidSelectBehaviour::level);
  type.Field("selectedMembersText", &DispatchMaidSelectBehaviour::selectedMembersText);
  type.Field("requiredMembersText", &DispatchMaidSelectBehaviour::requiredMembersText);
  type.Field("requiredMembersTextColor", &DispatchMaidSelectBehaviour::requiredMembersTextColor);
  type.Field("noMaidText", &DispatchMaidSelectBehaviour::noMaidText);
  type.Field("maidSortHandler", &DispatchMaidSelectBehaviour::maidSortHandler);
  type.Method("StartDispatch", &DispatchMaidSelectBehaviour::StartDispatch);
  type.Method("BackButton", &DispatchMaidSelectBehaviour::BackButton);
}

}  // namespace Vestrel
