#pragma once
// QuestSlotBehaviour: one row of the daily, weekly or normal quest list (the layout sets which
// definition it shows). It is drawn when created: running (no claim button), completed (the claim
// button) or taken (greyed, "0/max", the button shown but not pressable). Claiming sends
// QuestController Reward once (a second tap while it runs sends nothing); the reply fills the
// quest screen's popup "QuestCanvas/BackgroundBoard/CompletePopup" with the definition's count,
// marks the quest taken, applies the reward by the quest-row line of RewardApplication, redraws
// the row and raises RedDotManager::refreshEvent.

#include <cstdint>
#include <string>

#include "client/net/controllers/QuestController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Vestrel {

class QuestCompletePopupBehaviour;
class QuestDataModel;

class QuestSlotBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(QuestSlotBehaviour, engine::Behaviour)
 public:
  static constexpr const char* TAKEN_COLOUR = "#9E9D94";
  static constexpr const char* POPUP_ROOT = "QuestCanvas";
  static constexpr const char* POPUP_PATH = "BackgroundBoard/CompletePopup";

  engine::Ref<QuestDataModel> questDataModel;
  // The layout may name the definition by its id instead: it is looked up in the catalogue's
  // daily, weekly and normal lists when the row is created.
  std::string questId;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> progress;
  engine::Ref<engine::Image> reward;
  engine::Ref<engine::Text> rewardCount;
  engine::Ref<engine::Button> completeButton;
  int32_t currentProgress = 0;
  engine::Ref<engine::GameObject> completePopup;
  engine::Ref<QuestCompletePopupBehaviour> questCompletePopupBehaviour;
  bool requesting = false;

  void Awake() override;
  void SetUI();
  void OnCompleteButtonClicked();
  void QuestRewardCallback(const Client::Controllers::QuestController::QuestReward& reward);
  void AddReward(const Client::Controllers::QuestController::QuestReward& reward);

  // The quest screen's popup (it may be hidden), or null.
  static engine::GameObject* FindPopup();
  // What a row shows for a stored progress: taken (-1), completed, running.
  enum class State { Running, Completed, Taken };
  static State StateOf(int32_t progress, uint32_t maxProgress);
  // The taken look: the row's own picture off, the title greyed, the button not pressable.
  static void ShowTaken(engine::GameObject& row, engine::Text* title, engine::Button* button);
};

}  // namespace Vestrel
