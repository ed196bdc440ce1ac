#pragma once
// GameObject: a named node of a scene with a Transform, ordered children and ordered components.
//
// Ownership: a Scene owns its root objects, a parent owns its children, an object owns its
// components. Templates are object trees outside any running scene: they never run hooks, and
// Instantiate copies them into a scene (see Instantiate.h).
//
// Activity: `activeSelf` is the object's own flag; `activeInHierarchy` is true when it and all
// its parents are active and it lives in a running scene. Becoming active runs Awake (first time)
// and OnEnable of its components; becoming inactive runs OnDisable and stops the routines of its
// behaviours.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FastCast.h"
#include "engine/core/Object.h"

namespace engine {

class Scene;
class Transform;

class GameObject : public Object {
  VESTREL_OBJECT(GameObject, Object)
 public:
  GameObject();
  ~GameObject() override;

  // A new empty object at the top level of the active scene.
  static GameObject* Create(std::string name);
  // A new template root: kept outside any running scene, owned by the caller.
  static std::unique_ptr<GameObject> CreateTemplate(std::string name);
  // A new child of this object (in the same scene or template), last among its siblings.
  GameObject* CreateChild(std::string name);

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  GameObject* parent() const { return parent_; }
  bool isTemplate() const { return isTemplate_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  bool pendingDestroy() const { return pendingDestroy_; }

  // Components. AddComponent runs Awake and OnEnable at once when the object is active; adding a
  // Transform subclass (RectTransform) replaces the object's Transform, keeping its pose.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  // Adds a component of a registered type by name; null when the name is unknown or abstract.
  Component* AddComponent(std::string_view typeName);
  Component* AttachComponent(std::unique_ptr<Component> component);

  // The first component that is a T (subclasses match).
  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = ObjectCast<T>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = ObjectCast<T>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first, this object first; inactive objects only with `includeInactive`.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitDepthFirst(includeInactive, [&](const GameObject& go) {
      found = go.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitDepthFirst(includeInactive, [&](const GameObject& go) {
      for (const auto& c : go.components_)
        if (auto* t = ObjectCast<T>(c.get())) out.push_back(t);
      return true;
    });
    return out;
  }
  // This object first, then up the parents.
  template <typename T>
  T* GetComponentInParent() const {
    for (const GameObject* go = this; go; go = go->parent_)
      if (T* t = go->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Children, in order.
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  GameObject* FindChild(std::string_view name) const;

  // An active object by name across the surviving objects and then the active scene, or by a
  // slash path from a root ("Canvas/Panel/OkButton"). Null when none.
  static GameObject* Find(std::string_view nameOrPath);
  // Objects with that tag, active ones only.
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  // Calls `visit` on this object and its descendants, depth first; stops when it returns false.
  template <typename F>
  bool VisitDepthFirst(bool includeInactive, F&& visit) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return true;
    if (!visit(*this)) return false;
    for (const auto& child : children_)
      if (!child->VisitDepthFirst(includeInactive, visit)) return false;
    return true;
  }

 private:
  friend class Transform;
  friend class Scene;
  friend class Lifecycle;
  friend class Engine;
  friend class TreeCopier;

  // Sets parent_ and tells the Transform whether it has a parent (its inline root fast path).
  void LinkParent(GameObject* parent);

  std::vector<std::unique_ptr<Component>> components_;  // [0] is the Transform
  Transform* transform_ = nullptr;                      // components_[0], read on every move
  std::vector<std::unique_ptr<GameObject>> children_;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool isTemplate_ = false;
  bool pendingDestroy_ = false;
  bool destroyHooksRan_ = false;
};

// Looks up `T` on the component's object.
template <typename T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

// The one active component of type T across the surviving objects and the active scene.
template <typename T>
T* FindObjectOfType();
template <typename T>
std::vector<T*> FindObjectsOfType();

// Marks an object for destruction at the destroy flush of this frame (step 10), or after
// `delaySeconds` of scaled time. It stops updating at once; until the flush it still exists.
// Destroying a GameObject destroys its children first. Destroying twice is harmless.
void Destroy(Object* object, float delaySeconds = 0);
// Keeps a root object (the root of `object`) alive across scene loads. Twice is harmless.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine

#include "engine/core/SceneManager.h"

namespace engine {
template <typename T>
T* FindObjectOfType() {
  T* found = nullptr;
  SceneManager::VisitLiveRoots([&](GameObject& root) {
    found = root.GetComponentInChildren<T>();
    return found == nullptr;
  });
  return found;
}
template <typename T>
std::vector<T*> FindObjectsOfType() {
  std::vector<T*> out;
  SceneManager::VisitLiveRoots([&](GameObject& root) {
    for (T* t : root.GetComponentsInChildren<T>()) out.push_back(t);
    return true;
  });
  return out;
}
}  // namespace engine
