/*
 * Prepares a tower in Awake and brings it into play when the battle starts. Awake computes the
 * stats and picks the bar before the base set-up, then subscribes to BattleStart; OnBattleStart
 * registers the tower and starts the routine that ends its cloak. A tower whose set-up fails never
 * subscribes, so it is neither registered nor uncloaked.
 */
#include "battle/framework/TowerBehaviour.h"

#include <string>

#include "battle/flow/StageManager.h"
#include "battle/framework/Party.h"
#include "data/StatMethods.h"
#include "data/catalogue/LoadedData.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Vestrel {

VESTREL_TYPE(TowerBehaviour) {}

namespace {

// The UI bundle's template, else the unit bundle's (where the samples keep the unit bars).
engine::GameObject* BarTemplate(const char* name) {
  if (engine::GameObject* found = LoadedData::FindUIPrefab(name)) return found;
  engine::AssetBundle* units = LoadedData::unitBundle;
  if (!units || !units->Contains(name)) return nullptr;
  engine::Result<engine::GameObject*> found = units->LoadAsset<engine::GameObject>(name);
  return found ? found.value() : nullptr;
}

}  // namespace

void TowerBehaviour::Awake() {
  if (!character || !character->initialStat) {
    UnitBehaviour::Awake();  // reports the template; the tower stays unready and unregistered
    return;
  }
  // Read once, so a later change of the phase's level does not alter a tower that is already set
  // up.
  const uint32_t level = StageManager::currentPhaseUnitLevel;
  engine::Result<Stat> stat =
      StatMethods::CalculateRunTimeStat(character->initialStat.get(), level);
  if (!stat) {
    engine::Log::Error("tower " + TemplateName() + ": " + stat.errorMessage());
    // Marked dead because it has no usable stats; the base set-up is skipped as well.
    isAlive = false;
    return;
  }
  runtimeStat = stat.value();
  fieldStat = runtimeStat;
  if (faction) {
    // A bar already set on the template is kept; the side's default only fills an empty one.
    if (!hpBar) hpBar = BarTemplate("MaidHPbarCanvas");
    Log("MyUnitBirth " + character->unitKey);
  } else {
    if (!hpBar) hpBar = BarTemplate("NurseHPbarCanvas");
    Log("EnemyUnitBirth " + character->unitKey);
  }
  Log("SetLevel " + std::to_string(level));
  UnitBehaviour::Awake();
  if (!ready()) return;
  transform()->SetParent(nullptr);
  StageManager::BattleStart.Add(this, &TowerBehaviour::OnBattleStart);
  // Comes after the base set-up and holds through registration, until UncloackAfter3Seconds sets
  // it back to normal.
  targetability = Vestrel::Common::Targetability::cloacked;
}

void TowerBehaviour::OnBattleStart() {
  // Without a roster the tower still uncloaks after its wait.
  if (Party* roster = party.Get()) roster->RegisterTower(this);
  StartRoutine(UncloackAfter3Seconds());
}

engine::Routine TowerBehaviour::UncloackAfter3Seconds() {
  co_await waitFor3Seconds;
  targetability = Vestrel::Common::Targetability::normal;
}

}  // namespace Vestrel
