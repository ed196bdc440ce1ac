#pragma once
// CC: crowd control, a stun-like state that overrides a unit's movement and animation speed for a
// time. A unit holds at most one; a newer one ends the older one ("new cc"). The caster invokes the
// target's CCEvent with a template; the unit applies its own copy (Copy, a member-wise copy of the
// same kind) and counts its duration down in scaled time.
//
// The imposed speeds are an override: the unit's own speed (its definition's `speed`) is never
// written, so changes made to it while the crowd control holds (a boss's second phase, a speed
// buff) are kept when it ends.
//
// The kinds (in the skill-effect roster) derive through CCKind<Kind>, set `caster`, `duration`,
// `effect` and, where not 0, `unitSpeed` and `unitAnimatorSpeed` in their constructor, and may
// override Effect (calling the base first) and DisEffect.

#include <memory>

#include "data/definitions/AssetRefs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Vestrel {

class UnitBehaviour;

class CC {
 public:
  CC() = default;
  virtual ~CC() = default;

  engine::Ref<UnitBehaviour> caster;
  float duration = 0;  // seconds of scaled time
  engine::Ref<engine::GameObject> effectInstance;
  TemplateRef effect;
  float unitSpeed = 0;
  float unitAnimatorSpeed = 0;
  engine::Ref<UnitBehaviour> attachedUnit;
  float originalSpeed = 0;

  // Remembers the unit and its speed, gives the imposed speeds, shows `effect` under the unit and
  // logs "CC By <caster's instance id>" under it.
  virtual void Effect(UnitBehaviour* _attachedUnit, float& speed, float& animatorSpeed);
  // The speed the unit had when the crowd control began.
  virtual float DisEffect() { return originalSpeed; }

  // A field-by-field copy of the same kind (sharing caster and effect).
  std::unique_ptr<CC> Copy() const { return MemberwiseClone(); }

 protected:
  virtual std::unique_ptr<CC> MemberwiseClone() const { return std::make_unique<CC>(*this); }
};

// The base of the crowd-control kinds: gives Copy the kind's own type.
template <typename Kind>
class CCKind : public CC {
 protected:
  std::unique_ptr<CC> MemberwiseClone() const override {
    return std::make_unique<Kind>(static_cast<const Kind&>(*this));
  }
};

}  // namespace Vestrel
