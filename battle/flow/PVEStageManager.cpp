/*
 * Sets up a story battle when enabled and feeds in its enemy waves once started. OnEnable builds
 * the squad, map and beacons from a private copy of the stage; StartBattle then launches the waves
 * and the server call side by side, so the waves do not wait for the reply. Two routines share
 * phaseTimeSet: PhaseTimer marks each wave whose time has come, and PhaseManager spawns it then,
 * or sooner when noNurse reports a cleared field. SpawnNurses lowers noNurse again after each
 * wave.
 */
#include "battle/flow/PVEStageManager.h"

#include <algorithm>

#include "battle/flow/BattleInstantiationData.h"
#include "battle/framework/BattleLayers.h"
#include "battle/framework/MaidBehaviour.h"
#include "battle/framework/MaidButtonBehaviour.h"
#include "client/net/ErrorHandler.h"
#include "client/net/controllers/BattleController.h"
#include "client/state/MyInfo.h"
#include "client/ui/MusicPlayer.h"
#include "data/catalogue/LoadedData.h"
#include "data/logics/Utility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace Vestrel {

VESTREL_TYPE(PVEStageManager) {}

namespace {

// An empty name stands in for a missing stage, so that reports can be built without a null check.
std::string StageName(const StageDataModel* stage) { return stage ? stage->name() : ""; }

}  // namespace

void PVEStageManager::ListenToPhaseClear() {
  // OnEnable can run more than once, and a second subscription would call OnPhaseClear twice for
  // one clear.
  if (phaseClearListening_) return;
  phaseClearListening_ = true;
  PhaseClear.Add(this, &PVEStageManager::OnPhaseClear);
}

void PVEStageManager::OnEnable() {
  StageManager::OnEnable();
  ListenToPhaseClear();
  battleSceneData = FindSceneData<BattleSceneData>();
  if (!battleSceneData) {
    engine::Log::Error(NO_DATA_MESSAGE);
    return;
  }
  if (!battleSceneData->stage) {
    engine::Log::Error("battle: the scene data names no stage");
    return;
  }
  stage = battleSceneData->stage->CreateStageInstance();
  GetMaidsInfo();
  // Must be asked before SetLastSquad below stores the present squad, or the comparison would be
  // true every time. SpawnMaids needs the answer to decide whether the positions have to be saved.
  usedLastSquad = UsedLastSquad();
  SpawnMaids();
  SpawnMap();
  PickMusic();
  if (Client::MyInfo::MyMaids) Client::MyInfo::MyMaids->SetLastSquad(false, maidEntry);
}

// The squad and its saved positions have five places.
void PVEStageManager::GetMaidsInfo() { TakeSquad(battleSceneData->maids, "battle"); }

bool PVEStageManager::UsedLastSquad() const {
  const Client::MyMaids* maids = Client::MyInfo::MyMaids.get();
  // Order counts as well as membership: the same maids in other slots are a different squad, since
  // saved positions belong to slots. Without player maids the answer is false.
  return maids && maids->LastSquad == maidEntry;
}

void PVEStageManager::SpawnMaids() {
  maidTransforms.clear();
  Client::MyMaids* maids = Client::MyInfo::MyMaids.get();
  engine::Transform* parent = MyUnits();
  if (!maids) {
    engine::Log::Error("battle: no player maids to spawn the squad from");
    return;
  }
  if (!parent) engine::Log::Error("battle: no MyUnits container");
  std::vector<std::pair<engine::GameObject*, std::string>> pairs;
  for (size_t i = 0; i < maidEntry.size(); ++i) {
    const std::string& key = maidEntry[i];
    engine::GameObject* original = LoadedData::FindMaidPrefab(key);
    if (!original) continue;  // the lookup reports the key
    Client::MaidInstantiationData* record = maids->GetMaidInstantiationData(key);
    if (!record) continue;  // the lookup's box names the key
    auto* data = original->GetComponent<BattleInstantiationData>();
    // The component is added to the template itself, so later copies of this template find it
    // there.
    if (!data) data = original->AddComponent<BattleInstantiationData>();
    // Every field, every time: the template keeps the last values.
    data->level = record->Level();
    data->skinName = record->skinName;
    data->passiveLevel = record->passiveLevel();
    data->activeLevel = record->activeLevel();
    data->ultimateLevel = record->ultimateLevel();
    // The record holds chip ids, which are looked up in the inventory. With no inventory the maid
    // fights without chips instead of keeping those left on the template.
    data->chips = Client::MyInfo::Inventory
                      ? Client::MyInfo::Inventory->GetChipsFromIDs(record->chipSlots)
                      : std::vector<Chip>{};
    // The skin travels with the maid to CreateMaidButtons, which runs after the whole squad has
    // been made.
    const std::string skinName = data->skinName;
    engine::GameObject* maid = engine::Instantiate(*original, parent);
    engine::Vector3 position = GetMaidSpawnPosition(i, false);
    if (!InsideDeploymentGround(position)) position = RandomPositionInsideDeploymentGround();
    maid->transform()->SetLocalPosition(position);
    maid->transform()->SetLocalRotation(cameraAngle);
    pairs.emplace_back(maid, skinName);
    maidTransforms.emplace_back(maid->transform());
  }
  // This squad becomes the last squad right after, so the table must hold its positions too.
  // Otherwise the next battle with the same squad would start from those of an older one.
  if (!usedLastSquad) SaveLastDeploymentPositions();
  CreateMaidButtons(pairs);
}

void PVEStageManager::SaveLastDeploymentPositions() {
  Client::MyMaids* maids = Client::MyInfo::MyMaids.get();
  if (!maids) return;
  Client::LastDeploymentPositions table;
  // Bounded by both lists, so neither a short squad nor a small table is overrun. A maid whose
  // transform is gone leaves her row as the new table had it.
  const size_t rows = std::min(maidTransforms.size(), table.positions.size());
  for (size_t i = 0; i < rows; ++i) {
    if (engine::Transform* t = maidTransforms[i].Get()) {
      const engine::Vector3 p = t->position();
      table.positions[i] = {p.x, p.y};
    }
  }
  maids->SetLastDeploymentPositions(false, table);
}

void PVEStageManager::SpawnMap() {
  engine::GameObject* map = stage->map.Get();
  if (!map) {
    engine::Log::Error("battle: stage " + StageName(stage.get()) + " has no map template");
  } else {
    PlaceMap(*map);
  }
  // Emptied first, so enabling again does not list the beacons twice. An entry's spawnBeaconNumber
  // is the child's place in this list, so the order of the manager's children matters.
  spawnBeacons.clear();
  for (int i = 0; i < transform()->childCount(); ++i)
    spawnBeacons.emplace_back(transform()->GetChild(i));
  ReadDeploymentBounds();
}

void PVEStageManager::PickMusic() {
  if (stage->isBossStage) {
    MusicPlayer::playlistChangeEvent.Invoke("BossBattle");
    return;
  }
  // The upper bound is exclusive: 1 gives the plain "NormalBattle", 2 and 3 are appended as the
  // number.
  const int n = engine::Random::Range(1, 4);
  MusicPlayer::playlistChangeEvent.Invoke(n == 1 ? std::string("NormalBattle")
                                                 : "NormalBattle" + std::to_string(n));
}

void PVEStageManager::StartBattle() {
  if (battleStarted()) return;
  StageManager::StartBattle();
  if (!stage) return;
  StartRoutine(PhaseManager());
  engine::Ref<PVEStageManager> self(this);
  StartRoutine(Client::Controllers::BattleController::Start(
      stage->name(),
      [self](const std::string& reply) {
        if (self) self->StartBattleCallback(reply);
      },
      Client::Utils::ErrorHandler::StartBattleErrorHandler));
}

void PVEStageManager::StartBattleCallback(const std::string&) {
  if (engine::GameObject* area = greenArea.Get()) area->SetActive(false);
  // Overwrites what was saved at spawning with the places the maids have when the reply comes.
  SaveLastDeploymentPositions();
  if (Client::MyInfo::Wallet && stage)
    Client::MyInfo::Wallet->DeductCommandPower(
        Common::Logics::Utility::GetCommandPowerOnLost(stage->requiredCommandPower));
}

// Only raises the flag; PhaseManager picks it up in its wait and spawns the next wave from there.
void PVEStageManager::OnPhaseClear() { noNurse = true; }

engine::Routine PVEStageManager::PhaseManager() {
  const size_t count = stage->phases.size();
  // Sized and cleared before PhaseTimer starts, because the timer writes into it by index.
  phaseTimeSet.assign(count, false);
  StartRoutine(PhaseTimer());
  for (size_t i = 0; i < count; ++i) {
    // With start times 0, 30 and 60 and the field cleared at 12, wave 1 comes at 12, while wave 2
    // still waits for 60 or for another clear. The timer's later mark for wave 1 then has no
    // effect. Once a result is in, a start time that has passed no longer releases a wave.
    engine::WaitUntil due(
        [this, i] { return noNurse || (phaseTimeSet[i] && result == Result::notYet); });
    co_await due;
    phaseStart.Invoke(static_cast<int32_t>(i));
    // Set before the spawn, which copies this level onto enemy maids.
    currentPhaseUnitLevel = stage->phases[i].unitLevel;
    SpawnNurses(i);
    // Raised after the last wave has been spawned, so its enemies are already on the field when
    // listeners hear of it.
    if (i + 1 == count) LastPhase.Invoke();
    co_await engine::NextFrame{};
  }
}

engine::Routine PVEStageManager::PhaseTimer() {
  const size_t count = stage->phases.size();
  float previous = 0;
  for (size_t i = 0; i < count; ++i) {
    const float start = stage->phases[i].startTime;
    // Start times count from the battle's start, but the routine waits from one wave to the next:
    // 5, 30 and 60 become waits of 5, 25 and 30. This relies on ascending times; two equal ones
    // give a wait of 0, and the second wave is marked a frame later.
    const float wait = i == 0 ? start : start - previous;
    previous = start;
    if (wait > 0) {
      engine::WaitForSeconds seconds(wait);
      co_await seconds;
    }
    phaseTimeSet[i] = true;
    co_await engine::NextFrame{};
  }
}

void PVEStageManager::SpawnNurses(size_t wave) {
  const Phase& phase = stage->phases[wave];
  engine::Transform* parent = EnemyUnits();
  std::vector<MaidBehaviour*> enemyMaids;
  const std::string where =
      "battle: stage " + StageName(stage.get()) + " wave " + std::to_string(wave);
  for (const UnitTypeAndQuantity& entry : phase.unitTypesAndQuantities) {
    engine::GameObject* original = entry.enemyUnitType.Get();
    if (!original) {
      engine::Log::Error(where + ": an enemy without a template is left out");
      continue;
    }
    engine::Transform* beacon = nullptr;
    const int32_t index = entry.spawnBeaconNumber;
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    if (index >= 0 && static_cast<size_t>(index) < spawnBeacons.size())
      beacon = spawnBeacons[static_cast<size_t>(index)].Get();
    if (!beacon) {
      engine::Log::Error(where + ": no beacon " + std::to_string(index) + " of " +
                         std::to_string(spawnBeacons.size()) + "; the last one is used");
      // With four beacons, an entry asking for number 7 uses number 3. If there are none, or the
      // last one is gone, the manager's own transform serves, so beacon is not null below.
      beacon = spawnBeacons.empty() ? transform() : spawnBeacons.back().Get();
      if (!beacon) beacon = transform();
    }
    const bool isMaid = original->GetComponent<MaidBehaviour>() != nullptr;
    // Each copy draws its own offset, so a group does not stack on one point. A quantity of 0 or
    // less spawns nothing.
    for (int32_t copy = 0; copy < entry.quantity; ++copy) {
      const float dx = engine::Random::Range(-SPAWN_JITTER, SPAWN_JITTER);
      const float dy = engine::Random::Range(-SPAWN_JITTER, SPAWN_JITTER);
      if (isMaid) {
        auto* data = original->GetComponent<BattleInstantiationData>();
        if (!data) data = original->AddComponent<BattleInstantiationData>();
        data->level = currentPhaseUnitLevel;
        data->skinName.clear();
        data->passiveLevel = 1;
        data->activeLevel = 1;
        data->ultimateLevel = 1;
        data->chips.clear();
      }
      engine::GameObject* unit = engine::Instantiate(*original, parent);
      unit->transform()->SetLocalPosition(beacon->position() + engine::Vector3{dx, dy, 0.0f});
      unit->transform()->SetLocalRotation(cameraAngle);
      if (isMaid)
        if (auto* maid = unit->GetComponent<MaidBehaviour>()) enemyMaids.push_back(maid);
    }
  }
  if (!enemyMaids.empty()) CreateHiddenMaidButtons(enemyMaids);
  // Uses up the clear that released this wave. Left raised, it would release the next wave on the
  // following frame.
  noNurse = false;
}

void PVEStageManager::CreateHiddenMaidButtons(const std::vector<MaidBehaviour*>& maids) {
  for (MaidBehaviour* maid : maids) {
    // The name comes from the template, so all copies of one enemy maid share a button template,
    // but each gets her own button.
    const std::string name = TemplateNameOf(*maid->gameObject()) + "Button";
    engine::GameObject* original = LoadedData::FindUIPrefab(name);
    if (!original) {
      engine::Log::Error("battle: no button template " + name +
                         "; the enemy maid fights without one");
      continue;
    }
    engine::Transform* panel = hiddenMaidButtonPanel ? hiddenMaidButtonPanel->transform() : nullptr;
    engine::GameObject* button = engine::Instantiate(*original, panel);
    button->transform()->SetLocalPosition(button->transform()->localPosition() +
                                          engine::Vector3{0.0f, -1.0f, 0.0f});
    maid->SetMaidButton(button);
    // Waves spawn after the battle has begun, so the button is started here by hand, once it is
    // joined to its maid.
    if (auto* behaviour = button->GetComponent<MaidButtonBehaviour>()) behaviour->Nanip();
  }
}

}  // namespace Vestrel
