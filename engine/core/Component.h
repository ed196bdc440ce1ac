#pragma once
// Component: a part of one GameObject, owned by it. Plain components (Transform, data holders)
// get Awake and OnDestroy; Behaviour (Behaviour.h) adds the enabled flag and the per-frame hooks.

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
  VESTREL_OBJECT(Component, Object)
 public:
  Component();
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;

  // Called once, when the object is first active in a running scene (at once for objects that
  // are active when the component is added or the object is copied or loaded).
  virtual void Awake() {}
  // Called when the component or its object is destroyed, if Awake ran.
  virtual void OnDestroy() {}

  // Shortcuts to the owning object's lookups.
  template <typename T>
  T* GetComponent() const;

  bool awoken() const { return awoken_; }
  // True from Destroy() on: the component no longer updates and is freed at the destroy flush.
  bool pendingDestroy() const { return pendingDestroy_; }
  uint64_t creationOrder() const { return creationOrder_; }

 private:
  friend class GameObject;
  friend class Lifecycle;
  friend class Behaviour;
  GameObject* gameObject_ = nullptr;
  uint64_t creationOrder_ = 0;
  bool isBehaviour_ = false;
  bool awoken_ = false;
  bool pendingDestroy_ = false;
  bool destroyHooksRan_ = false;
};

}  // namespace engine
