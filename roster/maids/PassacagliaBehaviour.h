#pragma once
// Passacaglia: a maid who grows stronger as she is hurt.
// - Passive: every HP loss raises her ATK by trunc((1 + 0.1 × PL) × (loss / max HP × ATK)); every
//   heal lowers it by the same share of the HP it actually gave back (a heal at full HP takes
//   nothing), ATK being her attack power before the change. The changes last the whole battle.
// - Active (her own start): "Skill" and a leap at 70 u/s of scaled time toward the target until
//   it is within her attack range (ghost trail on); the landing hits every enemy within 3 of the
//   target, else of its remembered position, physically with trunc((1 + 0.1 × AL) × ATK), never
//   critical, and faints each unit it lands on.
// - Ultimate: overheat for 3 + 0.3 × UL s of scaled time: the "_Black" tint #cf8121, ATK doubled,
//   hits on her do 0 (rolled and logged, no passive gain; true damage still hurts); at the end
//   the tint returns to black and her ATK is halved.

#include <memory>

#include "battle/framework/MaidBehaviour.h"
#include "engine/anim/SkeletonGhost.h"
#include "engine/core/Routine.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace Vestrel {

class Faint;

class PassacagliaBehaviour : public MaidBehaviour {
  VESTREL_OBJECT(PassacagliaBehaviour, MaidBehaviour)
 public:
  static constexpr float LEAP_SPEED = 70.0f;
  static constexpr float LANDING_RADIUS = 3.0f;
  static constexpr const char* blackTintProperty = "_Black";

  PassacagliaBehaviour();
  ~PassacagliaBehaviour() override;

  std::unique_ptr<Faint> faint;
  bool overHeatOn = false;
  float ultimateOffSeconds = 0;
  engine::MaterialPropertyBlock block;
  engine::Color blackColor;
  engine::Ref<engine::SkeletonGhost> skeletonGhost;
  float passiveConst = 0;
  float activeConst = 0;

  void Awake() override;
  bool Attacked(BattleNumber attackPower, BattleNumber magicAttackPower, UnitBehaviour* attacker,
                bool isCritical) override;
  bool Attacked(BattleNumber attackPower, BattleNumber magicAttackPower, UnitBehaviour* attacker,
                bool isCritical, BattleNumber& damage) override;
  void ReduceHP(BattleNumber damage) override;
  void IncreaseHP(BattleNumber increment) override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  void OnAnimationUltimate() override;
  void OnStageClear() override;
  engine::Routine LeapAttack();
  engine::Routine OverHeatOffAfterSeconds();

 private:
  // trunc(passiveConst × (hp / max HP × ATK)).
  BattleNumber AttackShare(BattleNumber hp) const;
  void SetGhosting(bool on);
  void SetBlackTint(engine::Color color);
};

}  // namespace Vestrel
