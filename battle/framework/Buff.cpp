/*
 * Attaches a buff to its holder and takes it off again. Effect only records the holder and logs;
 * putting the copy on the holder's list is left to the caller, while DisEffect removes it.
 */
#include "battle/framework/Buff.h"

#include <algorithm>

#include "battle/framework/UnitBehaviour.h"

namespace Vestrel {

std::shared_ptr<Buff> Buff::InstantiateBuff() { return std::make_shared<Buff>(caster); }

void Buff::Effect(UnitBehaviour* _attachedUnit) {
  attachedUnit = _attachedUnit;
  if (_attachedUnit) _attachedUnit->Log("Buff On " + buffName);
}

void Buff::DisEffect() {
  // Done before the holder check, so the effect instance goes even when the holder no longer
  // exists.
  if (effectInstance) engine::Destroy(effectInstance.Get());
  UnitBehaviour* holder = attachedUnit.Get();
  if (!holder) return;
  // The holder's list may hold the last reference to this copy.
  std::shared_ptr<Buff> keep = weak_from_this().lock();
  auto& list = holder->buffs;
  auto it = std::find_if(list.begin(), list.end(),
                         [this](const std::shared_ptr<Buff>& b) { return b.get() == this; });
  if (it != list.end()) list.erase(it);
  holder->Log("Buff Off " + buffName);
}

engine::Routine Buff::ExitConditionChecker() { co_await engine::NextFrame{}; }

}  // namespace Vestrel
