#pragma once
// Summoner: the summoning aid a unit owns (a maid's cat or golem, a boss's minions). It adopts
// each summoned unit (the owner's world rotation; its SummonerDead event remembered) and places it:
// at a random local position within ±5 on x and y, at a given local position, or anywhere on the
// battleground. When the owner dies, every unit it summoned gets its SummonerDead (in summoning
// order; gone ones are skipped, dead ones ignore it), so they die a frame later.

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace Vestrel {

class UnitBehaviour;

class Summoner {
 public:
  static constexpr float randomRadius = 5.0f;

  explicit Summoner(UnitBehaviour* owner);
  ~Summoner();
  Summoner(const Summoner&) = delete;
  Summoner& operator=(const Summoner&) = delete;

  engine::Ref<UnitBehaviour> owner;
  // The summoned units whose SummonerDead the owner's death raises, in order of summoning.
  std::vector<engine::Ref<UnitBehaviour>> summonerDeadEvents;

  void Summon(engine::GameObject* summonedUnit);
  void Summon(engine::GameObject* summonedUnit, engine::Vector3 position);
  void RandomInStageSummon(engine::GameObject* summonedUnit);
  static engine::Vector3 GetRandomizedPosition();
  void KillSummonedUnits();

 private:
  void Adopt(engine::GameObject* summonedUnit);
  engine::ListenerId deadListener_ = 0;
};

}  // namespace Vestrel
