#pragma once
// The stage-select screen of "SelectStage": the chosen chapter's board of stage buttons (one per
// stage; a button's child "Text" shows the stage asset's name, a star view sits inside), the
// mission panel of the opened stage and the road into "Battle".
//
// A stage can be chosen exactly when every stage before it in the chapter is cleared (the first
// always). Each button reports its own label when pressed. Opening a stage fills the mission panel
// and puts the stage into the battle's carrier; the start button shows only while the entry holds
// a maid and the wallet's command power (signed) reaches the stage's cost (unsigned), compared as
// 64-bit numbers, and is checked again on every wallet change. The carrier lists the entry's owned
// maids in the order of the player's maid list.
//
// EnemiesPanelBehaviour: the reward slots of the mission panel (slots past the stage's rewards, or
// for an empty reward, show the transparent sprite and no count); a tap on a reward opens the
// item description popup, a tap on an empty slot does nothing.
// ScrollRectToClearedStageSetter: scrolls the board to the stage to play next (the first without a
// clear, the last once the chapter is cleared); a board of one button stays at 0.
// SetMissionBackDisappear: closes the mission panel when it is shown.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "collection/ItemSlotBehaviour.h"
#include "collection/MaidSelectCanvasBehaviour.h"
#include "data/definitions/Chapter.h"
#include "data/definitions/StageDataModel.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class ScrollRect;
class Text;
class Toggle;
}  // namespace engine

namespace Vestrel {

class BattleSceneData;
class ItemDescriptionPopupBehaviour;
class LocalizeBehaviour;
class Unit;

class EnemiesPanelBehaviour : public engine::Behaviour, public ISlotHandler {
  VESTREL_OBJECT(EnemiesPanelBehaviour, engine::Behaviour)
 public:
  static constexpr size_t stageItemMaxSize = StageDataModel::MAX_STAGE_ITEMS;

  engine::Ref<ItemDescriptionPopupBehaviour> itemDescriptionPopupBehaviour;
  engine::Ref<engine::Sprite> transparent;
  std::vector<engine::Ref<ItemSlotBehaviour>> itemSlotBehaviours;

  void SetRewardImages(const SharedList<StageItem>& stageItems);
  void SlotClicked(ItemSlotBehaviour* itemSlotBehaviour) override;
};

class StageSelectCanvasBehaviour : public engine::Behaviour, public IMaidEntryReceiver {
  VESTREL_OBJECT(StageSelectCanvasBehaviour, engine::Behaviour)
 public:
  static constexpr const char* BATTLE_SCENE = "Battle";
  static constexpr const char* STAGE_LABEL = "Text";
  static constexpr const char* APPEAR_TRIGGER = "Appear";
  static constexpr const char* DISAPPEAR_TRIGGER = "Disappear";
  // Shows and hides the mission panel on the screen's animator (when it has none of its own).
  static constexpr const char* MISSION_PANEL_CONTROLLER = "AnimatorControllers/StageSelectCanvas";

  engine::Ref<engine::Text> stageNumber;
  engine::Ref<engine::Text> missionBriefing;
  engine::Ref<engine::Button> entryPanel;
  std::vector<engine::Ref<engine::Image>> maidEntryPortraitImages;
  engine::Ref<EnemiesPanelBehaviour> enemiesPanelBehaviour;
  engine::Ref<engine::Text> requiredCommandPowerText;
  // The cost's colour while the command power suffices (red when it does not); an editor value,
  // so that the cost reads on the panel behind it.
  engine::Color affordableCostColor = engine::Color::black();
  engine::Ref<engine::Button> startButton;
  engine::Ref<engine::GameObject> maidSelectCanvas;
  engine::Ref<engine::GameObject> backButton;
  engine::Ref<engine::Text> playerExpEarned;
  engine::Ref<engine::Text> silverEarned;
  engine::Ref<engine::Toggle> replayStoryToggle;
  engine::Ref<engine::Text> recommendedLevel;
  engine::Ref<LocalizeBehaviour> stageTimeLimitLocalizeBehaviour;
  uint32_t timeLimit = 0;  // read by name by the time-limit text
  engine::Ref<Chapter> chapter;
  engine::Ref<engine::GameObject> chapterBoard;
  engine::Ref<StageDataModel> selectedStage;
  std::vector<engine::Ref<engine::Button>> stageButtons;
  engine::Ref<engine::GameObject> dataHolder;
  engine::Ref<BattleSceneData> battleSceneData;
  std::vector<std::string> maidEntry;
  std::unique_ptr<MaidEntryPortraitsHandler> maidEntryPortraitsHandler;

  const Chapter* GetChapter() const { return chapter.Get(); }

  void Awake() override;
  void OnEnable() override;

  void OnStageButtonClicked(engine::Button* pressed);
  void OpenMissionBack(const std::string& stageName);
  void UpdateStartButton();
  void SetMaidEntryPortraits(const std::vector<std::string>& maidKeys) override;
  void SetMaids();
  void OnMaidSelectButtonClicked();
  void OnStartButtonClicked();
  void LockStagesOnLoad();
  void SetStageButtonStars();
  engine::Button* GetButton(const std::string& buttonName) const;
  // The enemy units of the opened stage over all waves, each once, in order of first appearance;
  // nothing when no stage is open. A template without a unit is logged and skipped.
  std::optional<std::vector<engine::Ref<Unit>>> GetEnemyInfo() const;
  // The thumbnails of the opened stage's rewards in order; nothing when no stage is open.
  std::optional<std::vector<engine::Ref<engine::Sprite>>> GetStageItemThumbnails() const;

  // The label a stage button shows (its child "Text"), empty when it has none.
  static std::string StageLabel(const engine::Button& button);

 private:
  bool built_ = false;
};

class ScrollRectToClearedStageSetter : public engine::Behaviour {
  VESTREL_OBJECT(ScrollRectToClearedStageSetter, engine::Behaviour)
 public:
  engine::Ref<engine::ScrollRect> scrollRect;
  std::vector<engine::Ref<engine::Button>> buttons;
  engine::Ref<Chapter> chapter;
  float width = 0;
  float offset = 0;

  void Start() override;
  void Initialize();
  void Set();
  std::string GetStageToClear() const;
  void MoveToTargetStage(const std::string& targetStage);
};

class SetMissionBackDisappear : public engine::Behaviour {
  VESTREL_OBJECT(SetMissionBackDisappear, engine::Behaviour)
 public:
  engine::Ref<engine::GameObject> missionBack;
  void Disappear();
};

}  // namespace Vestrel
