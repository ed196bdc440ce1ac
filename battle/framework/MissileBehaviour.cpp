/*
 * Flies projectiles along an arc and applies their damage on arrival. The public fire operations
 * only pick a splash radius, take a token and hand over to one of two static coroutines, one aimed
 * at a unit and one at a point. Both follow the same path: set up the control points, step once
 * per frame, check the token, then deal hits and start the hit effect. The curve and the splash
 * list live in the object and are shared by overlapping flights, while elapsed time and token
 * belong to each flight. Stopping a projectile raises a token threshold that flights compare
 * against after their last step.
 */
#include "battle/framework/MissileBehaviour.h"

#include <algorithm>
#include <cmath>

#include "battle/flow/StageManager.h"
#include "battle/framework/AttackingUnitBehaviour.h"
#include "battle/framework/Splash.h"
#include "client/util/BezierCurve.h"
#include "data/catalogue/LoadedData.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Vestrel {

VESTREL_TYPE(MissileBehaviour) {
  type.Field("height1", &MissileBehaviour::height1);
  type.Field("height2", &MissileBehaviour::height2);
  type.Field("speed", &MissileBehaviour::speed);
  type.Field("hitEffect", &MissileBehaviour::hitEffect);
  type.Field("hitAudioClip", &MissileBehaviour::hitAudioClip);
}

engine::Ref<engine::AudioMixer> MissileBehaviour::audioMixer;

VESTREL_ENGINE_STATE(MissileBehaviour::audioMixer);

namespace {

// The unsigned angle in degrees between two points seen as 2D vectors from the origin.
float UnsignedAngle(engine::Vector3 a, engine::Vector3 b) {
  // Only x and y count. The clamp below matters because rounding can push the quotient just past
  // 1, where acos returns NaN. Example: (1,0) and (0,1) give cosine 0, so acos is 1.5708 and the
  // result is 90 degrees.
  const float lengths = std::sqrt((a.x * a.x + a.y * a.y) * (b.x * b.x + b.y * b.y));
  if (lengths < 1e-15f) return 0;
  const float cosine = std::clamp((a.x * b.x + a.y * b.y) / lengths, -1.0f, 1.0f);
  return std::acos(cosine) * 57.29578f;
}

void RouteToSoundEffects(engine::AudioSource& source) {
  // With no mixer or no matching group the source keeps the output it already had; with several
  // matches the first is taken.
  engine::AudioMixer* mixer = MissileBehaviour::audioMixer.Get();
  if (!mixer) return;
  std::vector<engine::AudioMixerGroup*> groups = mixer->FindMatchingGroups("Sound Effects");
  if (!groups.empty()) source.outputAudioMixerGroup = groups.front();
}

}  // namespace

void MissileBehaviour::Awake() {
  // The mixer is static, so the first projectile to wake fills it for all and later ones find it
  // set.
  if (!audioMixer) audioMixer = LoadedData::audioMixer;
  if (engine::GameObject* original = hitEffect.Get()) {
    // The clone goes under the projectile's parent rather than under the projectile, so it stays
    // visible when AfterHit deactivates the projectile.
    engine::GameObject* clone = engine::Instantiate(*original, transform()->parent());
    engine::AudioSource* source = clone->GetComponent<engine::AudioSource>();
    if (!source) {
      engine::Log::Error(gameObject()->name() + "오디오 소스 없음");
      source = clone->AddComponent<engine::AudioSource>();
    }
    RouteToSoundEffects(*source);
    hitAudioSource = source;
    clone->SetActive(false);
    // From here on hitEffect means the clone; showing, moving or hiding it leaves the template
    // untouched.
    hitEffect = clone;
  }
  // StepArc multiplies elapsed time by speed, so at zero the curve parameter would stay at 0 and
  // the flight would never reach its aim.
  if (speed <= 0) speed = 1;
  StageManager::Win.Add(this, &MissileBehaviour::OnGameFinished);
  StageManager::Lose.Add(this, &MissileBehaviour::OnGameFinished);
}

bool MissileBehaviour::IsShown() const { return gameObject() && gameObject()->activeInHierarchy(); }

engine::Vector3 MissileBehaviour::ToParentSpace(engine::Vector3 world) const {
  engine::Transform* parent = transform()->parent();
  return parent ? parent->InverseTransformPoint(world) : world;
}

void MissileBehaviour::HideHitEffect() {
  if (engine::GameObject* effect = hitEffect.Get()) effect->SetActive(false);
}

void MissileBehaviour::StartAfterHitIfShown() {
  // When two fires share one projectile, the first to arrive hides it; the second then finds it
  // hidden and starts no second effect.
  if (IsShown()) StartRoutine(AfterHit());
}

float MissileBehaviour::SplashRadiusOf(const AttackingUnitBehaviour* shooter) {
  // A missing shooter or definition gives 0, which the flights treat as no splash.
  return shooter && shooter->character ? shooter->character->splashRadius : 0.0f;
}

void MissileBehaviour::BeginArc(engine::Vector3 aim) {
  // The start is read from where the projectile stands now, so it must be placed before the flight
  // begins. Example with both heights 5: start (0,0) and aim (10,2) give inner points (0,5) and
  // (10,7), and the curve passes (5, 4.75) at its middle.
  p0 = transform()->localPosition();
  targetPosition = aim;
  p1 = p0 + engine::Vector3{0, height1, 0};
  p2 = targetPosition + engine::Vector3{0, height2, 0};
  splashedEnemies.clear();
  // A reused projectile may still have the effect of its previous hit on show.
  HideHitEffect();
}

bool MissileBehaviour::StepArc(float& t, bool timeLimit) {
  const engine::Vector3 local = transform()->localPosition();
  // Distance is tested before moving, so a projectile already within about 0.71 units of the aim
  // arrives without a step.
  if ((local - targetPosition).sqrMagnitude() <= ARRIVAL_SQR_DISTANCE) return false;
  t += engine::Time::deltaTime();
  // Example: at speed 2, 0.25 s gives u = 0.5 and the curve ends after 0.5 s.
  float u = t * speed;
  if (u > 1) {
    if (timeLimit) return false;
    // Held at the end of the curve, which is the aim: arrival by distance at the next step.
    u = 1;
  }
  newPosition = BezierCurve::GetPointOnBezierCurve(p0, p1, p2, targetPosition, u);
  // The rotation is set afresh each step, from the angle between the old and new local positions
  // as seen from the parent's origin; it does not build up as in StepWorldArc.
  transform()->SetRotation(
      engine::Quaternion::AngleAxis(UnsignedAngle(local, newPosition), engine::Vector3{0, 0, 1}));
  transform()->SetLocalPosition(newPosition);
  return true;
}

void MissileBehaviour::BeginWorldArc(engine::Vector3 worldAim) {
  // Works in world space, so unlike BeginArc the curve stays put when the parent moves. The splash
  // list is left as it was.
  p0 = transform()->position();
  targetPosition = worldAim;
  p1 = p0 + engine::Vector3{0, height1, 0};
  p2 = targetPosition + engine::Vector3{0, height2, 0};
  HideHitEffect();
}

bool MissileBehaviour::StepWorldArc(float& t) {
  const engine::Vector3 position = transform()->position();
  if ((position - targetPosition).sqrMagnitude() <= ARRIVAL_SQR_DISTANCE) return false;
  t += engine::Time::deltaTime();
  if (t * speed > 1) return false;
  newPosition = BezierCurve::GetPointOnBezierCurve(p0, p1, p2, targetPosition, t * speed);
  // The turn adds up from step to step: the projectile spins.
  transform()->SetRotation(transform()->rotation() *
                           engine::Quaternion::AngleAxis(UnsignedAngle(position, newPosition),
                                                         engine::Vector3{0, 0, 1}));
  transform()->SetPosition(newPosition);
  return true;
}

std::vector<UnitBehaviour*> MissileBehaviour::SplashAround(bool shooterFaction,
                                                           engine::Vector3 center, float radius) {
  std::vector<UnitBehaviour*> found =
      Splash::FindSplash(!shooterFaction, {center.x, center.y}, radius);
  // The member keeps references to the latest splash only, while callers loop over the returned
  // copy, so a new BeginArc clearing the member cannot disturb their loop.
  splashedEnemies.assign(found.begin(), found.end());
  return found;
}

engine::Routine MissileBehaviour::Fire(AttackingUnitBehaviour* shooter, UnitBehaviour* target,
                                       BattleNumber attackPower, BattleNumber magicAttackPower) {
  // BeginFire runs as an argument, so the token is taken at the call and not when the coroutine
  // body first runs; a stop in between already cancels this fire.
  return FlyAtUnit(this, shooter, target, attackPower, magicAttackPower, SplashRadiusOf(shooter),
                   true, BeginFire());
}

engine::Routine MissileBehaviour::Fire(AttackingUnitBehaviour* shooter, UnitBehaviour* target,
                                       BattleNumber attackPower, BattleNumber magicAttackPower,
                                       float splashRadius) {
  return FlyAtUnit(this, shooter, target, attackPower, magicAttackPower, splashRadius, true,
                   BeginFire());
}

engine::Routine MissileBehaviour::NoMPFire(AttackingUnitBehaviour* shooter, UnitBehaviour* target,
                                           BattleNumber attackPower,
                                           BattleNumber magicAttackPower) {
  // The false flag does two things: it skips OnTargetHit, and it makes StepArc hold the end of the
  // curve instead of ending on time.
  return FlyAtUnit(this, shooter, target, attackPower, magicAttackPower, SplashRadiusOf(shooter),
                   false, BeginFire());
}

engine::Routine MissileBehaviour::Fire(AttackingUnitBehaviour* shooter, engine::Vector3 target,
                                       BattleNumber attackPower, BattleNumber magicAttackPower) {
  return FlyAtPoint(this, shooter, target, attackPower, magicAttackPower, SplashRadiusOf(shooter),
                    BeginFire());
}

engine::Routine MissileBehaviour::Fire(AttackingUnitBehaviour* shooter, engine::Vector3 target,
                                       BattleNumber attackPower, BattleNumber magicAttackPower,
                                       float splashRadius) {
  return FlyAtPoint(this, shooter, target, attackPower, magicAttackPower, splashRadius,
                    BeginFire());
}

// Static, with references as parameters, because the coroutine can outlive the projectile, the
// shooter or the target; each is tested again after a wait before it is used. The aim is fixed at
// launch, so the arc does not follow a moving target.
engine::Routine MissileBehaviour::FlyAtUnit(engine::Ref<MissileBehaviour> self,
                                            engine::Ref<AttackingUnitBehaviour> shooter,
                                            engine::Ref<UnitBehaviour> target,
                                            BattleNumber attackPower, BattleNumber magicAttackPower,
                                            float splashRadius, bool notifyShooter,
                                            uint64_t token) {
  if (!self || !shooter) co_return;
  self->faction = shooter->faction;
  // A gone target counts as dead: the arc goes to where the projectile stands.
  engine::Vector3 aimWorld =
      target ? target->transform()->position() : self->transform()->position();
  // The lift is added after the conversion, in parent units; aimWorld itself stays unlifted and
  // serves as the splash centre.
  self->BeginArc(self->ToParentSpace(aimWorld) + engine::Vector3{0, AIM_LIFT, 0});
  float t = 0;
  // The stop clamps nothing here: NoMPFire holds the curve's end instead of a time limit.
  while (self && self->StepArc(t, notifyShooter)) co_await engine::NextFrame{};
  // The loop also ends when the projectile is gone, so all three conditions are checked before
  // anything is dealt.
  if (!self || !shooter || !self->FireLive(token)) co_return;
  self->StartAfterHitIfShown();
  if (UnitBehaviour* unit = target.Get()) {
    // The splash is centred on where the target stands at arrival. If the target is gone, the
    // position taken at launch is kept.
    aimWorld = unit->transform()->position();
    // OnTargetHit needs three things in turn: a living target, a true result from Attacked, and a
    // fire that notifies.
    if (unit->isAlive &&
        unit->Attacked(attackPower, magicAttackPower, shooter.Get(), shooter->IsCritical()) &&
        notifyShooter)
      shooter->OnTargetHit();
  }
  if (splashRadius > 0 && self) {
    // The direct target is not filtered out, so if the search returns it, it takes the splash as
    // well as the direct hit. IsCritical is asked anew for each unit.
    for (UnitBehaviour* unit : self->SplashAround(shooter->faction, aimWorld, splashRadius))
      unit->Attacked(attackPower, magicAttackPower, shooter.Get(), shooter->IsCritical());
  }
}

engine::Routine MissileBehaviour::FlyAtPoint(engine::Ref<MissileBehaviour> self,
                                             engine::Ref<AttackingUnitBehaviour> shooter,
                                             engine::Vector3 point, BattleNumber attackPower,
                                             BattleNumber magicAttackPower, float splashRadius,
                                             uint64_t token) {
  if (!self || !shooter) co_return;
  self->faction = shooter->faction;
  // Lets the shooter's death stop the projectile and cancel its token, which the check after the
  // flight then sees.
  shooter->Dead.Add(self.Get(), &MissileBehaviour::OnShooterDead);
  self->BeginArc(self->ToParentSpace(point) + engine::Vector3{0, AIM_LIFT, 0});
  float t = 0;
  while (self && self->StepArc(t, true)) co_await engine::NextFrame{};
  if (!self || !shooter || !self->FireLive(token)) co_return;
  if (splashRadius > 0) {
    // The centre is the world point as given, without the lift. Damage comes before the hit effect
    // here, the reverse of FlyAtUnit.
    for (UnitBehaviour* unit : self->SplashAround(shooter->faction, point, splashRadius))
      unit->Attacked(attackPower, magicAttackPower, shooter.Get(), shooter->IsCritical());
  }
  self->StartAfterHitIfShown();
  co_await engine::NextFrame{};
}

engine::Routine MissileBehaviour::FireRecording(engine::Vector3 target) {
  // The showcase copy has no unit: the point is taken into the projectile's own space.
  return [](engine::Ref<MissileBehaviour> self, engine::Vector3 point) -> engine::Routine {
    // The lambda captures nothing: its arguments are copied into the coroutine frame, whereas
    // captures would vanish with the temporary lambda once this function returns.
    if (!self) co_return;
    const engine::Vector3 aim =
        self->transform()->InverseTransformPoint(point) + engine::Vector3{0, AIM_LIFT, 0};
    self->p0 = self->transform()->localPosition();
    self->targetPosition = aim;
    self->p1 = self->p0 + engine::Vector3{0, self->height1, 0};
    self->p2 = aim + engine::Vector3{0, self->height2, 0};
    self->HideHitEffect();
    auto text = [](engine::Vector3 v) { return engine::Str("(", v.x, ", ", v.y, ", ", v.z, ")"); };
    engine::Log::Debug(text(self->p0) + " " + text(self->p1) + " " + text(self->p2) + " " +
                       text(aim));
    float t = 0;
    // A tighter arrival radius than StepArc's, about 0.32 units. No token is taken, since no
    // damage follows.
    while (self && (self->transform()->localPosition() - aim).sqrMagnitude() > 0.1f) {
      t += engine::Time::deltaTime();
      // Held at the curve's end (the aim), so the flight always ends.
      const float u = std::min(t * self->speed, 1.0f);
      const engine::Vector3 local = self->transform()->localPosition();
      self->newPosition = BezierCurve::GetPointOnBezierCurve(self->p0, self->p1, self->p2, aim, u);
      engine::Log::Debug(text(self->newPosition));
      self->transform()->SetRotation(engine::Quaternion::AngleAxis(
          UnsignedAngle(local, self->newPosition), engine::Vector3{0, 0, 1}));
      self->transform()->SetLocalPosition(self->newPosition);
      co_await engine::NextFrame{};
    }
    if (!self) co_return;
    self->StartAfterHitIfShown();
    co_await engine::NextFrame{};
  }(this, target);
}

engine::Routine MissileBehaviour::AfterHit() {
  if (engine::GameObject* effect = hitEffect.Get()) {
    effect->transform()->SetPosition(transform()->position());
    effect->SetActive(true);
    // The sound plays from the clone's source, so deactivating the projectile below does not
    // deactivate the source. The effect stays up until something hides it, as the next launch
    // does.
    if (engine::AudioSource* source = hitAudioSource.Get())
      if (hitAudioClip) source->PlayOneShot(hitAudioClip);
  }
  gameObject()->SetActive(false);
  co_return;
}

void MissileBehaviour::Destroyed() {
  // Must come before AfterHit is started, or it would stop that routine too. Flights run by the
  // shooter are not ended by this call; the threshold below cancels them.
  StopAllRoutines();
  // Every fire this projectile carries ends here, wherever its flight runs.
  stoppedUpTo_ = fireSerial_;
  StartAfterHitIfShown();
}

}  // namespace Vestrel
