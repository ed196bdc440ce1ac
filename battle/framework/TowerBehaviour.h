#pragma once
// TowerBehaviour: a tower of either side (`faction` on the template): a unit that never moves,
// attacks or casts, takes hits, damage, healing and crowd control as any unit, and decides the
// battle through the roster's tower lists when a side's last tower falls (its Dead event). Its
// set-up takes the stats at the wave's level ("MyUnitBirth"/"EnemyUnitBirth <key>", "SetLevel
// <level>"), detaches it from its parent and waits for the battle's start: then it registers with
// the roster and becomes targetable 3 seconds of game time later (cloaked until then). A tower made
// after the start is never registered and stays cloaked.

#include "battle/framework/UnitBehaviour.h"
#include "engine/core/Routine.h"

namespace Vestrel {

class TowerBehaviour : public UnitBehaviour {
  VESTREL_OBJECT(TowerBehaviour, UnitBehaviour)
 public:
  static constexpr float UNCLOAK_SECONDS = 3.0f;
  engine::WaitForSeconds waitFor3Seconds{UNCLOAK_SECONDS};

  void Awake() override;
  engine::Routine UncloackAfter3Seconds();

 private:
  void OnBattleStart();
};

}  // namespace Vestrel
