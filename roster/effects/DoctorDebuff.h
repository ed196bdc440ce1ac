#pragma once
// DoctorDebuff: the doctor enemy's defense cut. The first copy on a holder takes
// trunc(0.3 × defense) for DURATION seconds of scaled time, shows "Debuff" and ends at its
// caster's death. A later doctor's copy on the same holder changes nothing itself: it hands the
// copy in force its own caster (the death binding moves to the newer doctor), restarts its 4 s and
// ends at once ("Buff On" and "Buff Off" in the same moment). A holder thus carries one cut.

#include <memory>

#include "battle/framework/Buff.h"
#include "data/BattleNumber.h"
#include "engine/core/Event.h"

namespace Vestrel {

class DoctorDebuff : public Buff {
 public:
  static constexpr float DURATION = 4.0f;
  static constexpr float CUT = 0.3f;

  explicit DoctorDebuff(engine::Ref<UnitBehaviour> caster);
  ~DoctorDebuff() override;

  std::shared_ptr<Buff> InstantiateBuff() override;
  void Effect(UnitBehaviour* unit) override;
  // Once only: the base end, then (while the holder exists) the defense given back.
  void DisEffect() override;
  engine::Routine ExitConditionChecker() override;
  void OnCasterDead() override { DisEffect(); }
  // The first other buff of the holder with this name, when it is a doctor debuff.
  DoctorDebuff* DoctorDebuffAlreadyAttached();

  float duration = 0;
  BattleNumber decrement = 0;

 private:
  void ListenToCaster(UnitBehaviour* doctor);
  void StopListening();

  bool applied_ = false;
  bool ended_ = false;
  engine::Ref<UnitBehaviour> listened_;
  engine::ListenerId listener_ = 0;
};

}  // namespace Vestrel
