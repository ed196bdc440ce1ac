#pragma once
// PVEStageManager: the stage manager of the story battle scene "Battle".
//
// Enable: the base step; the carrier BattleSceneData of "DataHolder" (its absence is reported and
// nothing is set up); a private copy of its stage; the squad (the carrier's first five keys, the
// rest reported) and whether it equals the last story squad; the maids (each from her template
// with her BattleInstantiationData filled from the player's record, at her saved position when
// the squad is the same, else at the default slots, which are saved at once), their buttons; the
// map under the manager, whose children are the wave beacons (the map, last, included); the music
// ("BossBattle", or "NormalBattle", "NormalBattle2" or "NormalBattle3" at random); the squad kept
// as the last story squad.
//
// StartBattle (once): the base start; the waves; the start call to the server. The reply hides
// the deployment area, saves the positions and takes a tenth of the stage's command power. A
// failed call shows the start error box and deducts nothing.
//
// Waves: wave i spawns when its start time (scaled game time since the start) has passed while
// the battle runs, or as soon as the field is cleared, whichever is first; the last raises
// LastPhase. Each copy stands within 2 of its beacon in x and y. A beacon index outside the list
// is reported (stage, wave, index) and those copies use the last beacon. Maids among the enemies
// fight at the wave's level with skill levels 1, no skin and no chips, with a hidden button.
//
// A missing template, maid record or button is reported and that piece is skipped; the rest is set
// up.

#include <cstdint>
#include <string>
#include <vector>

#include "battle/flow/SceneData.h"
#include "battle/flow/StageManager.h"

namespace Vestrel {

class MaidBehaviour;

class PVEStageManager : public StageManager {
  VESTREL_OBJECT(PVEStageManager, StageManager)
 public:
  static constexpr float SPAWN_JITTER = 2.0f;

  std::vector<bool> phaseTimeSet;
  bool noNurse = false;
  engine::Ref<BattleSceneData> battleSceneData;
  std::vector<engine::Ref<engine::Transform>> maidTransforms;
  std::vector<engine::Ref<engine::Transform>> spawnBeacons;

  bool hasStageInfo() const { return stage != nullptr; }

  void OnEnable() override;
  void StartBattle() override;
  void StartBattleCallback(const std::string& reply);
  void OnPhaseClear();
  bool UsedLastSquad() const;
  void SaveLastDeploymentPositions();

 protected:
  // The pieces the uncharged battles (intro, test) share with the story battle.
  void SpawnMap();
  void SpawnNurses(size_t wave);
  engine::Routine PhaseManager();
  void ListenToPhaseClear();

 private:
  void GetMaidsInfo();
  void SpawnMaids();
  void PickMusic();
  void CreateHiddenMaidButtons(const std::vector<MaidBehaviour*>& maids);
  engine::Routine PhaseTimer();

  bool phaseClearListening_ = false;
};

}  // namespace Vestrel
