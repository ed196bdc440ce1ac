/*
 * Runs one quest row, from showing progress to claiming the reward. Awake settles the quest
 * definition, draws the row through SetUI and hooks up the button. A click sends a reward request;
 * its reply fills the popup, updates the quest manager, applies the reward, redraws the row and
 * raises the red dot event. SetUI works out the look of the row afresh from the manager's progress
 * value.
 */
#include "lobby/QuestSlotBehaviour.h"

#include <string>

#include "client/net/ErrorHandler.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/state/MyInfo.h"
#include "client/ui/Localizer.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/ItemDataModel.h"
#include "data/definitions/QuestDataModel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/ColorUtility.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lobby/QuestCompletePopupBehaviour.h"
#include "lobby/RedDotManager.h"
#include "lobby/RewardApplication.h"

namespace Vestrel {

namespace {
using Client::Controllers::QuestController;
}  // namespace

// Progress -1 marks a reward already taken. The test for >= 0 comes before the cast because any
// other negative value would turn into a huge unsigned number and pass as completed. With a
// maximum of 5, progress 4 is Running, while 5 and 7 are Completed.
QuestSlotBehaviour::State QuestSlotBehaviour::StateOf(int32_t progress, uint32_t maxProgress) {
  if (progress == -1) return State::Taken;
  if (progress >= 0 && static_cast<uint32_t>(progress) >= maxProgress) return State::Completed;
  return State::Running;
}

// The button stays visible but cannot be pressed; the title changes colour only if TAKEN_COLOUR
// parses.
void QuestSlotBehaviour::ShowTaken(engine::GameObject& row, engine::Text* title,
                                   engine::Button* button) {
  if (auto* background = row.GetComponent<engine::Image>()) background->SetEnabled(false);
  engine::Color grey;
  if (title && engine::TryParseHtmlColor(TAKEN_COLOUR, grey)) title->SetColor(grey);
  if (button) {
    button->gameObject()->SetActive(true);
    button->SetInteractable(false);
  }
}

// Null when either the root or the popup below it is missing; the caller then still applies the
// reward, just without a popup.
engine::GameObject* QuestSlotBehaviour::FindPopup() {
  engine::GameObject* root = engine::GameObject::Find(std::string("/") + POPUP_ROOT);
  if (!root) return nullptr;
  engine::Transform* popup = root->transform()->Find(POPUP_PATH);
  return popup ? popup->gameObject() : nullptr;
}

void QuestSlotBehaviour::Awake() {
  if (!questDataModel && !questId.empty()) {
    for (const auto* list :
         {&LoadedData::DailyQuests, &LoadedData::WeeklyQuests, &LoadedData::NormalQuests}) {
      // The loops run on after a hit, so the !questDataModel test is what keeps the first match,
      // daily before weekly before normal.
      for (const engine::Ref<QuestDataModel>& quest : *list)
        if (quest && quest->questId == questId && !questDataModel) questDataModel = quest;
    }
    if (!questDataModel) engine::Log::Error("quest row: no definition " + questId);
  }
  SetUI();
  if (engine::Button* button = completeButton.Get())
    button->onClick().Add(this, &QuestSlotBehaviour::OnCompleteButtonClicked);
}

void QuestSlotBehaviour::SetUI() {
  QuestDataModel* quest = questDataModel.Get();
  // Without a definition the row keeps its present content, and a click does nothing either.
  if (!quest) return;
  if (engine::Text* text = title.Get())
    text->SetText(Localizer::KeyToTerm(quest->questId).value_or(quest->questId));
  if (engine::Image* picture = reward.Get()) {
    if (quest->rewardCategory == RewardCategory::Furniture) {
      picture->SetSprite(quest->rewardFurnitureThumbnail.Get());
    } else if (ItemDataModel* item = LoadedData::FindItemData(quest->rewardType)) {
      picture->SetSprite(item->thumbnail.Get());
    }
    picture->SetNativeSize();
  }
  if (engine::Text* count = rewardCount.Get()) count->SetText(std::to_string(quest->rewardCount));
  const auto& quests = Client::MyInfo::QuestManager;
  currentProgress = quests ? quests->GetProgress(quest->questId) : 0;
  engine::Button* button = completeButton.Get();
  switch (StateOf(currentProgress, quest->maxProgress)) {
    case State::Completed:
      if (button) button->gameObject()->SetActive(true);
      break;
    case State::Taken:
      ShowTaken(*gameObject(), title.Get(), button);
      // -1 is only a marker, so a taken quest with a maximum of 5 reads 0/5 and not -1/5.
      currentProgress = 0;
      break;
    case State::Running:
      if (button) button->gameObject()->SetActive(false);
      break;
  }
  if (engine::Text* text = progress.Get())
    text->SetText(std::to_string(currentProgress) + "/" + std::to_string(quest->maxProgress));
}

void QuestSlotBehaviour::OnCompleteButtonClicked() {
  QuestDataModel* quest = questDataModel.Get();
  if (!quest || requesting) return;
  // Blocks further clicks until the reply or an error clears it, so a claim is not sent again
  // while one is under way.
  requesting = true;
  LoadingCanvasBehaviour::ShowCanvas();
  // The reply may come after the row is gone, so both callbacks hold a Ref and check it before
  // touching the row; an error is reported either way.
  engine::Ref<QuestSlotBehaviour> self(this);
  StartRoutine(QuestController::Reward(
      quest->questId,
      [self](const QuestController::QuestReward& reply) {
        if (QuestSlotBehaviour* row = self.Get()) row->QuestRewardCallback(reply);
      },
      [self](const Client::Utils::RequestError& error) {
        if (QuestSlotBehaviour* row = self.Get()) row->requesting = false;
        Client::Utils::ErrorHandler::QuestRewardErrorHandler(error);
      }));
}

void QuestSlotBehaviour::AddReward(const QuestController::QuestReward& granted) {
  RewardApplication::Apply(GrantedReward::From(granted), RewardApplication::QuestRow());
}

void QuestSlotBehaviour::QuestRewardCallback(const QuestController::QuestReward& granted) {
  requesting = false;
  LoadingCanvasBehaviour::HideCanvas();
  QuestDataModel* quest = questDataModel.Get();
  if (engine::GameObject* popup = FindPopup()) {
    completePopup = engine::Ref<engine::GameObject>(popup);
    popup->SetActive(true);
    questCompletePopupBehaviour = engine::Ref<QuestCompletePopupBehaviour>(
        popup->GetComponent<QuestCompletePopupBehaviour>());
    // The amount shown is the one in the definition; the count in the reply is used only when
    // there is no definition.
    if (QuestCompletePopupBehaviour* filler = questCompletePopupBehaviour.Get())
      filler->Set(granted.Category, granted.Type, quest ? quest->rewardCount : granted.Count);
  }
  // Must come before SetUI and the refresh event, since the row and the tab dots both read their
  // state from the manager.
  if (quest && Client::MyInfo::QuestManager)
    Client::MyInfo::QuestManager->RewardReceived(quest->questId);
  AddReward(granted);
  SetUI();
  RedDotManager::refreshEvent().Invoke();
}

VESTREL_TYPE(QuestSlotBehaviour) {
  type.Field("questDataModel", &QuestSlotBehaviour::questDataModel);
  type.Field("questId", &QuestSlotBehaviour::questId);
  type.Field("title", &QuestSlotBehaviour::title);
  type.Field("progress", &QuestSlotBehaviour::progress);
  type.Field("reward", &QuestSlotBehaviour::reward);
  type.Field("rewardCount", &QuestSlotBehaviour::rewardCount);
  type.Field("completeButton", &QuestSlotBehaviour::completeButton);
  type.Method("OnCompleteButtonClicked", &QuestSlotBehaviour::OnCompleteButtonClicked);
}

}  // namespace Vestrel
