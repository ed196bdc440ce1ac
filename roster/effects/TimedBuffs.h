#pragma once
// Timed buffs and debuffs of the maids' skills. Each copy stores its own deltas and ends on its
// own timer (scaled game time); a copy ended earlier (its caster's death, its holder's death, a
// Holy Light that strips it) is not ended again. No kind looks for a copy already in force.
//
// | kind              | k (level)            | change                                   | time |
// |-------------------|----------------------|------------------------------------------|------|
// | AromaTherapy      | 0.3 + 0.03 L (active)| defense and attack − k × each ("Debuff") | 4 s  |
// | ProtectShield     | 0.2 + 0.02 L (active)| defense and magic defense + k × the      | 4 s  |
// |                   |                      | caster's ("Shield"); ends at caster death|      |
// | RefrigerantCharge | 0.4 + 0.04 L (active)| opening magic hit, then speed, agility,  | 5 s  |
// |                   |                      | dexterity − k × each ("Frozen", 2 up);   |      |
// |                   |                      | ends at caster death                     |      |
// | Shush             | 0.2 + 0.02 L (active)| opening magic hit, then attack and magic | 5 s  |
// |                   |                      | attack − k × each ("Debuff")             |      |
// | Tuning            | 0.4 + 0.04 L (ult.)  | magic attack + k × the caster's ("Tuning")| 6 s |
// | YouCannotRunAway  | 0.2 + 0.03 L (active, applied) | magic attack − k × it ("Debuff")| 5 s |
// | HolyLight         | hit limit ⌊L × 0.1⌋ + 1 | defenses + 10000, strips every buff   | 6 s or|
// |                   |                      | that arrives ("HolyLight")               | limit |
//
// The opening hit is an attack of (0, the caster's magic attack power), not critical; it may miss,
// and when it kills the holder the holder's death has ended the copy, which then changes nothing.

#include <memory>
#include <vector>

#include "roster/effects/SkillBuff.h"

namespace Vestrel {

class AromaTherapy : public BuffKind<AromaTherapy> {
 public:
  static constexpr float DURATION = 4.0f;
  explicit AromaTherapy(engine::Ref<UnitBehaviour> caster);
  engine::Routine ExitConditionChecker() override { return EndAfter(DURATION); }
  float activeConst = 0;
  BattleNumber defDecrement = 0;
  BattleNumber atkDecrement = 0;

 protected:
  void Apply(UnitBehaviour& holder) override;
  void Undo(UnitBehaviour& holder) override;
};

class ProtectShield : public BuffKind<ProtectShield> {
 public:
  static constexpr float duration = 4.0f;
  explicit ProtectShield(engine::Ref<UnitBehaviour> caster);
  engine::Routine ExitConditionChecker() override { return EndAfter(duration); }
  float activeConst = 0;
  BattleNumber defDiff = 0;
  BattleNumber magicDefDiff = 0;

 protected:
  void Apply(UnitBehaviour& holder) override;
  void Undo(UnitBehaviour& holder) override;
};

class RefrigerantCharge : public BuffKind<RefrigerantCharge> {
 public:
  static constexpr float DURATION = 5.0f;
  explicit RefrigerantCharge(engine::Ref<UnitBehaviour> caster);
  engine::Routine ExitConditionChecker() override { return EndAfter(DURATION); }
  float activeConst = 0;
  float speedDiff = 0;
  BattleNumber agilityDiff = 0;
  BattleNumber dexterityDiff = 0;

 protected:
  void Apply(UnitBehaviour& holder) override;
  void Undo(UnitBehaviour& holder) override;
};

class Shush : public BuffKind<Shush> {
 public:
  static constexpr float DURATION = 5.0f;
  explicit Shush(engine::Ref<UnitBehaviour> caster);
  engine::Routine ExitConditionChecker() override { return EndAfter(DURATION); }
  float activeConst = 0;
  BattleNumber attackPowerDiff = 0;
  BattleNumber magicAttackPowerDiff = 0;

 protected:
  void Apply(UnitBehaviour& holder) override;
  void Undo(UnitBehaviour& holder) override;
};

class Tuning : public BuffKind<Tuning> {
 public:
  static constexpr float DURATION = 6.0f;
  explicit Tuning(engine::Ref<UnitBehaviour> caster);
  engine::Routine ExitConditionChecker() override { return EndAfter(DURATION); }
  float ultimateConst = 0;
  BattleNumber increment = 0;

 protected:
  void Apply(UnitBehaviour& holder) override;
  void Undo(UnitBehaviour& holder) override;
};

class YouCannotRunAway : public BuffKind<YouCannotRunAway> {
 public:
  static constexpr float DURATION = 5.0f;
  explicit YouCannotRunAway(engine::Ref<UnitBehaviour> caster);
  engine::Routine ExitConditionChecker() override { return EndAfter(DURATION); }
  float activeConst = 0;  // read when applied
  BattleNumber deductionAmount = 0;

 protected:
  void Apply(UnitBehaviour& holder) override;
  void Undo(UnitBehaviour& holder) override;
};

// Ends after DURATION or once `hitCount` landed hits reached the limit (checked once a frame, so
// the limiting hit is still taken with the raised defenses), and meanwhile ends every buff that
// joins the holder's list after it. Its routine runs once at once, then every frame, in the order:
// the time (from the second run), the hit limit, the frame's time added, the strip.
class HolyLight : public BuffKind<HolyLight> {
 public:
  static constexpr float DURATION = 6.0f;
  static constexpr BattleNumber INCREMENT = 10000;
  explicit HolyLight(engine::Ref<UnitBehaviour> caster);
  engine::Routine ExitConditionChecker() override;
  void OnAttachedUnitHit() { ++hitCount; }
  uint32_t activeConst = 0;  // the hit limit
  std::vector<std::weak_ptr<Buff>> alreadyOnBuffs;
  uint32_t hitCount = 0;

 protected:
  void Apply(UnitBehaviour& holder) override;
  void Undo(UnitBehaviour& holder) override;

 private:
  bool WasAlreadyOn(const Buff* buff) const;
};

}  // namespace Vestrel
