#pragma once
// Nero and her shadow double.
// - NeroBehaviour: part of her set-up runs before the maid's (colour block and colours, the win's
//   colour return, the ghost trail off). Passive: agility += trunc(agility × 0.03 × PL), once;
//   targets the opposite-side unit with the lowest current HP. Active (her own): "Skill" with
//   `skillPre`, a dash at 100 units a second of game time until the target is within range, one
//   strike of trunc((1.5 + 0.2 × AL) × ATK) physical (nothing on a target that died meanwhile),
//   then a cloak of 3 s (Party.Retarget at its start and end; "_Color"/"_Black" tinted on a
//   MaterialPropertyBlock). Ultimate: the double at her position for 6 + 0.6 × UL seconds, and
//   `ultimatePre` when it is pressed.
// - SummonedNeroBehaviour: a black silhouette that hunts the lowest HP as well; its skill ("Skill"
//   at once) dashes and strikes with its own ATK, without cloaking.

#include <memory>

#include "battle/framework/MaidBehaviour.h"
#include "battle/framework/SummonedMaidBehaviour.h"
#include "battle/framework/Summoner.h"
#include "data/definitions/AssetRefs.h"
#include "engine/anim/SkeletonGhost.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace Vestrel {

class NeroBehaviour : public MaidBehaviour {
  VESTREL_OBJECT(NeroBehaviour, MaidBehaviour)
 public:
  static constexpr const char* colorProperty = "_Color";
  static constexpr float PASSIVE_SHARE = 0.03f;
  static constexpr const char* blackTintProperty = "_Black";
  static constexpr float DASH_SPEED = 100.0f;
  static constexpr float CLOAKING_SECONDS = 3.0f;

  NeroBehaviour();
  ~NeroBehaviour() override;

  TemplateRef summonedNero;
  AudioClipRef skillPre;
  AudioClipRef ultimatePre;
  std::unique_ptr<Summoner> summoner;
  engine::WaitForSeconds cloakingDuration{CLOAKING_SECONDS};
  engine::MaterialPropertyBlock block;
  engine::Color tintColor;
  engine::Color blackColor;
  engine::Ref<engine::SkeletonGhost> skeletonGhost;
  float activeConst = 0;
  float ultimateConst = 0;

  void Awake() override;
  UnitBehaviour* FindTarget() override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  engine::Routine NyanNyanJump();
  engine::Routine Cloaking();
  void OnUltimateButtonPressed() override;
  void OnAnimationUltimate() override;
  void SetColor();
  void ReturnColor();

  // One frame of a dash toward the unit's target: false once the target is gone or within
  // `rangeSquared`.
  static bool DashStep(AttackingUnitBehaviour& unit, float rangeSquared);

 private:
  void SetGhosting(bool on);
};

class SummonedNeroBehaviour : public SummonedMaidBehaviour {
  VESTREL_OBJECT(SummonedNeroBehaviour, SummonedMaidBehaviour)
 public:
  static constexpr const char* colorProperty = "_Color";
  static constexpr const char* blackTintProperty = "_Black";

  engine::MaterialPropertyBlock block;
  engine::Color tintColor;

  void Awake() override;
  UnitBehaviour* FindTarget() override;
  engine::Routine ActiveSkill() override;
  void OnAnimationSkill() override;
  engine::Routine NyanNyanJump();
};

}  // namespace Vestrel
