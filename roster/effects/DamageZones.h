#pragma once
// The zones that hit or heal the units inside them once a tick (the zone model of AOEBehaviour:
// a tick at the first contact, then every `effectFrequency`, empty or not; the end after
// `duration` or at the caster's death). Hits are attacks without a critical roll, the caster as
// attacker (they may miss); heals go through Healed (capped at the full HP).
//
// | zone                            | side    | k (level)           | amount                   |
// |---------------------------------|---------|---------------------|--------------------------|
// | ArcLightningBehaviour           | other   | 1 + 0.05 UL         | k × MATK at set-up (f64) |
// | ArrowRain                       | other   | 1 + 0.05 UL         | k × ATK at set-up        |
// | FireWall                        | other   | none                | MATK per tick; each unit |
// |                                 |         |                     | once an ultimate Ignition|
// | GaspardOfTheNight               | other   | 0.5 + 0.05 UL       | k × MATK at set-up; the  |
// |                                 |         |                     | caster healed by each hit|
// | HelpCat                         | own     | 0.3 + 0.03 AL (f64) | heal k × MATK at set-up  |
// | KotlinGarbageCollectorBehaviour | one unit| 0.2 + 0.02 UL       | k × MATK per tick on the |
// |                                 |         |                     | lowest-HP enemy anywhere |
// | SpearOfCurse                    | other   | 0.6 + 0.06 UL       | k × ATK per tick         |
// | SprinklerAttack                 | other   | 0.4 + 0.04 UL (f64) | magic k × MATK at set-up |
// | SprinklerHeal                   | own     | 0.4 + 0.04 UL (f64) | heal k × MATK at set-up  |
// | PortableDeconstructor           | other   | none                | magic hit of Machina's   |
// |                                 |         |                     | ATK per tick; follows her|
// |                                 |         |                     | target at `speed`        |
//
// ATK and MATK are the caster's field numbers; (f64) marks products in 64-bit floats. The
// products are truncated toward zero.

#include <memory>
#include <optional>
#include <vector>

#include "battle/framework/AOEBehaviour.h"
#include "data/BattleNumber.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/render/LineRenderer.h"
#include "roster/effects/DamageOverTime.h"

namespace Vestrel {

class MaidBehaviour;
class Party;

// Hits (or heals) every listed unit with an amount fixed at set-up.
class ArcLightningBehaviour : public AOEBehaviour {
  VESTREL_OBJECT(ArcLightningBehaviour, AOEBehaviour)
 public:
  BattleNumber magicAttackPower = 0;
  void Initialize(UnitBehaviour* caster) override;
  void Effect() override;
};

class ArrowRain : public AOEBehaviour {
  VESTREL_OBJECT(ArrowRain, AOEBehaviour)
 public:
  BattleNumber attackPower = 0;
  void Initialize(UnitBehaviour* caster) override;
  void Effect() override;
};

class FireWall : public AOEBehaviour {
  VESTREL_OBJECT(FireWall, AOEBehaviour)
 public:
  std::shared_ptr<Ignition> ignition;
  // Every unit ignited by this wall, for its whole life.
  std::vector<engine::Ref<UnitBehaviour>> alreadyAffectedUnits;
  void Initialize(UnitBehaviour* caster) override;
  void Effect() override;
};

class GaspardOfTheNight : public AOEBehaviour {
  VESTREL_OBJECT(GaspardOfTheNight, AOEBehaviour)
 public:
  BattleNumber magicAttackPower = 0;
  void Initialize(UnitBehaviour* caster) override;
  void Effect() override;
};

class HelpCat : public AOEBehaviour {
  VESTREL_OBJECT(HelpCat, AOEBehaviour)
 public:
  BattleNumber healAmount = 0;
  void Initialize(UnitBehaviour* caster) override;
  void Effect() override;
};

// Ticks from its creation; each tick strikes the enemy with the lowest HP and draws a line to it
// for half a tick period.
class KotlinGarbageCollectorBehaviour : public AOEBehaviour {
  VESTREL_OBJECT(KotlinGarbageCollectorBehaviour, AOEBehaviour)
 public:
  engine::Ref<UnitBehaviour> lowestHPEnemy;
  float ultimateConst = 0;
  engine::Ref<engine::LineRenderer> line;
  engine::Vector3 Pivot{0, 1, 0};
  engine::Ref<Party> party;
  std::optional<engine::WaitForSeconds> drawLineSeconds;

  void Initialize(UnitBehaviour* caster) override;
  void Initialize(UnitBehaviour* caster, Party* battleParty);
  void Effect() override;

 private:
  engine::Routine HideLineLater();
};

class SpearOfCurse : public AOEBehaviour {
  VESTREL_OBJECT(SpearOfCurse, AOEBehaviour)
 public:
  float ultimateConst = 0;
  BattleNumber attackPower = 0;
  void Initialize(UnitBehaviour* caster) override;
  void Effect() override;
};

class SprinklerAttack : public AOEBehaviour {
  VESTREL_OBJECT(SprinklerAttack, AOEBehaviour)
 public:
  BattleNumber magicAttackPower = 0;
  void Initialize(UnitBehaviour* caster) override;
  void Effect() override;
};

class SprinklerHeal : public AOEBehaviour {
  VESTREL_OBJECT(SprinklerHeal, AOEBehaviour)
 public:
  BattleNumber healAmount = 0;
  void Initialize(UnitBehaviour* caster) override;
  void Effect() override;
};

// Machina's: hits with her attack power as magic, and drifts toward her living target.
class PortableDeconstructor : public AOEBehaviour {
  VESTREL_OBJECT(PortableDeconstructor, AOEBehaviour)
 public:
  float speed = 0;  // units per second of scaled time
  engine::Ref<MaidBehaviour> machina;
  void Initialize(UnitBehaviour* caster) override;
  void Effect() override;
  void OnEnable() override;

 private:
  engine::Routine FollowTarget();
};

}  // namespace Vestrel
