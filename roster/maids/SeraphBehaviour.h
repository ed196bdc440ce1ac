#pragma once
// Seraph: a healer of her whole side.
// - Passive: each landed normal hit heals every unit of her side trunc((0.2 + 0.002 × PL) × MATK),
//   full-HP ones included. Her hit event plays her attack sound and shows the hit effect at the
//   target.
// - Active (at once): a HolyLight on every unit of her side.
// - Ultimate: her pooled true-damage missile at the target (looked for first), else at the
//   remembered position: trunc((1.5 + 0.15 × UL) × MATK) true damage to every enemy within 4.5
//   where it arrives. `ultimatePre` plays when it is triggered.

#include <memory>

#include "battle/framework/MaidBehaviour.h"
#include "data/definitions/AssetRefs.h"

namespace Vestrel {

class Buff;

class SeraphBehaviour : public MaidBehaviour {
  VESTREL_OBJECT(SeraphBehaviour, MaidBehaviour)
 public:
  static constexpr float ULTIMATE_SPLASH_RADIUS = 4.5f;

  SeraphBehaviour();
  ~SeraphBehaviour() override;

  AudioClipRef ultimatePre;
  float passiveConst = 0;
  float ultimateConst = 0;
  std::shared_ptr<Buff> holyLight;

  void Awake() override;
  void OnTargetHit() override;
  void OnAnimationAttack() override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  void OnUltimateButtonPressed() override;
  void OnAnimationUltimate() override;
};

}  // namespace Vestrel
