#pragma once
// AkinaBehaviour: a ranged hunter of the strongest attacker of the opposite side.
// - Passive: at her set-up her attack power rises by trunc(ATK × 0.03 × PL), once, never undone.
// - Targets: the opposite-side unit with the largest current attack power (after the aggro rule).
// - Active (no clip): a cloak (Camouflage) for 2 + 0.2 × AL seconds of game time: cloaked, the
//   opposite side picks targets again, her figure tinted; at the end targetable again, another
//   retarget, colours back. A second cast while cloaked runs a second cloak; the first to end
//   makes her targetable again. A win returns her colours.
// - Ultimate: one piercing ultimate missile toward the target (else the remembered position) with
//   trunc((3 + 0.3 × UL) × ATK) physical to every unit it passes.

#include <optional>

#include "battle/framework/MaidBehaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace Vestrel {

class AkinaBehaviour : public MaidBehaviour {
  VESTREL_OBJECT(AkinaBehaviour, MaidBehaviour)
 public:
  static constexpr const char* colorProperty = "_Color";
  static constexpr float PASSIVE_SHARE = 0.03f;
  static constexpr const char* blackTintProperty = "_Black";

  std::optional<engine::WaitForSeconds> waitforCamouflageSeconds;
  engine::MaterialPropertyBlock block;
  engine::Color tintColor;
  engine::Color blackColor;
  float ultimateConst = 0;

  void Awake() override;
  engine::Routine ActiveSkill() override;
  UnitBehaviour* FindTarget() override;
  void OnAnimationSkill() override;
  void OnAnimationUltimate() override;
  engine::Routine Camouflage();
  void SetColor();
  void ReturnColor();
  void UltimateShoot();
};

}  // namespace Vestrel
