/*
 * Lists the guide quests whose reward hasn't been received and lets each row collect its own.
 * GuideQuestViewBehaviour makes the rows, gives each its definition and puts them in order of
 * priority; a row then takes its look from the progress in QuestManager. A tap on the button sends
 * one request, and the reply fills the popup, marks the quest as received and destroys the row.
 * The popup reference is static, so the first row that finds it serves the others.
 */
#include "lobby/GuideQuestSlotBehaviour.h"

#include <algorithm>

#include "client/net/ErrorHandler.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/state/MyInfo.h"
#include "client/ui/Localizer.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/QuestDataModel.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "lobby/QuestCompletePopupBehaviour.h"
#include "lobby/QuestSlotBehaviour.h"
#include "lobby/RedDotManager.h"
#include "lobby/RewardApplication.h"

namespace Vestrel {

engine::Ref<engine::GameObject> GuideQuestSlotBehaviour::completePopup;
VESTREL_ENGINE_STATE(GuideQuestSlotBehaviour::completePopup);

namespace {
using Client::Controllers::QuestController;

// Rows sort from the lowest value up. A row without a quest, or with one that isn't a guide quest,
// counts as 0.
float PriorityOf(const GuideQuestSlotBehaviour* row) {
  const auto* guide = dynamic_cast<const GuideQuestDataModel*>(row->questDataModel.Get());
  return guide ? guide->priority : 0.0f;
}
}  // namespace

void GuideQuestSlotBehaviour::Start() {
  SetUI();
  if (!completePopup) {
    // The popup is expected as the third child (index 2) of the row's grandparent. Adding a level
    // between panel and page, or reordering the page's children, makes this pick another object or
    // none.
    engine::Transform* page = gameObject()->transform()->parent();
    page = page ? page->parent() : nullptr;
    if (page && page->childCount() > 2)
      completePopup = engine::Ref<engine::GameObject>(page->GetChild(2)->gameObject());
  }
  if (engine::Button* button = completeButton.Get())
    button->onClick().Add(this, &GuideQuestSlotBehaviour::OnCompleteButtonClicked);
}

// Can be called again at any time with a quest set, since it reads the progress anew. Without a
// QuestManager the progress counts as 0, and a title without a translation shows the quest id.
void GuideQuestSlotBehaviour::SetUI() {
  QuestDataModel* quest = questDataModel.Get();
  if (!quest) return;
  if (engine::Text* text = title.Get())
    text->SetText(Localizer::KeyToTerm(quest->questId).value_or(quest->questId));
  const auto& quests = Client::MyInfo::QuestManager;
  currentProgress = quests ? quests->GetProgress(quest->questId) : 0;
  engine::Button* button = completeButton.Get();
  switch (QuestSlotBehaviour::StateOf(currentProgress, quest->maxProgress)) {
    case QuestSlotBehaviour::State::Completed:
      if (button) button->gameObject()->SetActive(true);
      break;
    case QuestSlotBehaviour::State::Taken:
      QuestSlotBehaviour::ShowTaken(*gameObject(), title.Get(), button);
      // Resets only the row's own copy; the progress held by QuestManager isn't touched.
      currentProgress = 0;
      break;
    case QuestSlotBehaviour::State::Running:
      if (button) button->gameObject()->SetActive(false);
      break;
  }
}

// The handler is added to the button in Start and is also registered by name below. Should one tap
// reach it twice, the second call stops at the requesting test.
void GuideQuestSlotBehaviour::OnCompleteButtonClicked() {
  QuestDataModel* quest = questDataModel.Get();
  if (!quest || requesting) return;
  requesting = true;
  LoadingCanvasBehaviour::ShowCanvas();
  engine::Ref<GuideQuestSlotBehaviour> self(this);
  StartRoutine(QuestController::Reward(
      quest->questId,
      [self](const QuestController::QuestReward& reply) {
        if (GuideQuestSlotBehaviour* row = self.Get()) row->QuestRewardCallback(reply);
      },
      [self](const Client::Utils::RequestError& error) {
        if (GuideQuestSlotBehaviour* row = self.Get()) row->requesting = false;
        Client::Utils::ErrorHandler::QuestRewardErrorHandler(error);
      }));
}

void GuideQuestSlotBehaviour::AddReward(const QuestController::QuestReward& granted) {
  RewardApplication::Apply(GrantedReward::From(granted), RewardApplication::GuideQuestRow());
}

// A missing popup skips only the display; the reward is still booked. The requesting flag isn't
// cleared, because the row is destroyed at the end.
void GuideQuestSlotBehaviour::QuestRewardCallback(const QuestController::QuestReward& granted) {
  LoadingCanvasBehaviour::HideCanvas();
  if (engine::GameObject* popup = completePopup.Get()) {
    popup->SetActive(true);
    questCompletePopupBehaviour = engine::Ref<QuestCompletePopupBehaviour>(
        popup->GetComponent<QuestCompletePopupBehaviour>());
    if (QuestCompletePopupBehaviour* filler = questCompletePopupBehaviour.Get())
      filler->Set(granted.Category, granted.Type, granted.Count);
  }
  // Marked as received before SetUI and the red dot refresh, so both already see the quest as
  // taken.
  if (QuestDataModel* quest = questDataModel.Get(); quest && Client::MyInfo::QuestManager)
    Client::MyInfo::QuestManager->RewardReceived(quest->questId);
  AddReward(granted);
  SetUI();
  RedDotManager::refreshEvent().Invoke();
  engine::Destroy(gameObject());
}

// Needs the template, the panel and QuestManager; without any one of them no row is made.
void GuideQuestViewBehaviour::Awake() {
  engine::GameObject* slotTemplate = questSlot.Get();
  engine::Transform* parent = panel.Get();
  const auto& quests = Client::MyInfo::QuestManager;
  if (!slotTemplate || !parent || !quests) return;
  for (const engine::Ref<QuestDataModel>& definition : LoadedData::GuideQuests) {
    if (!definition || quests->IsReceived(definition->questId)) continue;
    engine::GameObject* row = engine::Instantiate(*slotTemplate, parent);
    row->SetActive(true);
    auto* slot = row->GetComponent<GuideQuestSlotBehaviour>();
    if (!slot) continue;
    slot->questDataModel = definition;
    // Called here, straight after the quest is assigned, so the row has its title and button state
    // without waiting for its Start.
    slot->SetUI();
    rows.emplace_back(slot);
    // Sits inside the loop so that the dialog is switched on only when at least one row was made.
    if (engine::GameObject* dialog = dialogObject.Get()) dialog->SetActive(true);
  }
  if (rows.size() >= 2) {
    // The stable sort keeps the catalogue's order for equal priorities: 2, 1, 2 becomes the second
    // row, then the first, then the third.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
      return PriorityOf(a.Get()) < PriorityOf(b.Get());
    });
    // Indices are given out from 0 upwards, so each row lands behind those already placed, and the
    // rows come ahead of any other child of the panel.
    for (size_t i = 0; i < rows.size(); ++i)
      rows[i]->gameObject()->transform()->SetSiblingIndex(static_cast<int>(i));
  }
}

VESTREL_TYPE(GuideQuestSlotBehaviour) {
  type.Field("questDataModel", &GuideQuestSlotBehaviour::questDataModel);
  type.Field("title", &GuideQuestSlotBehaviour::title);
  type.Field("completeButton", &GuideQuestSlotBehaviour::completeButton);
  type.Method("OnCompleteButtonClicked", &GuideQuestSlotBehaviour::OnCompleteButtonClicked);
}

// The list of rows isn't registered, as Awake builds it.
VESTREL_TYPE(GuideQuestViewBehaviour) {
  type.Field("questSlot", &GuideQuestViewBehaviour::questSlot);
  type.Field("panel", &GuideQuestViewBehaviour::panel);
  type.Field("dialogObject", &GuideQuestViewBehaviour::dialogObject);
}

}  // namespace Vestrel
