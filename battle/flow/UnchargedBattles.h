#pragma once
// The battles that cost nothing and call no server: the intro battle (scene "IntroBattle") and the
// developer's test battle (scene "TestBattle"). Both are the story battle without deployment,
// start call or command power: the squad stands on the default slots (no deployment test, no
// saved positions), plain buttons, the story's waves (enemy maids set up before they are made,
// as in the story battle), the deployment area hidden at the start, the result panel shown on the
// win.
//
// - IntroBattleStageManager: the carrier BattleSceneData of "DataHolder"; maids at level 10,
//   skill levels 1, no skin, no chips; the battle starts one frame after the scene's first.
// - DummyStageManager: at creation the full data load (LoadedData::Load) with `slider` as its bar;
//   then, in one step: DataLoadedForDummyStage, the base enable step, the bar hidden, the carrier
//   TestBattleSceneData, the maids at `levels[i]` (level 1 and a debug error for a maid without
//   a level), the map and the start.
// - IntroBattleResultViewBehaviour: the base screen; back leads to "SetMasterName". No verdict
//   is awaited, nothing is sent.
// - DummyBattleResultViewBehaviour: its start step waits for DataLoadedForDummyStage; back
//   reloads "TestBattle".
// - IntroToIntroBattleStateMachineBehaviour: a state hook of the intro's animation; leaving its
//   state opens "IntroBattle" through the LoadStageBundle of the scene object "Canvas".

#include <cstdint>
#include <string>
#include <vector>

#include "battle/flow/BattleResultView.h"
#include "battle/flow/PVEStageManager.h"
#include "engine/anim/StateHook.h"
#include "engine/core/Event.h"
#include "engine/ui/Slider.h"

namespace Vestrel {

class IntroBattleStageManager : public PVEStageManager {
  VESTREL_OBJECT(IntroBattleStageManager, PVEStageManager)
 public:
  static constexpr uint32_t INTRO_LEVEL = 10;
  engine::Ref<engine::GameObject> resultPanel;

  void OnEnable() override;
  void Start() override;
  void StartBattle() override;
  void OnIntroBattleWin();

 protected:
  // The set-up shared with the test battle, after the carrier's squad and stage are known.
  void SetUpSquadAndField(const std::vector<std::string>& maids, const StageDataModel* stageData);
  virtual uint32_t MaidLevel(size_t index) const;

 private:
  void SpawnUnchargedMaids();
  engine::Routine StartNextFrame();
  bool winListening_ = false;
};

class DummyStageManager : public IntroBattleStageManager {
  VESTREL_OBJECT(DummyStageManager, IntroBattleStageManager)
 public:
  static engine::Event<>& DataLoadedForDummyStage();

  engine::Ref<engine::Slider> slider;
  engine::Ref<TestBattleSceneData> testSceneData;

  void Awake() override;
  void OnEnable() override {}
  void Start() override {}
  void OnLoaded();

 protected:
  uint32_t MaidLevel(size_t index) const override;
};

class IntroBattleResultViewBehaviour : public BattleResultViewManager {
  VESTREL_OBJECT(IntroBattleResultViewBehaviour, BattleResultViewManager)
 public:
  static constexpr const char* NEXT_SCENE = "SetMasterName";
  void OnBackButtonPressed() override;
};

class DummyBattleResultViewBehaviour : public BattleResultViewManager {
  VESTREL_OBJECT(DummyBattleResultViewBehaviour, BattleResultViewManager)
 public:
  static constexpr const char* TEST_SCENE = "TestBattle";
  void Awake() override;
  void StartStep() override {}
  void OnBackButtonPressed() override;
};

class IntroToIntroBattleStateMachineBehaviour : public engine::StateHook {
  VESTREL_OBJECT(IntroToIntroBattleStateMachineBehaviour, engine::StateHook)
 public:
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
};

}  // namespace Vestrel
