/*
 * Connects a behaviour to the current engine: enabling goes through Lifecycle, routines go through
 * the engine's scheduler, and destruction withdraws it from both the scheduler and the update
 * list.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"

namespace engine {

Behaviour::Behaviour() { isBehaviour_ = true; }

Behaviour::~Behaviour() {
  Engine* engine = Engine::Current();
  if (!engine) return;
  if (!routines_.empty()) engine->routines().StopAllOf(*this);
  // The index is -1 until RunStarts lists the behaviour. The slot must also hold this object,
  // since a nested engine has its own list.
  if (updateIndex_ >= 0 && static_cast<size_t>(updateIndex_) < engine->updateList_.size() &&
      engine->updateList_[static_cast<size_t>(updateIndex_)] == this) {
    // Nulled rather than erased, so indices hold while a step walks the list; CompactUpdateList
    // closes the gap at the end of Tick.
    engine->updateList_[static_cast<size_t>(updateIndex_)] = nullptr;
    engine->updateListHasHoles_ = true;
  }
}

void Behaviour::SetEnabled(bool enabled) { Lifecycle::SetBehaviourEnabled(*this, enabled); }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  Engine* engine = Engine::Current();
  GameObject* go = gameObject();
  // Only the object's activity counts: a disabled behaviour can still start routines.
  if (!engine || !go || !go->activeInHierarchy()) {
    Log::Warning(Str("StartRoutine: ", go ? go->name() : std::string("(no object)"), " (",
                     GetType().name(), ") is inactive; the routine does not run"));
    return {};
  }
  return engine->routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
  if (Engine* engine = Engine::Current()) engine->routines().Stop(handle);
}

void Behaviour::StopAllRoutines() {
  if (routines_.empty()) return;
  if (Engine* engine = Engine::Current()) engine->routines().StopAllOf(*this);
}

VESTREL_TYPE(Behaviour) {}

}  // namespace engine
