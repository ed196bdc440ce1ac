#pragma once
// Chaconne: a control maid of winds.
// - Passive: the HeadWind aura on the opposite side.
// - Active (at once): for 5 s of scaled time attacks on her land with the chance r − (0.2 +
//   0.02 × AL), never below 0 (r the usual chance). Each use runs its own wait; the first to end
//   clears it.
// - Ultimate: the strong wind zone as her child, blowing along her facing.

#include <memory>

#include "battle/framework/MaidBehaviour.h"
#include "data/definitions/AssetRefs.h"
#include "engine/core/Routine.h"

namespace Vestrel {

class Buff;

class ChaconneBehaviour : public MaidBehaviour {
  VESTREL_OBJECT(ChaconneBehaviour, MaidBehaviour)
 public:
  static constexpr float ACTIVE_SECONDS = 5.0f;

  ChaconneBehaviour();
  ~ChaconneBehaviour() override;

  std::shared_ptr<Buff> headWind;
  float activeConst = 0;
  bool activeOn = false;
  TemplateRef strongWindObject;

  void Awake() override;
  float HitRate(UnitBehaviour* attacker) override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  engine::Routine NaturalWind();
  void OnAnimationUltimate() override;
};

}  // namespace Vestrel
