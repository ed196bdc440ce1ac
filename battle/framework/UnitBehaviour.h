#pragma once
// UnitBehaviour: the base of every unit on the battlefield (maids, summons, enemies, bosses,
// towers, the referee), a component on the unit's object. Subsystems hold every unit by this base.
//
// So far it carries only the unit's definition: the static-data exporter reads the unit key of an
// enemy template from it, and templates in the bundles name their definition through it. The
// battle framework adds the stats, state, events and rules.

#include "data/definitions/Unit.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Vestrel {

class UnitBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(UnitBehaviour, engine::Behaviour)
 public:
  // The unit definition. On a template it names the bundle's asset, which stays shared and
  // unchanged; a unit in battle works on a copy of its own.
  engine::Ref<Unit> character;
};

}  // namespace Vestrel
