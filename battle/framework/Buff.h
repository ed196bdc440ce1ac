#pragma once
// Buff: the root of every lasting change one battle unit puts on another (buffs and debuffs alike)
// until an exit condition is met. A caster builds one template of a kind; every affected unit gets
// its own copy through UnitBehaviour::AddBuff (InstantiateBuff), so the template is never applied.
//
// Ownership: copies are shared by the holder's `buffs` list and by the routine that checks their
// end; templates by their caster's kind object or the roster's side-wide lists. Frame loop only.
//
// The kinds (in the skill-effect roster) override, in this order: InstantiateBuff (every kind),
// Effect (call the base first, then apply the change and show `effect` under the holder),
// DisEffect (undo once, call the base, empty attachedUnit), ExitConditionChecker (wait for the
// end, then DisEffect) and OnCasterDead (most kinds: DisEffect).

#include <memory>
#include <string>

#include "data/definitions/AssetRefs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Vestrel {

class UnitBehaviour;

class Buff : public std::enable_shared_from_this<Buff> {
 public:
  explicit Buff(engine::Ref<UnitBehaviour> caster = {}) : caster(caster) {}
  virtual ~Buff() = default;

  std::string buffName;  // written into the battle log
  engine::Ref<UnitBehaviour> caster;
  engine::Ref<UnitBehaviour> attachedUnit;  // empty on a template
  TemplateRef effect;                       // may be absent
  engine::Ref<engine::GameObject> effectInstance;

  // A new copy built from the same caster. The base makes a plain Buff.
  virtual std::shared_ptr<Buff> InstantiateBuff();
  // Remembers the holder and logs "Buff On <name>" under it.
  virtual void Effect(UnitBehaviour* _attachedUnit);
  // Destroys the effect instance; while the holder still exists, takes this copy off its list and
  // logs "Buff Off <name>". The base keeps attachedUnit, so a second call logs again.
  virtual void DisEffect();
  // The base waits one frame and ends: the buff stays until the holder dies.
  virtual engine::Routine ExitConditionChecker();
  virtual void OnCasterDead() {}
};

}  // namespace Vestrel
