#pragma once
// The lifecycle rules behind GameObject, Component and Behaviour: which hooks run when an object
// becomes active or inactive, when a component is added or enabled, and when objects are
// destroyed. Engine-internal; game code uses the public operations of those classes.

namespace engine {

class Behaviour;
class Component;
class GameObject;
class Object;
class Scene;

class Lifecycle {
 public:
  // Recomputes activeInHierarchy for `go` and its subtree and runs Awake/OnEnable or OnDisable
  // for what changed.
  static void RefreshActivation(GameObject& go);
  static void OnComponentAttached(Component& component);
  static void SetBehaviourEnabled(Behaviour& behaviour, bool enabled);

  // Destroy(): marks the object (and for a GameObject its subtree) and queues it for the flush.
  static void MarkDestroy(Object& object);
  // The flush: destruction hooks, then the memory is freed.
  static void DestroyNow(Object& object);
  // Hooks of a GameObject's subtree, children first: OnDisable, OnDestroy, routines stopped.
  static void RunTeardownHooks(GameObject& go);

  // Moves `go` (with its subtree) into `scene` / template status.
  static void SetSceneRecursive(GameObject& go, Scene* scene, bool isTemplate);

 private:
  static void ActivateComponent(Component& component);
  static void DeactivateComponent(Component& component);
  static void RunComponentTeardown(Component& component);
  static void QueueStart(Behaviour& behaviour);
};

}  // namespace engine
