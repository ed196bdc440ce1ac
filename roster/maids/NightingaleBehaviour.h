#pragma once
// Nightingale: a healer.
// - Passive: the Placebo aura on her own side.
// - Active (at once): the unit of her side (summons counted) with the lowest share of HP, the
//   first of the list on ties and on a side at full HP, is healed trunc((1 + 0.1 × AL) × MATK).
// - Ultimate: every unit of her side is healed trunc((1 + 0.1 × UL) × MATK).

#include <memory>
#include <vector>

#include "battle/framework/MaidBehaviour.h"

namespace Vestrel {

class Buff;

class NightingaleBehaviour : public MaidBehaviour {
  VESTREL_OBJECT(NightingaleBehaviour, MaidBehaviour)
 public:
  NightingaleBehaviour();
  ~NightingaleBehaviour() override;

  // The roster's list of her side itself (it follows the roster's changes).
  std::vector<engine::Ref<UnitBehaviour>>* friendlyUnits = nullptr;
  std::shared_ptr<Buff> placebo;
  float activeConst = 0;
  float ultimateConst = 0;

  void Awake() override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  void OnAnimationUltimate() override;
  // The unit her active skill heals; null on an empty side.
  UnitBehaviour* LowestShareUnit();
};

}  // namespace Vestrel
