#pragma once
// Sylvia: a masseuse who stuns.
// - Passive: her normal hit reaches every enemy within her splash radius around the target
//   (also one that has just died); each landed hit gives a MeridianMassage stun and shakes the unit
//   ±0.1 a frame for 0.5 + 0.1 × PL s of scaled time.
// - Active (no clip): an AromaTherapy on every enemy within 7 of her.
// - Ultimate: every enemy on the field, in list order, is pulled toward her target (else its
//   remembered position) by 2 units a frame for 0.6 s of scaled time or until within the squared
//   distance 0.5 of her, hit physically with her whole ATK (never critical) and stunned with a
//   NegativeIonShockWave, landed or not. Shakes and pulls move every frame, also while game time
//   stands still.

#include <memory>

#include "battle/framework/MaidBehaviour.h"
#include "engine/core/Routine.h"

namespace Vestrel {

class Buff;
class MeridianMassage;
class NegativeIonShockWave;

class SylviaBehaviour : public MaidBehaviour {
  VESTREL_OBJECT(SylviaBehaviour, MaidBehaviour)
 public:
  static constexpr float ACTIVE_RADIUS = 7.0f;
  static constexpr float ULTIMATE_RADIUS = 100.0f;
  static constexpr float PULL_STEP = 2.0f;
  static constexpr float PULL_STOP_SQR_DISTANCE = 0.5f;
  static constexpr float SHAKE_STEP = 0.1f;

  SylviaBehaviour();
  ~SylviaBehaviour() override;

  std::unique_ptr<MeridianMassage> meridianMassage;
  std::shared_ptr<Buff> aromaTherapy;
  std::unique_ptr<NegativeIonShockWave> negativeIonShockWave;
  float passiveVibrationDuration = 0;
  float ultimatePullDuration = 0.6f;

  void Awake() override;
  void GiveDamage(BattleNumber attackPower, BattleNumber magicAttackPower) override;
  void OnTargetHit() override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  void OnAnimationUltimate() override;
  engine::Routine VibrateEnemy(engine::Ref<engine::Transform> enemyTransform);
  engine::Routine Pull(engine::Ref<engine::Transform> pulledTransform);
};

}  // namespace Vestrel
