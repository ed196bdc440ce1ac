#pragma once
// Hemiola: a control maid of sleep.
// - Passive: the BabyIsSleeping aura on the opposite side.
// - Active (at once): every enemy within 4 of the target (looked for when there is none) is hit
//   as magic with her whole MATK and her critical roll, then given a Shush of this use (landed or
//   not), which opens with a second magic hit of her MATK.
// - Ultimate: TimeToSleep on every unit of the opposite side.

#include <memory>

#include "battle/framework/MaidBehaviour.h"

namespace Vestrel {

class Buff;
class TimeToSleep;

class HemiolaBehaviour : public MaidBehaviour {
  VESTREL_OBJECT(HemiolaBehaviour, MaidBehaviour)
 public:
  static constexpr float SHUSH_RADIUS = 4.0f;

  HemiolaBehaviour();
  ~HemiolaBehaviour() override;

  std::shared_ptr<Buff> babyIsSleeping;
  std::unique_ptr<TimeToSleep> timeToSleep;

  void Awake() override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  void OnAnimationUltimate() override;
};

}  // namespace Vestrel
