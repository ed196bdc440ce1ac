#pragma once
// Bardiche: a melee maid whose victims bleed.
// - Normal hit: the target alone (no splash), her critical roll; a landed hit gives the target a
//   copy of her `bleed` and her MP for the hit.
// - Active (walk into range first; `skillPre` when "Skill" starts): every enemy within her attack
//   range is hit as magic with trunc((1 + 0.1 × AL) × ATK), each with its own critical roll; each
//   landed hit gives a bleed.
// - Ultimate (`ultimatePre` when pressed): a bleed on the living target, then every bleed of hers
//   bursts through BleedUltimateEvent (the bleed scales its burst from her ultimate level).

#include <memory>

#include "battle/framework/MaidBehaviour.h"
#include "data/definitions/AssetRefs.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "roster/effects/DamageOverTime.h"

namespace Vestrel {

class BardicheBehaviour : public MaidBehaviour, public BleedSource {
  VESTREL_OBJECT(BardicheBehaviour, MaidBehaviour)
 public:
  BardicheBehaviour();
  ~BardicheBehaviour() override;

  AudioClipRef skillPre;
  AudioClipRef ultimatePre;
  engine::Event<> bleedUltimateEvent;
  std::shared_ptr<Bleed> bleed;
  float activeConst = 0;
  float ultimateConst = 0;

  engine::Event<>& BleedUltimateEvent() override { return bleedUltimateEvent; }

  void Awake() override;
  void GiveDamage(BattleNumber attackPower, BattleNumber magicAttackPower) override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  void OnUltimateButtonPressed() override;
  void OnAnimationUltimate() override;

 private:
  engine::Routine PlaySkillPreWhenSkillStarts();
  void GiveBleed(UnitBehaviour& unit);
};

}  // namespace Vestrel
