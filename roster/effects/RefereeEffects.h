#pragma once
// The floors' map effects: the buff kinds the referee registers for a whole side, by the key of
// the floor's data (compared exactly). Every unit of that side present when the battle is set up,
// and every unit joining it later, gets its own copy; each copy stays until its holder dies.
//
// | key                            | kind (registered for)         | change on the holder        |
// |--------------------------------|-------------------------------|-----------------------------|
// | AgilityZeroDebuff              | AgilityZeroDebuff (player)    | agility = 0                 |
// | MagicAttackPowerZeroDebuff     | MagicAttackPowerZeroDebuff (p)| magic attack power = 0      |
// | MyUnitsAttackPowerZeroDebuff   | MyUnitsAttackPowerZeroDebuff  | attack power = 0            |
// | MeleeUnitAttackPowerZeroDebuff | MeleeUnit... (player)         | melee holder: both attack   |
// |                                |                               | powers = 0; others: ends now|
// | RangeUnitAttackPowerZeroDebuff | RangeUnit... (player)         | ranged holder (not melee,   |
// |                                |                               | not hitscan): both = 0;     |
// |                                |                               | others: ends at once        |
// | RemoveCCBuff                   | RemoveCCBuff (enemy side)     | a crowd control on the      |
// |                                |                               | holder ends at the next     |
// |                                |                               | frame check ("RemoveCCBuff")|
//
// The zero debuffs store nothing: the stat is set to 0 and never given back. "MD" (the umbrella
// map object) is wired by the maid roster.

#include <memory>

#include "roster/effects/SkillBuff.h"

namespace Vestrel {

// Open-ended kinds without a visual; the referee never dies, so a caster's death changes nothing.
class MapEffectBuff : public SkillBuff {
 public:
  using SkillBuff::SkillBuff;
  void OnCasterDead() override {}
};

class AgilityZeroDebuff : public BuffKind<AgilityZeroDebuff, MapEffectBuff> {
 public:
  explicit AgilityZeroDebuff(engine::Ref<UnitBehaviour> caster);

 protected:
  void Apply(UnitBehaviour& holder) override;
};

class MagicAttackPowerZeroDebuff : public BuffKind<MagicAttackPowerZeroDebuff, MapEffectBuff> {
 public:
  explicit MagicAttackPowerZeroDebuff(engine::Ref<UnitBehaviour> caster);

 protected:
  void Apply(UnitBehaviour& holder) override;
};

class MyUnitsAttackPowerZeroDebuff : public BuffKind<MyUnitsAttackPowerZeroDebuff, MapEffectBuff> {
 public:
  explicit MyUnitsAttackPowerZeroDebuff(engine::Ref<UnitBehaviour> caster);

 protected:
  void Apply(UnitBehaviour& holder) override;
};

class MeleeUnitAttackPowerZeroDebuff
    : public BuffKind<MeleeUnitAttackPowerZeroDebuff, MapEffectBuff> {
 public:
  explicit MeleeUnitAttackPowerZeroDebuff(engine::Ref<UnitBehaviour> caster);

 protected:
  void Apply(UnitBehaviour& holder) override;
};

class RangeUnitAttackPowerZeroDebuff
    : public BuffKind<RangeUnitAttackPowerZeroDebuff, MapEffectBuff> {
 public:
  explicit RangeUnitAttackPowerZeroDebuff(engine::Ref<UnitBehaviour> caster);

 protected:
  void Apply(UnitBehaviour& holder) override;
};

class RemoveCCBuff : public BuffKind<RemoveCCBuff, MapEffectBuff> {
 public:
  explicit RemoveCCBuff(engine::Ref<UnitBehaviour> caster);
  // Once per frame while in effect: a crowd control on the holder ends at once.
  engine::Routine ExitConditionChecker() override;
  void DisEffect() override;
  bool inEffect = false;

 protected:
  void Apply(UnitBehaviour& holder) override;
};

// Registers the six buff keys with the referee (done once at start-up; tests may call it again
// after clearing the referee's table).
void RegisterRefereeMapEffects();

}  // namespace Vestrel
