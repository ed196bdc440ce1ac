#pragma once
// Panini, a defender, and the missile defence of her umbrella.
// - PaniniBehaviour: passive, plain hits on her lose trunc(d × (0.006 × PL) × power) of each power
//   (d the attacker's distance, products left to right in single precision), floored at 0; the
//   damage-reporting form of a hit is not weakened. Active (at once): ProtectShield on every unit
//   of her side. Ultimate: an umbrella at her position lasting 3 + 0.3 × PL seconds; the duration
//   is set on the umbrella she makes, never on the shared template, so two Paninis of one battle
//   each keep their own and the loaded template stays as it was for later battles.
// - MDBehaviour: every `effectCooldownTime` seconds of game time it ends, with
//   MissileBehaviour::Destroyed, each missile of the side opposite its caster within `radius`
//   (an ended missile deals no damage), draws a line to it and plays its sound; it outlives its
//   caster and is destroyed after `duration`. The referee's map effect "MD" places the template
//   "InfiniteUmbrella" at (0, 12, 0) with the referee (enemy side) as its caster.

#include <memory>

#include "battle/framework/MaidBehaviour.h"
#include "data/definitions/AssetRefs.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/render/LineRenderer.h"

namespace Vestrel {

class MissileBehaviour;
class ProtectShield;

class MDBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(MDBehaviour, engine::Behaviour)
 public:
  static constexpr engine::Vector3 Pivot{0, 10, 0};
  static constexpr const char* MAP_TEMPLATE = "InfiniteUmbrella";

  float radius = 0;
  float duration = 0;
  AudioClipRef interceptAudioClip;
  engine::Ref<UnitBehaviour> caster;
  float effectCooldownTime = 0;
  std::optional<engine::WaitForSeconds> waitForEffectCooldown;
  engine::Ref<engine::LineRenderer> line;
  engine::Ref<engine::AudioSource> audioSource;

  void Awake() override;
  void Initialize(UnitBehaviour* _caster);
  engine::Routine RepeatEffect();
  void Effect(MissileBehaviour& missile);
  engine::Routine DrawLine(engine::Vector3 targetPos);
  void OnCasterDead() {}

 private:
  void ResetLine();
  bool casterFaction_ = false;
  std::vector<engine::Ref<MissileBehaviour>> found_;
};

class PaniniBehaviour : public MaidBehaviour {
  VESTREL_OBJECT(PaniniBehaviour, MaidBehaviour)
 public:
  TemplateRef umbrella;
  std::shared_ptr<ProtectShield> protectShield;
  float passiveConst = 0;

  PaniniBehaviour();
  ~PaniniBehaviour() override;
  void Awake() override;
  using MaidBehaviour::Attacked;
  bool Attacked(BattleNumber attackPower, BattleNumber magicAttackPower, UnitBehaviour* attacker,
                bool isCritical) override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  void OnAnimationUltimate() override;

  // The umbrella's life at her passive level: 3 + 0.3 × PL.
  float UmbrellaDuration() const;
  // power − trunc(distance × k × power), floored at 0.
  static BattleNumber Weakened(BattleNumber power, float distance, float k);
};

// Registers "MD" with the referee (done once at start-up; tests may call it again).
void RegisterUmbrellaMapEffect();

}  // namespace Vestrel
