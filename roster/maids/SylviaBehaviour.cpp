/*
 * Makes Sylvia's attack, skill and ultimate act on groups of opposing units found by
 * Splash::FindSplash. Each path first stores the found units as Refs, then resolves them one at a
 * time, since acting on one unit may remove another. The attack and ultimate also start a routine
 * per victim that moves its transform frame by frame, alongside the damage. The crowd-control and
 * buff objects are built once in Awake and reused for each victim.
 */
#include "roster/maids/SylviaBehaviour.h"

#include "battle/framework/ComingOut.h"
#include "battle/framework/Splash.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "roster/effects/CrowdControls.h"
#include "roster/effects/TimedBuffs.h"
#include "roster/maids/MaidKit.h"

namespace Vestrel {

VESTREL_TYPE(SylviaBehaviour) {}

// Constructor and destructor are defined here, where the effect headers are included, because
// destroying the unique_ptr members needs complete types.
SylviaBehaviour::SylviaBehaviour() = default;
SylviaBehaviour::~SylviaBehaviour() = default;

void SylviaBehaviour::Awake() {
  MaidBehaviour::Awake();
  if (!ready() || !isAlive) return;
  meridianMassage = std::make_unique<MeridianMassage>(this);
  aromaTherapy = std::make_shared<AromaTherapy>(engine::Ref<UnitBehaviour>(this));
  negativeIonShockWave = std::make_unique<NegativeIonShockWave>(this);
  passiveVibrationDuration = MaidKit::Constant(0.5f, 0.1f, PassiveLevel());
}

// Replaces the base damage step instead of extending it. Without a target the list stays empty, so
// nobody is hit and OnTargetHit is not called.
void SylviaBehaviour::GiveDamage(BattleNumber attackPower, BattleNumber magicAttackPower) {
  splashedEnemies.clear();
  if (UnitBehaviour* aimed = target.Get()) {
    const engine::Vector3 at = aimed->transform()->position();
    const float radius = character ? character->splashRadius : 0.0f;
    for (UnitBehaviour* unit : Splash::FindSplash(!faction, {at.x, at.y}, radius))
      splashedEnemies.emplace_back(unit);
  }
  // The ultimate clears and refills the same member, so the loop works on its own copy.
  const std::vector<engine::Ref<UnitBehaviour>> victims = splashedEnemies;
  bool anyLanded = false;
  for (const engine::Ref<UnitBehaviour>& ref : victims) {
    UnitBehaviour* unit = ref.Get();
    // IsCritical() is asked anew for each victim. One whose Attacked() returns false gets neither
    // the crowd control nor the shake.
    if (!unit || !unit->Attacked(attackPower, magicAttackPower, this, IsCritical())) continue;
    anyLanded = true;
    if (meridianMassage) unit->CCEvent.Invoke(*meridianMassage);
    StartRoutine(VibrateEnemy(engine::Ref<engine::Transform>(unit->transform())));
  }
  // Called once per swing: three landed hits out of four still count as one.
  if (anyLanded) OnTargetHit();
}

void SylviaBehaviour::OnTargetHit() {
  MaidBehaviour::OnTargetHit();
  if (UnitBehaviour* aimed = target.Get(); aimed && comingOut)
    comingOut->ShowNormalHitEffect(aimed->transform()->position());
}

engine::Routine SylviaBehaviour::VibrateEnemy(engine::Ref<engine::Transform> enemyTransform) {
  float elapsed = 0;
  float step = -SHAKE_STEP;
  while (elapsed < passiveVibrationDuration) {
    engine::Transform* shaken = enemyTransform.Get();
    if (!shaken) co_return;
    engine::Vector3 at = shaken->position();
    // The first frame moves the enemy by +SHAKE_STEP, the next by -SHAKE_STEP, and so on. Each
    // shift starts from the current position, so other movement is kept.
    at.x -= step;
    shaken->SetPosition(at);
    step = -step;
    elapsed += engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
}

engine::Routine SylviaBehaviour::ActiveSkill() { return MaidKit::SkillWithoutClip(*this); }

void SylviaBehaviour::OnAnimationSkill() {
  // The circle is centred on Sylvia herself, so the skill needs no target.
  const engine::Vector3 here = transform()->position();
  std::vector<engine::Ref<UnitBehaviour>> soothed;
  for (UnitBehaviour* unit : Splash::FindSplash(!faction, {here.x, here.y}, ACTIVE_RADIUS))
    soothed.emplace_back(unit);
  for (const engine::Ref<UnitBehaviour>& ref : soothed)
    if (UnitBehaviour* unit = ref.Get()) unit->AddBuff(aromaTherapy);
  MaidBehaviour::OnAnimationSkill();
}

void SylviaBehaviour::OnAnimationUltimate() {
  // The effect appears at the target or remembered position, while the victims are gathered from a
  // circle around Sylvia.
  if (comingOut) comingOut->ShowUltimateHitEffect(MaidKit::TargetOrRemembered(*this));
  const engine::Vector3 here = transform()->position();
  splashedEnemies.clear();
  for (UnitBehaviour* unit : Splash::FindSplash(!faction, {here.x, here.y}, ULTIMATE_RADIUS))
    splashedEnemies.emplace_back(unit);
  const std::vector<engine::Ref<UnitBehaviour>> victims = splashedEnemies;
  for (const engine::Ref<UnitBehaviour>& ref : victims) {
    if (UnitBehaviour* unit = ref.Get())
      StartRoutine(Pull(engine::Ref<engine::Transform>(unit->transform())));
    // The Ref is resolved again after each step because the hit may remove the unit. This hit is
    // never critical, and its result does not decide whether the shock wave follows.
    if (UnitBehaviour* unit = ref.Get()) unit->Attacked(fieldStat.attackPower, 0, this, false);
    if (UnitBehaviour* unit = ref.Get(); unit && negativeIonShockWave)
      unit->CCEvent.Invoke(*negativeIonShockWave);
  }
  MaidBehaviour::OnAnimationUltimate();
}

engine::Routine SylviaBehaviour::Pull(engine::Ref<engine::Transform> pulledTransform) {
  // Fixed when the pull starts, so a target that moves later does not shift the gathering point.
  const engine::Vector3 gathering = MaidKit::TargetOrRemembered(*this);
  float elapsed = 0;
  while (isAlive && elapsed < ultimatePullDuration) {
    engine::Transform* pulled = pulledTransform.Get();
    if (!pulled) co_return;
    // Distance is measured to Sylvia, not to the gathering point, and compared squared, so the
    // limit must be a squared length too. Her death also ends the pull.
    if ((pulled->position() - transform()->position()).sqrMagnitude() <= PULL_STOP_SQR_DISTANCE)
      co_return;
    pulled->SetPosition(engine::Vector3::MoveTowards(pulled->position(), gathering, PULL_STEP));
    elapsed += engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
}

}  // namespace Vestrel
