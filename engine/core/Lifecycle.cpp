/*
 * Turns changes of active state, enabled state and ownership into calls of Awake, OnEnable,
 * OnDisable and OnDestroy. The flag that guards a hook is changed before the hook runs, so a hook
 * that re-enters this code sees the new state and is not run twice. Start is not called here; a
 * behaviour that becomes enabled before it has started goes onto the engine's start queue.
 * Destruction has two steps: MarkDestroy flags and queues, and DestroyNow runs the teardown hooks
 * and frees the memory.
 */
#include "engine/core/Lifecycle.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

void Lifecycle::RefreshActivation(GameObject& go) {
  // A root object takes the scene's running state in place of a parent's. With neither parent nor
  // scene the object is inactive, whatever activeSelf_ says.
  bool parentActive =
      go.parent_ ? go.parent_->activeInHierarchy_ : (go.scene_ != nullptr && go.scene_->running());
  bool active = parentActive && go.activeSelf_ && !go.isTemplate_ && !go.destroyHooksRan_;
  // The children depend on this value, so an unchanged object ends the walk and its subtree is not
  // visited. Callers must therefore start at the object whose own inputs changed.
  if (active == go.activeInHierarchy_) return;
  go.activeInHierarchy_ = active;
  // Hooks may add components or children, or switch this object off again: walk by index and
  // stop as soon as the object's state is no longer the one being applied.
  for (size_t i = 0; i < go.components_.size(); ++i) {
    Component& c = *go.components_[i];
    if (active)
      ActivateComponent(c);
    else
      DeactivateComponent(c);
    if (go.activeInHierarchy_ != active) return;
  }
  // Components come before children, so a parent's hooks run ahead of its children's both when
  // switching on and when switching off.
  for (size_t i = 0; i < go.children_.size(); ++i) {
    RefreshActivation(*go.children_[i]);
    if (go.activeInHierarchy_ != active) return;
  }
}

void Lifecycle::ActivateComponent(Component& c) {
  if (c.pendingDestroy_ || c.destroyHooksRan_) return;
  // Awake runs at most once per component, and also for a disabled behaviour, because enabled_ is
  // only looked at further down.
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
    // Awake may have switched the object off. OnEnable must then wait; awoken_ stays set, so the
    // next activation goes straight to OnEnable.
    if (!c.gameObject_->activeInHierarchy_) return;
  }
  if (!c.isBehaviour_) return;
  auto& b = static_cast<Behaviour&>(c);
  if (b.enabled_ && !b.activeAndEnabled_) {
    b.activeAndEnabled_ = true;
    b.OnEnable();
    if (!b.started_) QueueStart(b);
  }
}

void Lifecycle::DeactivateComponent(Component& c) {
  if (!c.isBehaviour_) return;
  auto& b = static_cast<Behaviour&>(c);
  if (b.activeAndEnabled_) {
    b.activeAndEnabled_ = false;
    b.OnDisable();
  }
  // Runs even when the behaviour was already disabled, because disabling alone, in
  // SetBehaviourEnabled, leaves routines running. Only deactivating the object or tearing down
  // stops them.
  b.StopAllRoutines();
}

void Lifecycle::QueueStart(Behaviour& b) {
  Engine* engine = Engine::Current();
  // startQueued_ prevents duplicate entries. Without a current engine it stays false, so a later
  // enable can still queue the behaviour.
  if (!engine || b.startQueued_) return;
  b.startQueued_ = true;
  engine->startQueue_.push_back(Ref<Behaviour>(&b));
}

void Lifecycle::OnComponentAttached(Component& c) {
  GameObject& go = *c.gameObject_;
  if (go.isTemplate_) c.UseAssetInstanceId();
  // On an inactive object the hooks wait until RefreshActivation switches it on.
  if (go.activeInHierarchy_) ActivateComponent(c);
}

void Lifecycle::SetBehaviourEnabled(Behaviour& b, bool enabled) {
  if (b.enabled_ == enabled) return;
  b.enabled_ = enabled;
  GameObject* go = b.gameObject_;
  // While the object is inactive only the flag is recorded; ActivateComponent reads it when the
  // object becomes active.
  if (!go || !go->activeInHierarchy_ || b.pendingDestroy_ || b.destroyHooksRan_) return;
  if (enabled) {
    // Reached, for example, when the hook of an earlier component enables a later one during the
    // activation walk. Awake must come first, so the full path is taken; when the walk arrives at
    // this component it finds nothing left to do.
    if (!b.awoken_) {
      ActivateComponent(b);
      return;
    }
    b.activeAndEnabled_ = true;
    b.OnEnable();
    if (!b.started_) QueueStart(b);
  } else if (b.activeAndEnabled_) {
    b.activeAndEnabled_ = false;
    b.OnDisable();
  }
}

void Lifecycle::MarkDestroy(Object& object) {
  Engine* engine = Engine::Current();
  if (auto* go = dynamic_cast<GameObject*>(&object)) {
    // A repeated call has no effect. The same holds for a child of an object already marked, since
    // it is freed together with that ancestor.
    if (go->pendingDestroy_ || go->destroyHooksRan_) return;
    if (go->isTemplate_ || !go->scene_) {
      Log::Warning(Str("Destroy: ", go->name(), " is a template; templates live with their owner"));
      return;
    }
    // Stops updating at once: every object and component of the subtree is marked.
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
      GameObject* node = stack.back();
      stack.pop_back();
      node->pendingDestroy_ = true;
      // From here on ActivateComponent and SetBehaviourEnabled run no hooks for these components.
      // OnDisable and OnDestroy still follow at teardown.
      for (auto& c : node->components_) c->pendingDestroy_ = true;
      for (auto& child : node->children_) stack.push_back(child.get());
    }
    // Only the top object is queued; DestroyNow reaches the descendants through it.
    if (engine) engine->destroyQueue_.push_back(Ref<Object>(go));
    return;
  }
  if (auto* c = dynamic_cast<Component*>(&object)) {
    if (c->pendingDestroy_ || c->destroyHooksRan_) return;
    if (dynamic_cast<Transform*>(c)) {
      Log::Error(Str("Destroy: the Transform of ", c->gameObject_->name(),
                     " cannot be destroyed; destroy the object instead"));
      return;
    }
    c->pendingDestroy_ = true;
    if (engine) engine->destroyQueue_.push_back(Ref<Object>(c));
    return;
  }
  Log::Warning(Str("Destroy: ", object.name(), " is an asset; assets live with their bundle"));
}

// Serves both a single destroyed component and the second pass of RunTeardownHooks. In that pass
// activeAndEnabled_ is normally false already, so OnDisable is not repeated.
void Lifecycle::RunComponentTeardown(Component& c) {
  if (c.destroyHooksRan_) return;
  c.destroyHooksRan_ = true;
  if (c.isBehaviour_) {
    auto& b = static_cast<Behaviour&>(c);
    if (b.activeAndEnabled_) {
      b.activeAndEnabled_ = false;
      b.OnDisable();
    }
  }
  // A component that was never awoken gets no OnDestroy, which keeps the two hooks paired.
  if (c.awoken_) c.OnDestroy();
  if (c.isBehaviour_) static_cast<Behaviour&>(c).StopAllRoutines();
}

void Lifecycle::RunTeardownHooks(GameObject& go) {
  if (go.destroyHooksRan_) return;
  // Set before any hook runs: it stops re-entry and makes RefreshActivation compute inactive, so a
  // hook cannot switch the object back on.
  go.destroyHooksRan_ = true;
  go.pendingDestroy_ = true;
  // Walks by index because hooks may add children or components, which would invalidate iterators.
  for (size_t i = 0; i < go.children_.size(); ++i) RunTeardownHooks(*go.children_[i]);
  // OnDisable of every enabled behaviour, then OnDestroy of every awoken component.
  for (size_t i = 0; i < go.components_.size(); ++i) {
    Component& c = *go.components_[i];
    c.pendingDestroy_ = true;
    if (c.isBehaviour_) {
      auto& b = static_cast<Behaviour&>(c);
      if (b.activeAndEnabled_) {
        b.activeAndEnabled_ = false;
        b.OnDisable();
      }
    }
  }
  // A separate pass, so that no OnDestroy on this object runs while a later sibling component
  // still waits for its OnDisable.
  for (size_t i = 0; i < go.components_.size(); ++i) RunComponentTeardown(*go.components_[i]);
  go.activeInHierarchy_ = false;
}

void Lifecycle::DestroyNow(Object& object) {
  if (auto* go = dynamic_cast<GameObject*>(&object)) {
    RunTeardownHooks(*go);
    // Unlink from the parent or the scene; that frees the subtree.
    std::vector<std::unique_ptr<GameObject>>* owner =
        go->parent_ ? &go->parent_->children_ : (go->scene_ ? &go->scene_->roots_ : nullptr);
    // An object with no parent or scene has no owning list here; its hooks have run, but it is not
    // freed.
    if (!owner) return;
    auto it = std::find_if(owner->begin(), owner->end(),
                           [go](const std::unique_ptr<GameObject>& p) { return p.get() == go; });
    if (it == owner->end()) return;
    // Ownership is taken out and the list entry erased before the object is freed, so destructors
    // never run in the middle of a change to the list.
    std::unique_ptr<GameObject> doomed = std::move(*it);
    owner->erase(it);
    doomed.reset();
    return;
  }
  if (auto* c = dynamic_cast<Component*>(&object)) {
    RunComponentTeardown(*c);
    GameObject* go = c->gameObject_;
    auto& list = go->components_;
    auto it = std::find_if(list.begin(), list.end(),
                           [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    if (it == list.end()) return;
    // Freed at the end of this block, after the list is consistent again.
    std::unique_ptr<Component> doomed = std::move(*it);
    list.erase(it);
  }
}

// Runs no hooks and leaves activeInHierarchy_ alone; RefreshActivation must follow for the active
// state to match the new scene.
void Lifecycle::SetSceneRecursive(GameObject& go, Scene* scene, bool isTemplate) {
  go.scene_ = scene;
  // Only the step from ordinary object to template switches the ids; going the other way does not
  // switch them back.
  if (isTemplate && !go.isTemplate_) {
    go.UseAssetInstanceId();
    for (auto& c : go.components_) c->UseAssetInstanceId();
  }
  go.isTemplate_ = isTemplate;
  for (auto& child : go.children_) SetSceneRecursive(*child, scene, isTemplate);
}

}  // namespace engine
