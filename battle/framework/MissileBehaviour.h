#pragma once
// MissileBehaviour: the projectile on every missile object a unit fires (normal shots, skill and
// ultimate shells), and the base of the projectile kinds. A projectile flies from its unit to an
// aim on a cubic Bezier arc in a fixed time (1 / speed seconds of scaled time), then shows its
// hit effect, plays its hit sound, hides itself and deals its damage: to the target, to every
// enemy in a splash circle, or both.
//
// Projectiles live in their unit's pools (ComingOut) as hidden children of the unit. A shot takes
// the next one and runs the routine a fire operation returns as a routine of the firing unit: the
// flight stops when the shooter stops its routines (at its death). The arc is computed in the
// parent's space (the unit's), so it moves with the unit. The control points live in the
// projectile; the elapsed time, the target, the powers and the fire's token live in the flight,
// so a projectile handed out again mid-flight carries both fires, each dealing its own damage.
//
// Stopping: Destroyed (an interception, the self-destructor), OnShooterDead (the shooter's death
// during a point flight) and OnGameFinished (the win or the loss) end the projectile's own
// routines, show the hit effect and hide it, and cancel every fire it carries: a flight checks
// its own fire before any damage, crowd control, buff or area, so a stopped projectile never hurts.
// Handing a projectile out again cancels nothing.
//
// Virtual operations in this order: the creation handler (Awake), Fire at a unit, Fire at a unit
// with a splash radius, NoMPFire, AfterHit; Fire at a point (both forms) follows them.

#include <cstdint>
#include <vector>

#include "data/BattleNumber.h"
#include "data/definitions/AssetRefs.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Vestrel {

class AttackingUnitBehaviour;
class UnitBehaviour;

class MissileBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(MissileBehaviour, engine::Behaviour)
 public:
  static constexpr float ARRIVAL_SQR_DISTANCE = 0.5f;
  static constexpr float AIM_LIFT = 2.0f;  // the aim sits 2 above the target's feet

  float height1 = 5;  // lift of the first inner control point above the start
  float height2 = 5;  // lift of the second above the aim
  float speed = 1;    // 1 / flight time; 0 or less is taken as 1
  // On a template the hit-effect template; on a live projectile its own clone (a sibling).
  engine::Ref<engine::GameObject> hitEffect;
  AudioClipRef hitAudioClip;
  engine::Vector3 p0, p1, p2, targetPosition, newPosition;
  std::vector<engine::Ref<UnitBehaviour>> splashedEnemies;
  bool faction = false;  // the last shooter's side
  engine::Ref<engine::AudioSource> hitAudioSource;
  static engine::Ref<engine::AudioMixer> audioMixer;

  void Awake() override;
  // At a unit: the arc to where it stands now, the direct hit, then the splash of the shooter's
  // definition (or the given radius) around the target.
  virtual engine::Routine Fire(AttackingUnitBehaviour* shooter, UnitBehaviour* target,
                               BattleNumber attackPower, BattleNumber magicAttackPower);
  virtual engine::Routine Fire(AttackingUnitBehaviour* shooter, UnitBehaviour* target,
                               BattleNumber attackPower, BattleNumber magicAttackPower,
                               float splashRadius);
  // As Fire at a unit without the shooter's hit notification (no MP for maids).
  virtual engine::Routine NoMPFire(AttackingUnitBehaviour* shooter, UnitBehaviour* target,
                                   BattleNumber attackPower, BattleNumber magicAttackPower);
  // Shows the hit effect where the projectile is, plays the hit sound and hides the projectile.
  virtual engine::Routine AfterHit();
  // At a point: the splash around it on arrival, no direct hit.
  virtual engine::Routine Fire(AttackingUnitBehaviour* shooter, engine::Vector3 target,
                               BattleNumber attackPower, BattleNumber magicAttackPower);
  virtual engine::Routine Fire(AttackingUnitBehaviour* shooter, engine::Vector3 target,
                               BattleNumber attackPower, BattleNumber magicAttackPower,
                               float splashRadius);
  // The showcase flight toward a point in the projectile's own space; no damage.
  engine::Routine FireRecording(engine::Vector3 target);

  void Destroyed();
  void OnShooterDead() { Destroyed(); }
  void OnGameFinished() { Destroyed(); }

  // Whether the projectile is shown in the scene.
  bool IsShown() const;

 protected:
  // A new fire: its token, valid until the projectile is stopped.
  uint64_t BeginFire() { return ++fireSerial_; }
  bool FireLive(uint64_t token) const { return token > stoppedUpTo_; }
  // The world point `world` in the parent's space.
  engine::Vector3 ToParentSpace(engine::Vector3 world) const;
  // Sets up the arc from the local position to `aim` (parent space, already lifted).
  void BeginArc(engine::Vector3 aim);
  // One step of the arc in the parent's space. False when arrived: within the squared distance,
  // or past the flight time (unmoved then) when `timeLimit`, else the parameter is held at 1.
  bool StepArc(float& t, bool timeLimit);
  // One step of the spinning world-space arc of the carrying kinds (same arrival rule).
  bool StepWorldArc(float& t);
  void BeginWorldArc(engine::Vector3 worldAim);
  // Every unit of the side opposite `shooterFaction` around `center`.
  std::vector<UnitBehaviour*> SplashAround(bool shooterFaction, engine::Vector3 center,
                                           float radius);
  void HideHitEffect();
  void StartAfterHitIfShown();

  static engine::Routine FlyAtUnit(engine::Ref<MissileBehaviour> self,
                                   engine::Ref<AttackingUnitBehaviour> shooter,
                                   engine::Ref<UnitBehaviour> target, BattleNumber attackPower,
                                   BattleNumber magicAttackPower, float splashRadius,
                                   bool notifyShooter, uint64_t token);
  static engine::Routine FlyAtPoint(engine::Ref<MissileBehaviour> self,
                                    engine::Ref<AttackingUnitBehaviour> shooter,
                                    engine::Vector3 point, BattleNumber attackPower,
                                    BattleNumber magicAttackPower, float splashRadius,
                                    uint64_t token);

 private:
  static float SplashRadiusOf(const AttackingUnitBehaviour* shooter);
  uint64_t fireSerial_ = 0;
  uint64_t stoppedUpTo_ = 0;
};

}  // namespace Vestrel
