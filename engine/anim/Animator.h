#pragma once
// Animator: runs an AnimatorController's state machine on its object. One layer (layer 0).
//
// Frame step 8 (AnimationSystem): the current state's time moves on by the frame delta of the
// update mode (scaled deltaTime, or unscaledDeltaTime so it plays while the time scale is 0)
// times `speed` (0 freezes the state; negative is taken as 0). On the way the state's clip fires
// its events and sets its property tracks, and transitions whose conditions hold are taken:
// those without an exit time before the state moves on, those with one at the exact point of
// the exit time, the rest of the frame's time going to the state entered. Events fire exactly
// once each, however the frame cuts the time (several events in one frame, a loop boundary, a
// huge delta). When an event destroys or deactivates the object, disables the animator or
// changes its state, the rest of that advance is dropped.
//
// At once, outside step 8: Play, Rebind and a controller swap change the state when called (with
// the state hooks' exit and enter calls); triggers, bools, ints and floats only set values, read
// by the transitions in the next step 8.
//
// Activation: enabling the animator on an active object enters the default state; disabling it
// or deactivating the object leaves the state without exit hooks and resets the parameters to
// their defaults. Parameters set while the animator is inactive are kept for when it is enabled.
//
// Play, SetTrigger, ResetTrigger and Rebind are reflected methods, so animation events and widget
// bindings can call them by name.
//
// The controller is an asset shared by animators; each animator keeps its own parameter values,
// state time and copies of the state hooks. If the controller goes away, the animator stops.

#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateHook.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Result.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Behaviour {
  VESTREL_OBJECT(Animator, Behaviour)
 public:
  float speed = 1;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  Animator();
  ~Animator() override;

  AnimatorController* controller() const { return controller_.Get(); }
  // Swaps the controller: the current state is left (exit hooks), the parameters take the new
  // controller's defaults and its default state is entered. Null stops the animator.
  void SetController(AnimatorController* controller);
  // The controller registered at `resourcePath` (AnimatorControllerLibrary). On failure the
  // animator keeps its controller, and the error is logged and returned.
  Result<void> SetController(std::string_view resourcePath);

  // Enters `state` unless it is the state playing, which goes on without restarting.
  void Play(std::string_view state);
  // Back to the default state at time 0 with every parameter at its default.
  void Rebind();

  // Parameters by name. A name the controller lacks, or of another type, logs and does nothing.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  void SetInteger(std::string_view name, int value);
  void SetFloat(std::string_view name, float value);
  bool GetBool(std::string_view name) const;  // a trigger reads as whether it is set
  int GetInteger(std::string_view name) const;
  float GetFloat(std::string_view name) const;

  // The state of layer 0 (the only layer); other layers log and give an empty state.
  AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
  // The playing state's name, "" when none.
  const std::string& currentStateName() const;
  float normalizedTime() const;
  // Seconds since the playing state was entered (its loops included).
  double stateTime() const { return stateTime_; }
  // The playing state's clip, or null.
  const AnimationClip* currentClip() const;
  // A controller is bound and a state plays.
  bool isPlaying() const { return bound_ && state_ >= 0; }

  // The frame delta of the update mode (before `speed`).
  float FrameDelta() const;
  // Moves the state on by `seconds` of the animator's clock (times `speed`). Called by the
  // AnimationSystem in step 8; tests and tools may call it directly.
  void Advance(float seconds);

  void OnEnable() override;
  void OnDisable() override;

 private:
  enum class ChangeKind { Bind, Unbind, Enter, Restart, Reset, Swap };
  struct Change {
    ChangeKind kind;
    std::string state;
    Ref<AnimatorController> controller;
  };
  struct ParamValue {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  enum class TrackKind { Float, Double, Int, Bool, Color, Vector2, Vector3, Active };
  struct BoundTrack {
    const PropertyTrack* track = nullptr;
    Ref<GameObject> object;
    Ref<Component> component;
    const FieldInfo* field = nullptr;
    TrackKind kind = TrackKind::Float;
  };

  void Submit(Change change);
  void ProcessChanges();
  void Apply(const Change& change);
  void BuildRuntime(AnimatorController& controller);
  void DropRuntime();
  void Leave();
  void Enter(int state);
  void RunHooks(int state, bool enter, const AnimatorStateInfo& info);

  bool AdvanceStateTo(double cut, uint64_t bind, uint64_t serial);
  bool Interrupted(uint64_t bind, uint64_t serial) const;
  void FireEvent(const AnimationEvent& event, const AnimationClip& clip, uint64_t bind,
                 uint64_t serial);
  void BindTracks();
  void ApplyTracks(uint64_t bind, uint64_t serial);
  bool ConditionsHold(const AnimatorTransition& transition) const;
  void ConsumeTriggers(const AnimatorTransition& transition);

  ParamValue* FindValue(std::string_view name, AnimatorParameterType type, const char* op);
  const ParamValue* FindValue(std::string_view name, AnimatorParameterType type, const char* op,
                              bool triggerAsBool) const;
  void EnsureValues() const;
  void ResetValues() const;
  void WarnOnce(const std::string& key, const std::string& message) const;
  const AnimatorState* CurrentState() const;
  double StateLength() const;

  Ref<AnimatorController> controller_;

  // Parameter values, for the controller in valuesFor_.
  mutable std::vector<ParamValue> values_;
  mutable Ref<AnimatorController> valuesFor_;

  // Runtime of the bound controller.
  bool bound_ = false;
  Ref<AnimatorController> boundController_;
  int state_ = -1;
  double stateTime_ = 0;
  bool freshState_ = true;    // no time has passed in this state yet
  uint64_t stateSerial_ = 0;  // moves on at every state entry and exit
  uint64_t bindSerial_ = 0;   // moves on at every bind and unbind
  std::vector<std::vector<std::unique_ptr<StateHook>>> hooks_;  // per state
  std::vector<std::unique_ptr<StateHook>> retiredHooks_;        // freed after the change
  std::vector<BoundTrack> tracks_;

  std::deque<Change> changes_;
  bool changing_ = false;
  mutable std::set<std::string> warned_;
};

}  // namespace engine
