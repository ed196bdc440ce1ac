/*
 * Drives figures through a timed list of animator states and spawns the matching effects. Awake
 * prepares the animator and the aim point, then starts the subclass's GoThroughAnimations, which
 * only plays states. The OnAnimation handlers are registered by name and pass the unit's templates
 * to Perform, which creates the copies. NurseDeathActress is no actress itself: it stops the one
 * beside it and plays its own ending.
 */
#include "battle/framework/ShowcaseActors.h"

#include "battle/framework/MissileBehaviour.h"
#include "battle/framework/UnitAnimatorControllers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"

namespace Vestrel {

VESTREL_TYPE(ActressBase) {
  type.Field("character", &ActressBase::character);
  type.Field("skillHitEffect", &ActressBase::skillHitEffect);
  type.Method("OnAnimationAttack", &ActressBase::OnAnimationAttack);
}
VESTREL_TYPE(BossActress) {
  // The handlers are not called directly by the sequence, only registered under these strings, so
  // a renamed method needs its string looked after as well.
  type.Method("OnAnimationSkill1", &BossActress::OnAnimationSkill1);
  type.Method("OnAnimationSkill2", &BossActress::OnAnimationSkill2);
  type.Method("OnAnimationSkill3", &BossActress::OnAnimationSkill3);
  type.Method("OnAnimationSkill4", &BossActress::OnAnimationSkill4);
}
VESTREL_TYPE(MaidActressBehaviour) {
  type.Field("ultimateHitEffect", &MaidActressBehaviour::ultimateHitEffect);
  type.Method("OnAnimationSkill", &MaidActressBehaviour::OnAnimationSkill);
  type.Method("OnAnimationUltimate", &MaidActressBehaviour::OnAnimationUltimate);
}
VESTREL_TYPE(NurseDeathActress) {}

void ActressBase::Awake() {
  animator = gameObject()->GetComponentInChildren<engine::Animator>(true);
  // A scene that gives the figure no controller plays the unit's own.
  if (engine::Animator* a = animator.Get(); a && !a->controller() && character) {
    // A failed lookup is only logged; the rest of the setup still runs and the sequence starts
    // anyway.
    auto controller =
        UnitAnimatorControllers::Find(UnitAnimatorControllers::PathFor(character->unitKey));
    if (controller)
      a->SetController(controller.value().Get());
    else
      engine::Log::Error("actress " + gameObject()->name() + ": " + controller.errorMessage());
  }
  if (engine::LineRenderer* line = GetComponent<engine::LineRenderer>()) line->SetEnabled(false);
  const engine::Vector3 local = transform()->localPosition();
  // Only x is fixed: a figure at local position (-3, 2, 0) aims at (10, 2, 0). It is set before
  // the routine starts because Perform reads it for both projectile and hit effect.
  missileTarget = {TARGET_X, local.y, local.z};
  StartRoutine(GoThroughAnimations());
}

void ActressBase::Start() {
  if (!character || character->species != Vestrel::Common::Species::nurse) return;
  skeleton = gameObject()->GetComponentInChildren<engine::SkeletonAnimation>(true);
  if (engine::SkeletonAnimation* figure = skeleton.Get()) figure->skeleton().scaleX = -1;
}

void ActressBase::Play(const char* state) {
  if (engine::Animator* a = animator.Get()) a->Play(state);
}

void ActressBase::Perform(const TemplateRef& fireEffect, const TemplateRef& missile,
                          const TemplateRef& hitEffect) {
  const Unit* unit = character.Get();
  if (!unit) return;
  const engine::Vector3 position = transform()->position();
  // Each template is optional, and an empty one skips just its own part.
  if (const engine::GameObject* effect = fireEffect.Get())
    engine::Instantiate(*effect, position + unit->fireEffectOffset, engine::Quaternion{}, nullptr);
  if (const engine::GameObject* shell = missile.Get()) {
    engine::GameObject* copy =
        engine::Instantiate(*shell, position + unit->missileOffset, engine::Quaternion{}, nullptr);
    // The flight runs as a routine of the actress, not of the projectile, so stopping the
    // actress's routines stops it too. A copy without a MissileBehaviour stays where it was
    // placed.
    if (MissileBehaviour* flight = copy->GetComponent<MissileBehaviour>())
      StartRoutine(flight->FireRecording(missileTarget));
  }
  // The hit effect appears at the target at once, without waiting for the projectile to arrive.
  if (const engine::GameObject* hit = hitEffect.Get()) {
    engine::GameObject* copy =
        engine::Instantiate(*hit, missileTarget, engine::Quaternion{}, nullptr);
    engine::Destroy(copy, HIT_EFFECT_LIFETIME);
  }
}

void ActressBase::OnAnimationAttack() {
  if (const Unit* unit = character.Get()) Perform(unit->normalFireEffect, unit->normalMissile, {});
}

engine::Routine BossActress::GoThroughAnimations() {
  co_await engine::WaitForSeconds(FIRST_WAIT);
  // Each state gets the same 4 s slot whatever its clip's length, so Die comes at 1 + 5 × 4 = 21
  // s.
  for (const char* state : {"Attack", "Skill", "Skill2", "Skill3", "Skill4"}) {
    Play(state);
    co_await wait;
  }
  Play("Die");
}

void BossActress::OnAnimationSkill1() {
  // The handlers for skills 2 to 4 forward here, so all four skills share one set of templates.
  if (const Unit* unit = character.Get())
    Perform(unit->skillFireEffect, unit->skillMissile, skillHitEffect);
}

engine::Routine MaidActressBehaviour::GoThroughAnimations() {
  co_await engine::WaitForSeconds(FIRST_WAIT);
  Play("Attack");
  co_await wait;
  Play("Skill");
  co_await wait;
  // Reached after 1 + 4 + 4 = 9 s; nothing follows it, so the routine ends here.
  Play("Ultimate");
}

void MaidActressBehaviour::OnAnimationSkill() {
  if (const Unit* unit = character.Get())
    Perform(unit->skillFireEffect, unit->skillMissile, skillHitEffect);
}

void MaidActressBehaviour::OnAnimationUltimate() {
  if (const Unit* unit = character.Get())
    Perform(unit->ultimateFireEffect, unit->ultimateMissile, ultimateHitEffect);
}

void NurseDeathActress::Start() {
  animator = gameObject()->GetComponentInChildren<engine::Animator>(true);
  MaidActressBehaviour* actress = GetComponent<MaidActressBehaviour>();
  // The actress started its sequence in Awake, and its first wait is also 1 s, so without this
  // stop Attack would compete with Die.
  if (actress)
    actress->StopAllRoutines();
  else
    engine::Log::Error("NurseDeathActress on " + gameObject()->name() +
                       " needs a MaidActressBehaviour on the same object");
  // Runs even when the actress is missing; the error above does not cancel the death animation.
  StartRoutine(DeathAnimation());
}

engine::Routine NurseDeathActress::DeathAnimation() {
  co_await engine::WaitForSeconds(1.0f);
  if (engine::Animator* a = animator.Get()) a->Play("Die");
}

}  // namespace Vestrel
