#pragma once
// Fortuna and her doubles.
// - FortunaBehaviour: her critical chance is CriticalRate(dexterity) × (1.2 + 0.02 × PL). Active
//   (on a target): a pooled piercing skill missile toward the target (else the remembered
//   position) with trunc((1.5 + 0.15 × AL) × ATK) physical. Ultimate: two doubles for 8 s at the
//   target + (2i, 2i, 0), or at herself without one; her `ultimatePre` sound when it is pressed.
// - SummonedFortunaBehaviour: fights with its definition; critical chance CriticalRate(own
//   dexterity) × (0.2 + 0.02 × PL); at its death, whatever the cause and only once, every enemy
//   within 4 takes trunc((1.5 + 0.15 × UL) × Fortuna's ATK) as magic, each with its own roll.

#include <cstdint>
#include <memory>

#include "battle/framework/MaidBehaviour.h"
#include "battle/framework/SummonedMaidBehaviour.h"
#include "battle/framework/Summoner.h"
#include "data/definitions/AssetRefs.h"

namespace Vestrel {

class FortunaBehaviour : public MaidBehaviour {
  VESTREL_OBJECT(FortunaBehaviour, MaidBehaviour)
 public:
  static constexpr float SUMMONED_FORTUNA_LIFESPAN = 8.0f;
  static constexpr int DOUBLE_COUNT = 2;

  FortunaBehaviour();
  ~FortunaBehaviour() override;

  AudioClipRef ultimatePre;
  TemplateRef summonedFortuna;
  float passiveConst = 0;
  float activeConst = 0;
  std::unique_ptr<Summoner> summoner;

  void Awake() override;
  bool IsCritical() override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  void OnUltimateButtonPressed() override;
  void OnAnimationUltimate() override;
};

class SummonedFortunaBehaviour : public SummonedMaidBehaviour {
  VESTREL_OBJECT(SummonedFortunaBehaviour, SummonedMaidBehaviour)
 public:
  static constexpr float EXPLOSION_RADIUS = 4.0f;

  engine::Ref<FortunaBehaviour> fortuna;
  uint32_t passiveLevel = 0;
  uint32_t ultimateLevel = 0;
  float passiveConst = 0;
  float ultimateConst = 0;
  bool alreadyExploded = false;

  void Awake() override;
  void InitializeFromSummoner(UnitBehaviour* summoner, uint32_t level, float lifeSpan) override;
  bool IsCritical() override;
  void Explode();
};

}  // namespace Vestrel
