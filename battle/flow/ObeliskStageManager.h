#pragma once
// ObeliskStageManager: the stage manager of the obelisk scene "Obelisk": one chamber of a floor.
// Its start step runs before those of the result screen and the auto-play (they read the floor
// and the maid buttons it makes).
//
// Start step: the carrier ObeliskSceneData of "DataHolder" (missing: reported, no set-up); a
// private copy of the floor; the squad (the carrier's first five keys, the keeper popup's five
// places; the rest reported) at the five default slots, with their buttons; a ghost marker
// ("ObeliskEnemyIndicator") per enemy entry; the map; a referee applying the floor's map effect;
// the time limit, whose end loses a battle still undecided.
//
// StartBattle (once): the base start, the markers hidden; the floor and chamber read from the
// floor's name "OF_<floor>_<chamber>" (anything else: the start error box and nothing more); the
// enemies at their places (enemy maids at the entry's level with skill levels 1, no skin, no
// chips, a hidden button started at once); the start call; the "fightObelisk" quests. The reply
// hides the deployment area and raises LastPhase: only from then can the battle be won.
//
// Surrender (the base: "SelectStage") is ignored while the start call is out or after a result.
//
// TimerViewObelisk: the floor's time limit in game time from BattleStart, shown "m:ss"; at 0
// "Time Up!" and TimeOut.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/flow/BattleResultParts.h"
#include "battle/flow/SceneData.h"
#include "battle/flow/StageManager.h"
#include "data/definitions/ObeliskFloorDataModel.h"
#include "engine/anim/Animator.h"

namespace Vestrel {

class TimerViewObelisk : public TimerView {
  VESTREL_OBJECT(TimerViewObelisk, TimerView)
 public:
  static constexpr const char* TIME_UP = "Time Up!";

  // Raised once the limit is over. Process-wide, never emptied.
  static engine::Event<> TimeOut;

  engine::Ref<engine::Animator> animator;
  float timeLimit = 0;

  void SetTimeLimit(float seconds) { timeLimit = seconds; }
  engine::Routine Tick() override;
  // "{minutes}:{seconds:D2}" of whole seconds (90 -> "1:30").
  static std::string LimitText(float seconds);
};

class ObeliskStageManager : public StageManager {
  VESTREL_OBJECT(ObeliskStageManager, StageManager)
 public:
  static constexpr const char* ENEMY_INDICATOR = "ObeliskEnemyIndicator";

  engine::Ref<TimerViewObelisk> timerViewObelisk;
  engine::Ref<ObeliskSceneData> obeliskSceneData;
  std::vector<engine::Ref<engine::Transform>> maidTransforms;
  std::vector<engine::Ref<engine::GameObject>> indicators;
  engine::Ref<engine::GameObject> enemyIndicator;
  engine::Ref<engine::GameObject> referee;

  bool hasFloorInfo() const { return floor_ != nullptr; }
  const ObeliskFloorDataModel* FloorInfo() const { return floor_.get(); }
  bool startCallOut() const { return startCallOut_; }

  void Start() override;
  void StartBattle() override;
  void Surrender() override;
  void StartBattleCallback(const std::string& text);

  // Floor and chamber of "OF_<floor>_<chamber>": the second and third pieces, unsigned decimal
  // numbers; false when there are fewer pieces or one is not such a number.
  static bool ParseFloorName(const std::string& name, uint32_t& floor, uint32_t& chamber);

 private:
  void GetMaidsInfo();
  void SpawnMaids();
  void SpawnGhosts();
  void SpawnMap();
  void SpawnEnemy();
  void CreateHiddenMaidButtons(const std::vector<engine::GameObject*>& units);
  void OnTimeOut();

  std::unique_ptr<ObeliskFloorDataModel> floor_;
  bool startCallOut_ = false;
};

}  // namespace Vestrel
