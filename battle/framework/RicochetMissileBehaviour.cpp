/*
 * Flies one projectile through a list of units in turn, damaging each on arrival. FireRico copies
 * and fills the list, resets the once-per-fire flag and starts Fly, which repeats arc, attack,
 * splash and hit effect per hop. The list and the flag live on the missile rather than in the
 * routine, so Fly checks its fire token after each arc before touching them again.
 */
#include "battle/framework/RicochetMissileBehaviour.h"

#include "battle/framework/AttackingUnitBehaviour.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace Vestrel {

VESTREL_TYPE(RicochetMissileBehaviour) {
  type.Field("hitAudioClips", &RicochetMissileBehaviour::hitAudioClips);
}

void RicochetMissileBehaviour::FillTargets(std::vector<engine::Ref<UnitBehaviour>>& list,
                                           int32_t& MAX_BOUNCE_COUNT) {
  const size_t n = list.size();
  // Comparing as signed 64-bit also returns for a zero or negative maximum, so the cast to size_t
  // below only sees positive values. A list already at or over the maximum is left whole, and a
  // single target is not repeated.
  if (n <= 1 || static_cast<int64_t>(n) >= MAX_BOUNCE_COUNT) return;
  // With A, B, C and a maximum of 7, k runs from 3 to 6 and copies entries 0, 1, 2, 0, giving A,
  // B, C, A, B, C, A.
  for (size_t k = n; k < static_cast<size_t>(MAX_BOUNCE_COUNT); ++k)
    list.push_back(list[(k - n) % n]);
}

engine::Routine RicochetMissileBehaviour::FireRico(AttackingUnitBehaviour* shooter,
                                                   const std::vector<UnitBehaviour*>& _targets,
                                                   int32_t MAX_BOUNCE_COUNT,
                                                   BattleNumber attackPower,
                                                   BattleNumber magicAttackPower) {
  targets.assign(_targets.begin(), _targets.end());
  FillTargets(targets, MAX_BOUNCE_COUNT);
  mpUpdated = false;
  return Fly(this, shooter, attackPower, magicAttackPower, BeginFire());
}

void RicochetMissileBehaviour::PlayRandomHitClip() {
  engine::AudioSource* source = hitAudioSource.Get();
  if (!source || hitAudioClips.empty()) return;
  const AudioClipRef& clip = hitAudioClips[static_cast<size_t>(
      engine::Random::Range(0, static_cast<int>(hitAudioClips.size())))];
  if (clip) source->PlayOneShot(clip);
}

engine::Routine RicochetMissileBehaviour::Fly(engine::Ref<RicochetMissileBehaviour> self,
                                              engine::Ref<AttackingUnitBehaviour> shooter,
                                              BattleNumber attackPower,
                                              BattleNumber magicAttackPower, uint64_t token) {
  if (!self || !shooter) co_return;
  self->faction = shooter->faction;
  size_t i = 0;
  while (self && i < self->targets.size()) {
    UnitBehaviour* hop = self->targets[i].Get();
    if (!hop || !hop->isAlive) {
      // The index stays put because the next entry slides into this place. If B is dead in A, B,
      // A, B, the hops become A, A.
      self->targets.erase(self->targets.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    self->BeginArc(self->ToParentSpace(hop->transform()->position()) +
                   engine::Vector3{0, AIM_LIFT, 0});
    float t = 0;
    while (self && self->StepArc(t, true)) co_await engine::NextFrame{};
    // Tested before targets[i] is read, since a newer fire may have replaced the list with a
    // shorter one. Leaving here does not hide the object, which that newer fire may be using.
    if (!self || !shooter || !self->FireLive(token)) co_return;
    engine::Ref<UnitBehaviour> at = self->targets[i];
    if (UnitBehaviour* unit = at.Get()) {
      // The unit may have died during the arc, so it is tested again. Attacked stands before the
      // mpUpdated test on purpose: the other way round, hops after the first landed hit would deal
      // no damage.
      if (unit->isAlive &&
          unit->Attacked(attackPower, magicAttackPower, shooter.Get(), shooter->IsCritical()) &&
          !self->mpUpdated) {
        shooter->OnTargetHit();
        self->mpUpdated = true;
      }
      const float radius = shooter->character ? shooter->character->splashRadius : 0.0f;
      if (radius > 0)
        for (UnitBehaviour* other :
             self->SplashAround(shooter->faction, unit->transform()->position(), radius))
          other->Attacked(attackPower, magicAttackPower, shooter.Get(), shooter->IsCritical());
    }
    if (engine::GameObject* effect = self->hitEffect.Get()) {
      // Switching off and on again restarts an effect still active from the previous hop.
      effect->SetActive(false);
      effect->transform()->SetPosition(self->transform()->position());
      effect->SetActive(true);
      self->PlayRandomHitClip();
    }
    ++i;
  }
  if (!self) co_return;
  self->PlayRandomHitClip();
  if (self->IsShown()) self->gameObject()->SetActive(false);
}

}  // namespace Vestrel
