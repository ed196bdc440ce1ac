#pragma once
// Maetel, Preiya and Seia, three ranged maids.
// - MaetelBehaviour: every 3 to 5 s of game time a lightning strike on a random enemy, magic
//   trunc(k × MATK) with k the whole part of 1 + 0.1 × PL (1 up to PL 9, 2 at PL 10), never
//   critical, no MP. Active (walk first): her normal damage step with splash radius 5 and the
//   magic amount trunc(k' × MATK) (k' the whole part of 1 + 0.1 × AL); her splash radius is given
//   back after. Ultimate: the ultimate's base step first, then the arc lightning zone on her target
//   (else the remembered position; no search).
// - PreiyaBehaviour: each shot's attack amount × (1 + (r − d) / r × (1 + 0.2 × PL)) within her
//   range r (× 1 from r on); active (on a target) a grenade stunning every enemy within 4 of the
//   target for 2 + 0.2 × AL s; ultimate a shell opening its zone where it lands.
// - SeiaBehaviour: each shot's attack amount ATK + trunc((0.04 + 0.004 × PL) × (n × ATK)), n the
//   units on the opposite side; active (on a target) one shot of trunc((1 + 0.1 × AL) × ATK);
//   ultimate a zone shell on her target (else the remembered position; no search).

#include <memory>

#include "battle/framework/MaidBehaviour.h"
#include "data/definitions/AssetRefs.h"

namespace Vestrel {

class FlashbangCC;

class MaetelBehaviour : public MaidBehaviour {
  VESTREL_OBJECT(MaetelBehaviour, MaidBehaviour)
 public:
  static constexpr float SKILL_SPLASH_RADIUS = 5.0f;
  TemplateRef arcLightning;
  TemplateRef lightning;
  engine::Ref<engine::GameObject> lightningInstance;
  float passiveConst = 0;
  float activeConst = 0;

  void Awake() override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  void OnAnimationUltimate() override;
  engine::Routine RepeatPassive();
  // The whole part of a + b × level.
  static float WholeConstant(float a, float b, uint32_t level);
};

class PreiyaBehaviour : public MaidBehaviour {
  VESTREL_OBJECT(PreiyaBehaviour, MaidBehaviour)
 public:
  static constexpr float SKILL_RADIUS = 4.0f;
  float passiveConst = 0;
  float activeConst = 0;
  float damageBonusRate = 1;
  std::unique_ptr<FlashbangCC> flashbangCC;

  PreiyaBehaviour();
  ~PreiyaBehaviour() override;
  void Awake() override;
  void Shoot() override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  void OnAnimationUltimate() override;
  // 1 from `range` on, else 1 + (range − distance) / range × passiveConst.
  static float Closeness(float distance, float range, float passiveConst);
};

class SeiaBehaviour : public MaidBehaviour {
  VESTREL_OBJECT(SeiaBehaviour, MaidBehaviour)
 public:
  float passiveConst = 0;
  float activeConst = 0;

  void Awake() override;
  void Shoot() override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  void OnAnimationUltimate() override;
  BattleNumber Mysophobia() const;
  void UltimateShoot();
};

}  // namespace Vestrel
