#pragma once
// Instantiate: deep copies of object trees (templates or live objects).
//
// 1. the tree is copied; the copy's root is named "<name>(Clone)";
// 2. every component is made anew from its registered type and given the source's reflected
//    field values; Refs that point inside the copied tree are retargeted at their counterparts
//    in the copy, others are kept (members that are not reflected start at their defaults);
// 3. the copy is attached under `parent` (or at the top level of the active scene) with its pose;
// 4. if the copy is active, Awake then OnEnable of each component run before Instantiate
//    returns. Start comes in step 4 of the next frame.
// Templates are never changed by copying; changes made to a template show in later copies.

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

// At the top level, keeping the source's local pose.
GameObject* Instantiate(const GameObject& original);
// Under `parent` (null: top level) with the source's local pose relative to it.
GameObject* Instantiate(const GameObject& original, Transform* parent);
// Under `parent` (null: top level) at a world position and rotation.
GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);

// Copies the component's object and returns the copy's counterpart of `component`.
template <typename T, typename... Rest>
T* Instantiate(const T& component, Rest&&... rest) requires std::is_base_of_v<Component, T> {
  const GameObject* source = component.gameObject();
  if (!source) return nullptr;
  GameObject* copy = Instantiate(*source, std::forward<Rest>(rest)...);
  if (!copy) return nullptr;
  // Same index on the same object: the copy has the source's components in order.
  const auto& from = source->components();
  for (size_t i = 0; i < from.size(); ++i)
    if (from[i].get() == &component && i < copy->components().size())
      return static_cast<T*>(copy->components()[i].get());
  return nullptr;
}

}  // namespace engine
