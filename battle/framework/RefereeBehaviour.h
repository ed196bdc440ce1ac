#pragma once
// RefereeBehaviour: an invisible pseudo-unit of the enemy side that is never targeted and ignores
// every attack, damage, healing and crowd control (an attack on it logs the error "여기"). The
// obelisk battle makes one and asks it to apply the floor's map effect by its text key
// (`Effect`). The keys are compared exactly; what each one applies (a side-wide debuff, a
// crowd-control removal, a map object) belongs to the rosters, which register it here by key at
// start-up: the framework knows no concrete buff. A known key nobody registered writes a debug
// line naming it; any other text (and an empty one) applies nothing and reports nothing.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "battle/framework/UnitBehaviour.h"

namespace Vestrel {

class RefereeBehaviour : public UnitBehaviour {
  VESTREL_OBJECT(RefereeBehaviour, UnitBehaviour)
 public:
  // The map-effect keys of the floors.
  static constexpr std::string_view KEYS[] = {"AgilityZeroDebuff",
                                              "MyUnitsAttackPowerZeroDebuff",
                                              "MagicAttackPowerZeroDebuff",
                                              "MeleeUnitAttackPowerZeroDebuff",
                                              "RangeUnitAttackPowerZeroDebuff",
                                              "RemoveCCBuff",
                                              "MD"};
  // Where the "MD" map object stands.
  static constexpr engine::Vector3 MAP_OBJECT_POSITION{0, 12, 0};

  // What a key applies, given the referee (the caster of what it makes).
  using MapEffect = std::function<void(RefereeBehaviour& referee)>;
  // Registers (or replaces) the effect of one of KEYS; false for any other key.
  static bool RegisterMapEffect(std::string_view key, MapEffect effect);
  static void ClearMapEffects();

  // Helpers for the registered effects: a buff for a whole side (now and for units joining
  // later), and a copy of a unit-bundle object under the referee's parent at a world position.
  void RegisterSideBuff(bool mySide, const std::shared_ptr<Buff>& buff);
  engine::GameObject* PlaceMapObject(const std::string& templateName, engine::Vector3 position);

  void Effect(const std::string& mapEffectText);

  void Awake() override;
  float HitRate(UnitBehaviour* opponent) override { return 0; }
  bool Attacked(BattleNumber attackPower, BattleNumber magicAttackPower, UnitBehaviour* attacker,
                bool isCritical) override;
  bool Attacked(BattleNumber attackPower, BattleNumber magicAttackPower, UnitBehaviour* attacker,
                bool isCritical, BattleNumber& damage) override;
  void Healed(BattleNumber) override {}
  engine::Routine BreakCCAfterDuration() override;
  void OnCrowdControlOver(const std::string&) override {}
  void GetTrueDamage(UnitBehaviour*, BattleNumber) override {}
  BattleNumber CalculateDamage(BattleNumber, BattleNumber, bool) override { return 0; }
  void ReduceHP(BattleNumber) override {}
  void IncreaseHP(BattleNumber) override {}
  bool CheckDeath() override { return false; }
  void OnAnimationDead() override {}
  void OnSummonerDead() override {}
};

}  // namespace Vestrel
