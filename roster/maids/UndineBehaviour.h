#pragma once
// Undine and Yirgacheffe, whose shots bounce among the enemies in range.
// "In range": the opposite side's units within the maid's current attack range, in the roster's
// order (not the nearest), the first N of them.
// - UndineBehaviour: passive, BoostLifePower for her side (units joining later included); active
//   (walk first) a bouncing magic shot of trunc((1 + 0.1 × AL) × MATK) over at most 4 units in
//   range (2 units: A B A B; none: it ends at once); ultimate a sprinkler at her position whose
//   two zones heal her side and hurt the other.
// - YirgacheffeBehaviour: each normal shot adds the magic part trunc((0.3 + 0.03 × PL) × ATK);
//   active (walk first) a boomerang of trunc((1 + 0.1 × AL) × ATK); ultimate a bouncing shot of
//   trunc((1 + 0.1 × UL) × ATK) striking 10 times among at most 10 units in range.

#include <memory>
#include <vector>

#include "battle/framework/MaidBehaviour.h"
#include "data/definitions/AssetRefs.h"

namespace Vestrel {

class BoostLifePower;

class UndineBehaviour : public MaidBehaviour {
  VESTREL_OBJECT(UndineBehaviour, MaidBehaviour)
 public:
  static constexpr int32_t MAX_BOUNCE_COUNT = 4;
  TemplateRef sprinkler;
  std::vector<engine::Ref<UnitBehaviour>>* enemyUnits = nullptr;
  std::shared_ptr<BoostLifePower> boostLifePower;
  float activeConst = 0;

  UndineBehaviour();
  ~UndineBehaviour() override;
  void Awake() override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  void OnAnimationUltimate() override;
};

class YirgacheffeBehaviour : public MaidBehaviour {
  VESTREL_OBJECT(YirgacheffeBehaviour, MaidBehaviour)
 public:
  static constexpr int32_t ULTIMATE_RICOCHET_COUNT = 10;
  float passiveConst = 0;
  float activeConst = 0;
  float ultimateConst = 0;
  std::vector<engine::Ref<UnitBehaviour>>* enemyUnits = nullptr;

  void Awake() override;
  void Shoot() override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  void OnAnimationUltimate() override;
};

}  // namespace Vestrel
