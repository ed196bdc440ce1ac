#pragma once
// AOEBehaviour: an area effect on the battlefield (a rain of arrows, a wall of fire, a web, a
// healing sprinkler...): a 2D trigger area that a skill leaves for `duration` seconds of game
// time. It lists the units of one side standing in it (`targetEnemy`: the caster's enemies, else
// the caster's own side, the caster included) and calls the kind's Effect once at the first
// contact of any collider, then every `effectFrequency` seconds of scaled time, list empty or not,
// until its duration ends or its caster dies. Entries come from the physics step's trigger reports
// (none at time scale 0); each entry logs "AOEd <name>" under the unit.
//
// The end (duration, the caster's death, or the scene's end) makes the end effect where the area
// was and logs "Destroyed <name>" under BattleLogger::aoeCode; while the scene is torn down no end
// effect is made. A non-positive `effectFrequency` shows the "AOE" error box and ticks every
// frame; an area without a trigger collider is reported by name and just ends after `duration`.
//
// Virtual operations in this order: Initialize, the exit handler (OnTriggerExit2D, through
// RemoveExited), Effect, the destruction handler (OnDestroy).

#include <optional>
#include <vector>

#include "data/definitions/AssetRefs.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Vestrel {

class UnitBehaviour;

// Raised by the kinds whose debuffs must leave a unit that walks out (or when the area ends).
using AOEoutEvent = engine::Event<UnitBehaviour*>;

class AOEBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(AOEBehaviour, engine::Behaviour)
 public:
  static constexpr float NUDGE = 0.0001f;

  TemplateRef endEffect;
  engine::Ref<UnitBehaviour> caster;
  std::vector<engine::Ref<UnitBehaviour>> affectedUnits;
  float duration = 0;
  float effectFrequency = 0;
  std::optional<engine::WaitForSeconds> waitForEffectFrequency;
  bool targetEnemy = true;
  bool triggered = false;

  // Binds the area to its caster: destroyed with it, destroyed after `duration`, nudged so that
  // the units already standing in it are reported.
  virtual void Initialize(UnitBehaviour* _caster);
  // The unit that left the list, or null.
  virtual UnitBehaviour* RemoveExited(engine::Collider2D* other);
  // One tick over affectedUnits; the base does nothing.
  virtual void Effect() {}
  void OnDestroy() override;

  void OnCasterDead();
  void Awake() override;
  void OnEnable() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override { RemoveExited(other); }

 private:
  engine::Routine RepeatEffect();
  engine::Routine ResetColliderTrigger();
  engine::ListenerId casterDeadListener_ = 0;
  bool casterDead_ = false;
};

}  // namespace Vestrel
