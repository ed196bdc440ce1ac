#pragma once
// Arachne: a control maid with webs and a cocoon.
// - Passive: the SyntheticMaterialCostume aura on the opposite side.
// - Active (at once): a web trap zone at the living target, else at the remembered position.
// - Ultimate: the hard cocoon on the opposite side's unit with the largest ATK or the one with
//   the largest MATK, whichever number is larger (a tie goes to the MATK one); an aggro unit is
//   both. Without any enemy only the base step runs.

#include <memory>

#include "battle/framework/MaidBehaviour.h"
#include "data/definitions/AssetRefs.h"

namespace Vestrel {

class Buff;
class HardCocoon;

class ArachneBehaviour : public MaidBehaviour {
  VESTREL_OBJECT(ArachneBehaviour, MaidBehaviour)
 public:
  ArachneBehaviour();
  ~ArachneBehaviour() override;

  TemplateRef webTrap;
  std::shared_ptr<Buff> syntheticMaterialCostume;
  std::unique_ptr<HardCocoon> hardCocoon;

  void Awake() override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  void OnAnimationUltimate() override;
  // The unit the cocoon goes to; null without an enemy.
  UnitBehaviour* CocoonTarget();
};

}  // namespace Vestrel
