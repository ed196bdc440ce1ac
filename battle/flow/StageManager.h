#pragma once
// StageManager: the scene component that runs one battle scene, and the base of the battle
// controllers of every mode (PVEStageManager for the story). It owns what every battle shares:
//
// - the process-wide battle events and result (static members, below), which outlive scenes;
// - the battleground and deployment geometry the units use (static members);
// - per scene: the squad's unit keys, the camera angle every unit is given, the deployment area
//   "GreenArea", the two maid-button panels of "BattleControlCanvas/BottomPanel", the unit
//   containers, the battle clock, the manager's private copy of the stage and the wave event.
//
// The events are created once for the whole run and never cleared; listeners bound to scene
// objects are skipped once their object is gone, so a second battle in the same run hears nothing
// of the first one's objects. `result` is `notYet` from each manager's enable until the first Win
// or Lose; the roster's end check raises Win or Lose only while it reads `notYet`.
//
// The battleground is the trapezoid (−14, −7.5), (−19, 7.5), (19, 7.5), (14, −7.5): its short
// edge at the bottom of the screen. Equivalently −7.5 ≤ y ≤ 7.5 and −16.5 − y/3 ≤ x ≤ 16.5 + y/3,
// edges included. Computed in 32-bit floats.
//
// Deployment slots (no saved positions), over the deployment box of width w and height h:
//   0: (xmax − 0.3 w, ymin + 0.3 h)   1: (xmax − 0.3 w, ymin + 0.6 h)
//   2: (xmin + 0.3 w, yc)             3: (xmin + 0.3 w, yc − 0.5 (yc − ymin))
//   4: (xmin + 0.3 w, yc + 0.5 (yc − ymin))                  any other place: the origin.
// With saved positions (the same squad in the same order as last time) place i stands at row i of
// the player's saved table. A squad holds at most five maids, the rows of that table.
//
// StartBattle (the ready button) starts the fight once: a second press does nothing.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/definitions/StageDataModel.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Geometry.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace Vestrel {

class StageManager : public engine::Behaviour {
  VESTREL_OBJECT(StageManager, engine::Behaviour)
 public:
  enum class Result : int32_t { win = 0, lose = 1, notYet = 2 };

  static constexpr const char* DATA_HOLDER = "DataHolder";
  static constexpr const char* NO_DATA_MESSAGE =
      "배틀씬에 필요한 데이터가 없습니다. 배틀씬은 스테이지 선택 씬으로부터 접근해야 합니다";
  static constexpr const char* GREEN_AREA = "GreenArea";
  static constexpr const char* MAID_BUTTON_PANEL =
      "BattleControlCanvas/BottomPanel/MaidButtonPanel";
  static constexpr const char* HIDDEN_MAID_BUTTON_PANEL =
      "BattleControlCanvas/BottomPanel/HiddenMaidButtonPanel";
  static constexpr const char* BATTLE_START_MESSAGE = "BattleStartMessage";
  static constexpr const char* BATTLE_ANIMATION_CANVAS = "BattleAnimationCanvas";
  static constexpr const char* BATTLE_ANIMATION_CONTROLLER =
      "AnimatorControllers/BattleAnimationCanvas";
  static constexpr float BATTLE_START_MESSAGE_SECONDS = 2.0f;
  static constexpr const char* SURRENDER_SCENE = "SelectStage";
  static constexpr size_t MAX_SQUAD = 5;

  static engine::Event<> BattleStart;
  static engine::Event<> Win;
  static engine::Event<> Lose;
  static engine::Event<> PhaseClear;
  static engine::Event<> LastPhase;

  static Result result;
  // The level of the enemies of the wave being spawned; they read it in their set-up.
  static uint32_t currentPhaseUnitLevel;
  // The player's deployment area (the bounds of the scene's green area).
  static engine::Bounds deploymentBounds;
  // The renderers of the map spawned for the running battle.
  static engine::Ref<engine::SpriteRenderer> mapSpriteRenderer;
  static engine::Ref<engine::LineRenderer> lineRenderer;

  // Corners in this order: P0 (−14, −7.5), P1 (−19, 7.5), P2 (19, 7.5), P3 (14, −7.5).
  static constexpr std::array<engine::Vector3, 4> bounds{{
      {-14.0f, -7.5f, 0.0f},
      {-19.0f, 7.5f, 0.0f},
      {19.0f, 7.5f, 0.0f},
      {14.0f, -7.5f, 0.0f},
  }};
  static constexpr engine::Vector3 max{19.0f, 7.5f, 0.0f};
  static constexpr engine::Vector3 min{-19.0f, -7.5f, 0.0f};

  // x uniform in [−14, 14], then y uniform in [−6, 6] (engine::Random), z 0: always inside.
  static engine::Vector3 RandomPositionInsideBattleGround();
  // x, then y, uniform within deploymentBounds; z 0.
  static engine::Vector3 RandomPositionInsideDeploymentGround();
  // The same with x negated: the opponent's half of the mirrored arena field.
  static engine::Vector3 RandomPositionInsideMirrorDeploymentGround();
  static bool InsideBattleGround(engine::Vector3 point);
  // The nearest battleground point at the same height: y clamped to [−7.5, 7.5], then x moved
  // onto the side edge it lies beyond; z unchanged.
  static engine::Vector3 GetClosestBattleGroundPosition(engine::Vector3 point);
  // deploymentBounds contains the point, borders included, on all three axes.
  static bool InsideDeploymentGround(engine::Vector3 point);
  static bool InsideMirrorDeploymentGround(engine::Vector3 point);

  // Per scene.
  std::vector<std::string> maidEntry;  // the squad's unit keys in spawn order
  engine::Quaternion cameraAngle;
  engine::Ref<engine::GameObject> greenArea;
  engine::Ref<engine::GameObject> maidButtonPanel;
  engine::Ref<engine::GameObject> hiddenMaidButtonPanel;
  // The unit containers (scene data; found as "MyUnits" and "EnemyUnits" when not set).
  engine::Ref<engine::GameObject> myUnitsTransform;
  engine::Ref<engine::GameObject> enemyUnitsTransform;
  bool usedLastSquad = false;
  float elapsedTime = 0;  // scaled seconds since the fight started
  // The wave index, raised each time a wave is spawned.
  engine::Event<int32_t> phaseStart;
  // The banner's template, then the banner shown.
  engine::Ref<engine::GameObject> battleStartMessage;

  const StageDataModel* stageInfo() const { return stage.get(); }
  bool battleStarted() const { return battleStarted_; }

  // The enable step: see the .cpp for its order.
  void OnEnable() override;
  virtual void Surrender();
  // The ready button. Starts the fight once.
  virtual void StartBattle();

  void OnWin();
  void OnLose();
  // One button per (unit, skin name), in list order, bound to its maid.
  void CreateMaidButtons(const std::vector<std::pair<engine::GameObject*, std::string>>& units);
  engine::Vector3 GetMaidSpawnPosition(size_t index, bool isPVP) const;
  // The template name of a created unit: its name without "(Clone)".
  static std::string TemplateNameOf(const engine::GameObject& unit);
  // One maid of the player's squad: her template's BattleInstantiationData filled from her record
  // (every field, every time), created under the own container at place `index`'s spawn position
  // (a random point of the deployment area when that is outside it), turned to the camera. Null
  // (reported by the lookups) when the key has no template or the player no record.
  engine::GameObject* SpawnOwnMaid(const std::string& key, size_t index, bool isPVP,
                                   std::string& skinName);

 protected:
  // The `Data` component of the scene's data holder, or null.
  template <class Data>
  static Data* FindSceneData() {
    engine::GameObject* holder = engine::GameObject::Find(DATA_HOLDER);
    return holder ? holder->GetComponent<Data>() : nullptr;
  }
  // The first five keys into maidEntry; each key beyond them is logged ("`who`: a squad holds at
  // most 5 maids; KEY stays behind") and left out.
  void TakeSquad(const std::vector<std::string>& keys, const std::string& who);
  // A copy of `map` under this object, named "Map", on the terrain layer; its renderers become
  // mapSpriteRenderer and lineRenderer, and the line runs along the battleground's corners.
  void PlaceMap(const engine::GameObject& map);
  engine::Routine Timer();
  // The deployment area's sprite bounds into deploymentBounds.
  void ReadDeploymentBounds();
  engine::Transform* MyUnits();
  engine::Transform* EnemyUnits();

  std::unique_ptr<StageDataModel> stage;

 private:
  bool listening_ = false;
  bool battleStarted_ = false;
};

}  // namespace Vestrel
