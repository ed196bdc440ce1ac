#pragma once
// Sending a pointer event to the components of an object that handle it. A component handles an
// event when it implements the handler interface and, for behaviours, is enabled on an active
// object. Handlers may destroy or create objects: the targets are collected first and checked
// again before each call.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

class ExecuteEvents {
 public:
  template <typename Handler>
  static bool CanHandle(const GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    for (const auto& c : go->components())
      if (Handles<Handler>(c.get())) return true;
    return false;
  }

  // Calls `call(handler)` on every handling component of `go`; true when there was one.
  template <typename Handler, typename Call>
  static bool Execute(GameObject* go, Call&& call) {
    if (!go || !go->activeInHierarchy()) return false;
    std::vector<Ref<Component>> targets;
    for (const auto& c : go->components())
      if (Handles<Handler>(c.get())) targets.emplace_back(c.get());
    bool any = false;
    for (const Ref<Component>& ref : targets) {
      Component* c = ref.Get();
      if (!c || !Handles<Handler>(c)) continue;
      call(*dynamic_cast<Handler*>(c));
      any = true;
    }
    return any;
  }

  // The object itself or its nearest parent that handles the event; null when none does.
  template <typename Handler>
  static GameObject* GetEventHandler(GameObject* go) {
    for (; go; go = go->parent())
      if (CanHandle<Handler>(go)) return go;
    return nullptr;
  }

  // Sends the event to GetEventHandler(go) and returns that object (null when none).
  template <typename Handler, typename Call>
  static GameObject* ExecuteHierarchy(GameObject* go, Call&& call) {
    GameObject* target = GetEventHandler<Handler>(go);
    if (target) Execute<Handler>(target, call);
    return target;
  }

 private:
  template <typename Handler>
  static bool Handles(Component* c) {
    if (!dynamic_cast<Handler*>(c)) return false;
    auto* b = dynamic_cast<Behaviour*>(c);
    return !b || b->isActiveAndEnabled();
  }
};

}  // namespace engine
