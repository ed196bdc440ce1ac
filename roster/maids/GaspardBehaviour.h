#pragma once
// Gaspard: a close-range maid who lives on magic.
// - Passive: a landed hit with a magic part through the plain form of Attacked gives her
//   trunc(PL × 0.2) + 1 MP more (whole numbers: 1 up to PL 4, 2 from PL 5); hits of zones through
//   the damage-reporting form give none.
// - Active (walks into range first): every enemy within her full attack range is hit as magic
//   with trunc(MATK × 0.75); she heals trunc((0.03 + 0.003 × AL) × max HP × hits landed), 0
//   included (logged).
// - Ultimate: the drain zone as her child, so that it moves with her.

#include <cstdint>

#include "battle/framework/MaidBehaviour.h"
#include "data/definitions/AssetRefs.h"

namespace Vestrel {

class GaspardBehaviour : public MaidBehaviour {
  VESTREL_OBJECT(GaspardBehaviour, MaidBehaviour)
 public:
  static constexpr float SKILL_FACTOR = 0.75f;

  TemplateRef gaspardOfTheNight;
  int32_t passiveConst = 0;
  float activeConst = 0;

  void Awake() override;
  using MaidBehaviour::Attacked;
  bool Attacked(BattleNumber attackPower, BattleNumber magicAttackPower, UnitBehaviour* attacker,
                bool isCritical) override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  void OnAnimationUltimate() override;
};

}  // namespace Vestrel
