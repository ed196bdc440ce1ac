#pragma once
// The crowd-control kinds: each fixes its duration (seconds of scaled game time), imposes speed 0
// and animator speed 0, and shows its effect template on the victim. Durations with a level are
// read once from the casting maid when the kind is made (a + b × L in 32-bit floats).
//
// | kind                 | duration              | effect              | ends early          |
// |----------------------|-----------------------|---------------------|---------------------|
// | Faint                | 2                     | "Faint"             |                     |
// | FlashbangCC          | given by its builder  | "FlashbangCCeffect" |                     |
// | Freezing             | 2 + 0.2 × ultimate L  | "Freezing"          |                     |
// | HardCocoon           | 3 + 0.5 × ultimate L  | "HardCocoon"        |                     |
// | MeridianMassage      | 0.5 + 0.1 × passive L | "Faint"             |                     |
// | NegativeIonShockWave | 1 + 0.2 × ultimate L  | "Faint"             |                     |
// | TimeToSleep          | 3 + 0.5 × ultimate L  | "Sleep"             | first landed hit    |
// | N3Faint              | 3                     | "Faint"             |                     |
// | N5Faint              | 2                     | "HardCocoon"        |                     |
//
// TimeToSleep listens to its victim's Hit (raised only by a landed attack, not by a dodge or by
// true damage) and ends the victim's crowd control with the reason "hit"; its DisEffect drops
// the listener at any end, so it never ends a later crowd control of the same unit.

#include "battle/framework/CC.h"
#include "engine/core/Event.h"

namespace Vestrel {

class Faint : public CCKind<Faint> {
 public:
  explicit Faint(UnitBehaviour* caster);
};

class FlashbangCC : public CCKind<FlashbangCC> {
 public:
  FlashbangCC(UnitBehaviour* caster, float duration);
};

class Freezing : public CCKind<Freezing> {
 public:
  explicit Freezing(UnitBehaviour* caster);
};

class HardCocoon : public CCKind<HardCocoon> {
 public:
  explicit HardCocoon(UnitBehaviour* caster);
  void Effect(UnitBehaviour* unit, float& speed, float& animatorSpeed) override;
};

class MeridianMassage : public CCKind<MeridianMassage> {
 public:
  explicit MeridianMassage(UnitBehaviour* caster);
};

class NegativeIonShockWave : public CCKind<NegativeIonShockWave> {
 public:
  explicit NegativeIonShockWave(UnitBehaviour* caster);
};

class TimeToSleep : public CCKind<TimeToSleep> {
 public:
  explicit TimeToSleep(UnitBehaviour* caster);
  TimeToSleep(const TimeToSleep& other);
  ~TimeToSleep() override;
  void Effect(UnitBehaviour* unit, float& speed, float& animatorSpeed) override;
  float DisEffect() override;
  void OnAttachedUnitHit();

 private:
  void StopListening();
  engine::ListenerId hitListener_ = 0;
};

class N3Faint : public CCKind<N3Faint> {
 public:
  explicit N3Faint(UnitBehaviour* caster);
};

class N5Faint : public CCKind<N5Faint> {
 public:
  explicit N5Faint(UnitBehaviour* caster);
};

}  // namespace Vestrel
