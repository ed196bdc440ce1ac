#pragma once
// GuideQuestViewBehaviour and GuideQuestSlotBehaviour: the list of open guide quests (the
// step-by-step goals for new players). The list makes one row per guide definition that is not
// taken (an id without stored progress counts as taken), sorted by priority, and shows its dialog
// object when there is at least one. A guide row shows the title and the claim button only;
// claiming fills the shared guide popup with the reply's count, marks the quest taken, applies
// the reward by the guide-row line of RewardApplication, raises RedDotManager::refreshEvent and
// removes the row.

#include <cstdint>
#include <vector>

#include "client/net/controllers/QuestController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace Vestrel {

class QuestCompletePopupBehaviour;
class QuestDataModel;

class GuideQuestSlotBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(GuideQuestSlotBehaviour, engine::Behaviour)
 public:
  engine::Ref<QuestDataModel> questDataModel;  // a guide definition
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Button> completeButton;
  int32_t currentProgress = 0;
  // Shared by all guide rows; found by the first row that starts (the third child of the parent
  // of the row's parent) and again when its object is gone.
  static engine::Ref<engine::GameObject> completePopup;
  engine::Ref<QuestCompletePopupBehaviour> questCompletePopupBehaviour;
  bool requesting = false;

  void Start() override;
  void SetUI();
  void OnCompleteButtonClicked();
  void QuestRewardCallback(const Client::Controllers::QuestController::QuestReward& reward);
  void AddReward(const Client::Controllers::QuestController::QuestReward& reward);
};

class GuideQuestViewBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(GuideQuestViewBehaviour, engine::Behaviour)
 public:
  engine::Ref<engine::GameObject> questSlot;  // the row template
  engine::Ref<engine::Transform> panel;       // the rows' parent
  engine::Ref<engine::GameObject> dialogObject;
  std::vector<engine::Ref<GuideQuestSlotBehaviour>> rows;

  void Awake() override;
};

}  // namespace Vestrel
