#pragma once
// Behaviour: a component with an enabled flag, the per-frame hooks and routines.
//
// Hooks and their frame step (Engine::Tick):
//   Awake, OnEnable    synchronous, when the object becomes active (or the behaviour enabled)
//   Start              step 4 of the first frame after it was enabled, once, by ExecutionOrder
//   FixedUpdate        step 5, once per fixed step (0.02 s of scaled time)
//   Update             step 6, LateUpdate step 9, while enabled on an active object
//   OnDisable          when disabled, deactivated or destroyed (if it was enabled)
//   OnDestroy          at the destroy flush (step 10) or when the scene unloads
//   OnTrigger*2D, OnCollision*2D   contact hooks of the 2D physics (engine/physics), step 5
//
// Routines started with StartRoutine belong to this behaviour: they stop when its object is
// deactivated or destroyed, not when the behaviour is disabled.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider2D;
struct Collision2D;

class Behaviour : public Component {
  VESTREL_OBJECT(Behaviour, Component)
 public:
  Behaviour();
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on an active object in a running scene (OnEnable ran, OnDisable did not).
  bool isActiveAndEnabled() const { return activeAndEnabled_; }

  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}

  // Contact hooks of the 2D physics world (PhysicsWorld2D.h). They run in step 5, after the
  // physics step that found the contact, on every behaviour of the collider's object, enabled or
  // not (so a behaviour can switch itself on in answer to a contact). `other` is the collider on
  // the other side; it lives at least until the call returns.
  virtual void OnTriggerEnter2D(Collider2D* other) {}
  virtual void OnTriggerStay2D(Collider2D* other) {}
  virtual void OnTriggerExit2D(Collider2D* other) {}
  virtual void OnCollisionEnter2D(const Collision2D& collision) {}
  virtual void OnCollisionExit2D(const Collision2D& collision) {}

  // Runs `routine` at once up to its first wait. On an inactive object it does nothing but log.
  RoutineHandle StartRoutine(Routine routine);
  // No-op when the routine is absent or finished. From inside the routine itself it ends at its
  // next suspension.
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  bool started() const { return started_; }

 private:
  friend class Lifecycle;
  friend class RoutineScheduler;
  friend class Engine;
  bool enabled_ = true;
  bool activeAndEnabled_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  int32_t updateIndex_ = -1;             // place in the engine's update list
  std::vector<RoutineState*> routines_;  // running routines owned by this behaviour
};

}  // namespace engine
