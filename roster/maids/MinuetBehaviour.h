#pragma once
// Minuet: support with sound.
// - Passive: the WhiteNoise aura on the enemies' side.
// - Active (at once): the maid of her side (summons not counted) with the lowest current HP,
//   Minuet herself first and on ties, gains 20 + 2 × AL MP and is healed trunc((0.5 + 0.05 × AL)
//   × Minuet's MATK); her MP-heal effect shows on that maid.
// - Ultimate: a Tuning on every unit of her side; `ultimatePre` plays when it is triggered.

#include <cstdint>
#include <memory>

#include "battle/framework/MaidBehaviour.h"
#include "data/definitions/AssetRefs.h"

namespace Vestrel {

class Buff;

class MinuetBehaviour : public MaidBehaviour {
  VESTREL_OBJECT(MinuetBehaviour, MaidBehaviour)
 public:
  MinuetBehaviour();
  ~MinuetBehaviour() override;

  TemplateRef mpHealEffect;
  AudioClipRef ultimatePre;
  std::shared_ptr<Buff> whiteNoise;
  std::shared_ptr<Buff> tuning;
  int32_t activeConstMP = 0;
  float activeConstHP = 0;
  engine::Ref<engine::GameObject> mpHealEffectInstance;

  void Awake() override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  void OnUltimateButtonPressed() override;
  void OnAnimationUltimate() override;
  // The maid her active skill refreshes.
  MaidBehaviour* LowestHPMaid();
};

}  // namespace Vestrel
