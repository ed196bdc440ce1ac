/*
 * Sets up and starts two battles on the story battle's base class, with the squad taken from scene
 * data. Both managers meet in SetUpSquadAndField, which makes the stage instance, spawns the maids
 * and then the map. The intro gets there from OnEnable and starts fighting from Start; the test
 * battle does both in the callback of its data load. MaidLevel is the virtual step inside the
 * shared spawn. The result screens and the animator hook handle the ways out and in.
 */
#include "battle/flow/UnchargedBattles.h"

#include "battle/flow/BattleInstantiationData.h"
#include "battle/flow/LoadStageBundle.h"
#include "battle/flow/SceneData.h"
#include "client/scene/ScreenTransition.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/StageDataModel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Vestrel {

VESTREL_TYPE(IntroBattleStageManager) {
  type.Field("resultPanel", &IntroBattleStageManager::resultPanel);
}
VESTREL_TYPE(DummyStageManager) { type.Field("slider", &DummyStageManager::slider); }
VESTREL_TYPE(IntroBattleResultViewBehaviour) {}
VESTREL_TYPE(DummyBattleResultViewBehaviour) {}
VESTREL_TYPE(IntroToIntroBattleStateMachineBehaviour) {}

// ---- the intro battle

void IntroBattleStageManager::OnEnable() {
  StageManager::OnEnable();
  battleSceneData = FindSceneData<BattleSceneData>();
  if (!battleSceneData) {
    engine::Log::Error(NO_DATA_MESSAGE);
    return;
  }
  SetUpSquadAndField(battleSceneData->maids, battleSceneData->stage.Get());
}

void IntroBattleStageManager::SetUpSquadAndField(const std::vector<std::string>& maids,
                                                 const StageDataModel* stageData) {
  ListenToPhaseClear();
  if (!stageData) {
    engine::Log::Error("battle: the scene data names no stage");
    return;
  }
  stage = stageData->CreateStageInstance();
  // Must be filled before SpawnUnchargedMaids, which walks this list and uses its indices for
  // slots and levels.
  maidEntry = maids;
  SpawnUnchargedMaids();
  SpawnMap();
  // The flag keeps this to one listener if the set-up runs again; a second one would make each win
  // call OnIntroBattleWin twice.
  if (!winListening_) {
    winListening_ = true;
    Win.Add(this, &IntroBattleStageManager::OnIntroBattleWin);
  }
}

uint32_t IntroBattleStageManager::MaidLevel(size_t) const { return INTRO_LEVEL; }

void IntroBattleStageManager::SpawnUnchargedMaids() {
  maidTransforms.clear();
  usedLastSquad = false;
  engine::Transform* parent = MyUnits();
  if (!parent) engine::Log::Error("battle: no MyUnits container");
  std::vector<std::pair<engine::GameObject*, std::string>> pairs;
  for (size_t i = 0; i < maidEntry.size(); ++i) {
    engine::GameObject* original = LoadedData::FindMaidPrefab(maidEntry[i]);
    // A skipped maid leaves its slot empty, because position and level go by the index in
    // maidEntry. With three entries and the second unknown, the others stand on slots 0 and 2,
    // while pairs and maidTransforms hold two elements.
    if (!original) continue;  // the lookup reports the key
    auto* data = original->GetComponent<BattleInstantiationData>();
    if (!data) data = original->AddComponent<BattleInstantiationData>();
    // The values are written to the prefab before it is copied, so the new maid has them from its
    // creation. The component stays on the prefab, so each of these fields is set anew for every
    // maid instead of keeping what an earlier spawn left there.
    data->level = MaidLevel(i);
    data->skinName.clear();
    data->passiveLevel = data->activeLevel = data->ultimateLevel = 1;
    data->chips.clear();
    engine::GameObject* maid = engine::Instantiate(*original, parent);
    maid->transform()->SetLocalPosition(GetMaidSpawnPosition(i, false));
    maid->transform()->SetLocalRotation(cameraAngle);
    pairs.emplace_back(maid, std::string());
    maidTransforms.emplace_back(maid->transform());
  }
  CreateMaidButtons(pairs);
}

void IntroBattleStageManager::Start() { StartRoutine(StartNextFrame()); }

engine::Routine IntroBattleStageManager::StartNextFrame() {
  co_await engine::NextFrame{};
  StartBattle();
}

void IntroBattleStageManager::StartBattle() {
  // A repeated call must not launch a second PhaseManager beside the first.
  if (battleStarted()) return;
  StageManager::StartBattle();
  if (stage) StartRoutine(PhaseManager());
  if (engine::GameObject* area = greenArea.Get()) area->SetActive(false);
}

void IntroBattleStageManager::OnIntroBattleWin() {
  if (engine::GameObject* panel = resultPanel.Get()) panel->SetActive(true);
}

// ---- the test battle

engine::Event<>& DummyStageManager::DataLoadedForDummyStage() {
  // A function-local static gives one event for the whole program, made on first use, so the
  // manager and the result screen need no reference to each other.
  static engine::Event<> event;
  return event;
}

void DummyStageManager::Awake() {
  IntroBattleStageManager::Awake();
  // The progress callback holds its own reference to the bar and resolves it on each report, so a
  // bar that is gone is skipped. A progress of 50 sets the slider to 0.5.
  engine::Ref<engine::Slider> bar = slider;
  StartRoutine(LoadedData::Load([this] { OnLoaded(); },
                                [bar](float progress) {
                                  if (engine::Slider* s = bar.Get()) s->SetValue(progress / 100.0f);
                                }));
}

void DummyStageManager::OnLoaded() {
  DataLoadedForDummyStage().Invoke();
  // Called on StageManager by name to pass over the intro's OnEnable, which would look for
  // BattleSceneData. This class's own OnEnable is empty, so the base step happens here, after the
  // load.
  StageManager::OnEnable();
  if (engine::Slider* bar = slider.Get()) bar->gameObject()->SetActive(false);
  // Has to be set before SetUpSquadAndField, since MaidLevel reads it while the maids are spawned.
  testSceneData = FindSceneData<TestBattleSceneData>();
  if (!testSceneData) {
    engine::Log::Error(NO_DATA_MESSAGE);
    return;
  }
  SetUpSquadAndField(testSceneData->maids, testSceneData->stage.Get());
  StartBattle();
}

// Levels are matched to maids by index: with levels 30 and 20 and three maids, the third gets
// level 1.
uint32_t DummyStageManager::MaidLevel(size_t index) const {
  const TestBattleSceneData* data = testSceneData.Get();
  if (data && index < data->levels.size()) return data->levels[index];
  engine::Log::Debug("test battle: no level for maid " + std::to_string(index) + "; level 1");
  return 1;
}

// ---- their result screens

void IntroBattleResultViewBehaviour::OnBackButtonPressed() { ScreenTransition::Go(NEXT_SCENE); }

void DummyBattleResultViewBehaviour::Awake() {
  BattleResultViewManager::Awake();
  // The listener names the base StartStep explicitly, because the override in this class is empty
  // and a virtual call would do nothing.
  DummyStageManager::DataLoadedForDummyStage().Add(
      engine::Ref<engine::Object>(this), [this] { BattleResultViewManager::StartStep(); });
}

void DummyBattleResultViewBehaviour::OnBackButtonPressed() { ScreenTransition::Go(TEST_SCENE); }

// ---- the intro's way in

void IntroToIntroBattleStateMachineBehaviour::OnStateExit(engine::Animator&,
                                                          const engine::AnimatorStateInfo&) {
  engine::GameObject* canvas = engine::GameObject::Find("Canvas");
  LoadStageBundle* gate = canvas ? canvas->GetComponent<LoadStageBundle>() : nullptr;
  if (gate)
    gate->OnClick("IntroBattle");
  else
    engine::Log::Error("intro: no LoadStageBundle on \"Canvas\" to open IntroBattle");
}

}  // namespace Vestrel
