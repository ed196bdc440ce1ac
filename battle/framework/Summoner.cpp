/*
 * Places units summoned for an owner and ties their lives to it. Both Summon overloads and
 * RandomInStageSummon pass through Adopt, which records the unit, before they set its position;
 * the owner's Dead event later walks that record in KillSummonedUnits.
 */
#include "battle/framework/Summoner.h"

#include "battle/flow/StageManager.h"
#include "battle/framework/UnitBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace Vestrel {

Summoner::Summoner(UnitBehaviour* _owner) : owner(_owner) {
  // The listener captures this object, so its id is kept for the destructor to remove it while the
  // owner still exists.
  if (_owner)
    deadListener_ =
        _owner->Dead.Add(engine::Ref<engine::Object>(_owner), [this] { KillSummonedUnits(); });
}

Summoner::~Summoner() {
  if (UnitBehaviour* unit = owner.Get()) unit->Dead.Remove(deadListener_);
}

void Summoner::Adopt(engine::GameObject* summonedUnit) {
  if (UnitBehaviour* unit = owner.Get())
    summonedUnit->transform()->SetRotation(unit->transform()->rotation());
  // A summoned object without a UnitBehaviour leaves an empty entry, which KillSummonedUnits
  // skips.
  summonerDeadEvents.push_back(summonedUnit->GetComponent<UnitBehaviour>());
}

// The two offsets are drawn separately, so the area is a square: a corner lies about 7.07 from the
// centre, not 5.
engine::Vector3 Summoner::GetRandomizedPosition() {
  const float x = engine::Random::Range(-randomRadius, randomRadius);
  const float y = engine::Random::Range(-randomRadius, randomRadius);
  return {x, y, 0};
}

void Summoner::Summon(engine::GameObject* summonedUnit) {
  if (!summonedUnit) return;
  Adopt(summonedUnit);
  // Local to the summoned unit's own parent, which need not be the owner.
  summonedUnit->transform()->SetLocalPosition(GetRandomizedPosition());
}

void Summoner::Summon(engine::GameObject* summonedUnit, engine::Vector3 position) {
  if (!summonedUnit) return;
  Adopt(summonedUnit);
  summonedUnit->transform()->SetLocalPosition(position);
}

void Summoner::RandomInStageSummon(engine::GameObject* summonedUnit) {
  if (!summonedUnit) return;
  Adopt(summonedUnit);
  summonedUnit->transform()->SetPosition(StageManager::RandomPositionInsideBattleGround());
}

void Summoner::KillSummonedUnits() {
  // A copy: a summon's death may summon or end others.
  const std::vector<engine::Ref<UnitBehaviour>> summoned = summonerDeadEvents;
  for (const engine::Ref<UnitBehaviour>& ref : summoned)
    if (UnitBehaviour* unit = ref.Get()) unit->SummonerDead.Invoke();
}

}  // namespace Vestrel
