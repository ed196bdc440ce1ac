#pragma once
// Zone-bound buffs: the kinds that zones hand to the units inside them.
//
// LovelyCatDebuff, SmokeShellDebuff and SpiderWeb belong to one zone (a BoundZone): they last while
// their holder stays inside it and end when the zone raises its `aoeOutEvent` with their holder
// (the holder left, or the zone ended), or at the holder's death. VictoryFlagBuff runs on a 6 s
// timer and ends at its caster's death.
//
// | kind             | k                               | change                              |
// |------------------|---------------------------------|-------------------------------------|
// | LovelyCatDebuff  | none                            | attack and magic attack stored, set |
// |                  |                                 | to 0; the stored values added back  |
// | SmokeShellDebuff | 0.4 + 0.04 × ultimate level     | dexterity and range − k × each      |
// | SpiderWeb        | 0.55 + 0.04 × active level      | speed − k × speed                   |
// | VictoryFlagBuff  | 0.2 + 0.03 × active level       | attack + k × attack                 |
//
// The charm's end adds back what it stored, not what it took: a raise that ended meanwhile may
// leave a stat below 0 while the charm holds (the unit's damage rule counts such a power as 0).

#include <memory>

#include "battle/framework/AOEBehaviour.h"
#include "roster/effects/SkillBuff.h"

namespace Vestrel {

// A zone whose buffs end when a unit leaves it or when it ends.
class BoundZone : public AOEBehaviour {
  VESTREL_OBJECT(BoundZone, AOEBehaviour)
 public:
  AOEoutEvent aoeOutEvent;
};

// A buff bound to its zone's exit event.
class ZoneBoundBuff : public SkillBuff {
 public:
  ZoneBoundBuff(engine::Ref<UnitBehaviour> caster, BoundZone* zone);
  engine::Routine ExitConditionChecker() override;
  // Ends this copy when `unit` is its holder.
  void OnAOEout(UnitBehaviour* unit);
  engine::Ref<BoundZone> zone;

 protected:
  // Listens to the zone (in Apply of each kind, first).
  void ListenToZone();
};

class LovelyCatDebuff : public ZoneBoundBuff {
 public:
  LovelyCatDebuff(engine::Ref<UnitBehaviour> caster, BoundZone* lovelyCat);
  std::shared_ptr<Buff> InstantiateBuff() override;
  BattleNumber originalAttackPower = 0;
  BattleNumber originalMagicAttackPower = 0;

 protected:
  void Apply(UnitBehaviour& holder) override;
  void Undo(UnitBehaviour& holder) override;
};

class SmokeShellDebuff : public ZoneBoundBuff {
 public:
  SmokeShellDebuff(engine::Ref<UnitBehaviour> caster, BoundZone* smokeShell);
  std::shared_ptr<Buff> InstantiateBuff() override;
  float ultimateConst = 0;
  BattleNumber dexDiff = 0;
  float attackRangeDiff = 0;

 protected:
  void Apply(UnitBehaviour& holder) override;
  void Undo(UnitBehaviour& holder) override;
};

class SpiderWeb : public ZoneBoundBuff {
 public:
  SpiderWeb(engine::Ref<UnitBehaviour> caster, BoundZone* webTrap);
  std::shared_ptr<Buff> InstantiateBuff() override;
  float activeConst = 0;
  float speedDiff = 0;

 protected:
  void Apply(UnitBehaviour& holder) override;
  void Undo(UnitBehaviour& holder) override;
};

class VictoryFlagBuff : public BuffKind<VictoryFlagBuff> {
 public:
  static constexpr float DURATION = 6.0f;
  explicit VictoryFlagBuff(engine::Ref<UnitBehaviour> caster);
  engine::Routine ExitConditionChecker() override { return EndAfter(DURATION); }
  float activeConst = 0;
  BattleNumber attackPowerDiff = 0;

 protected:
  void Apply(UnitBehaviour& holder) override;
  void Undo(UnitBehaviour& holder) override;
};

}  // namespace Vestrel
