#pragma once
// Damage over time: buff kinds that hit their holder at once and then after every further second
// of scaled game time. Each tick is an ordinary attack (it may miss; the usual hit or dodge line)
// with the caster as attacker, never critical, from the caster's attack (or magic attack) power
// read anew at every tick: trunc(k × power) as a 32-bit product.
//
// - Bleed (physical, 0.2 + 0.02 × the caster's passive level): while `duration` (5) lasts, a tick,
//   a second, `duration` − 1. A new bleed on a bleeding holder puts the old one's `duration` back
//   to 5 and ends at once ("Buff On", "Buff Off"). Bardiche's ultimate bursts every bleed of hers
//   still in force: a hit of trunc((3 + 0.3 × her ultimate level) × her attack power) and a fresh
//   5. The burst arrives through BleedSource, which her class implements.
// - Ignition (magic): `normal` (0.1 + 0.02 × passive level, 5 ticks), `active` (1 + 0.1 × active
//   level, 5 ticks), `ultimate` (0.1 + 0.02 × ultimate level, 8 ticks; the fire wall's). A new
//   `normal` or `ultimate` copy takes older copies of its variant off the holder's list and takes
//   over their visual; they burn on outside the list until their ticks are used up (no "Buff
//   Off" at the holder's death, not stripped by Holy Light) and take the visual with them.
// - DeathsGuide (physical, 0.5 + 0.05 × ultimate level): ticks until its caster or holder dies
//   (at most `virtuallyInfinite` ticks, after which it stays without ticking).

#include <memory>

#include "engine/core/Event.h"
#include "roster/effects/SkillBuff.h"

namespace Vestrel {

// A unit whose ultimate bursts the bleeds it made (Bardiche's class).
class BleedSource {
 public:
  virtual ~BleedSource() = default;
  virtual engine::Event<>& BleedUltimateEvent() = 0;
};

class Bleed : public BuffKind<Bleed> {
 public:
  static constexpr float DURATION = 5.0f;
  explicit Bleed(engine::Ref<UnitBehaviour> caster);
  engine::Routine ExitConditionChecker() override;
  // Another bleed on the holder, or null.
  Bleed* BleedAlreadyAttached() const;
  void OnUltimate();

  float duration = DURATION;
  float passiveConst = 0;
  engine::WaitForSeconds waitForASecond{1.0f};
  TemplateRef ultimateEffect;
  engine::Ref<engine::GameObject> ultimateEffectInstance;

 protected:
  void Apply(UnitBehaviour& holder) override;
};

enum class IgnitionType : int32_t { normal = 0, active = 1, ultimate = 2 };

class Ignition : public SkillBuff {
 public:
  Ignition(engine::Ref<UnitBehaviour> caster, IgnitionType ignitionType);
  std::shared_ptr<Buff> InstantiateBuff() override;
  engine::Routine ExitConditionChecker() override;
  // Takes this copy off its holder's list; its visual, for the newer copy to keep.
  engine::Ref<engine::GameObject> DisEffectByAnotherInstance();

  IgnitionType ignitionType = IgnitionType::normal;
  float duration = 5;  // ticks
  float damageConst = 0;
  engine::WaitForSeconds waitForASecond{1.0f};

 protected:
  void Apply(UnitBehaviour& holder) override;
};

class DeathsGuide : public BuffKind<DeathsGuide> {
 public:
  static constexpr int virtuallyInfinite = 9999;
  explicit DeathsGuide(engine::Ref<UnitBehaviour> caster);
  engine::Routine ExitConditionChecker() override;
  void DisEffect() override;

  float ultimateConst = 0;
  bool disabled = false;
  engine::WaitForSeconds waitForASecond{1.0f};

 protected:
  void Apply(UnitBehaviour& holder) override;
};

}  // namespace Vestrel
