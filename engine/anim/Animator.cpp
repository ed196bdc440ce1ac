/*
 * Plays an animator controller as a state machine: it holds the current state, its time, the
 * parameter values and the state's bound property tracks. Requests to bind, unbind, swap, reset or
 * enter a state go through Submit into one queue, which Apply works off in order. Advance moves
 * the time forward once per frame, firing clip events, writing tracks and taking transitions,
 * possibly several in one call. Hooks, events and activation can call back into the animator, so
 * bindSerial_ and stateSerial_ change with the runtime and the state, and running loops compare
 * them to know when to stop.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/anim/ClipTimeline.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

VESTREL_TYPE(Animator) {
  type.Field("controller", &Animator::controller_);
  type.Field("speed", &Animator::speed);
  type.Field("updateMode", &Animator::updateMode);
  type.Method("Play", &Animator::Play);
  type.Method("SetTrigger", &Animator::SetTrigger);
  type.Method("ResetTrigger", &Animator::ResetTrigger);
  type.Method("Rebind", &Animator::Rebind);
}

namespace {

// Bounds on work that data or hooks could otherwise make endless: state changes requested by
// hooks in one go (two hooks that play each other's states), and transitions taken in one advance
// (two states whose transitions always hold).
constexpr int MAX_CHANGES_IN_A_ROW = 32;
// With 8, the loop in Advance makes up to nine passes: eight may take a transition, and the ninth
// just plays out the time that remains.
constexpr int MAX_TRANSITIONS_PER_ADVANCE = 8;

const char* TypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "?";
}

}  // namespace

Animator::Animator() = default;

Animator::~Animator() {
  // Also covers animators freed without OnDisable (templates, scene teardown of inactive ones).
  AnimationSystem::Shared().Remove(*this);
}

// ---- controller and activation ------------------------------------------------------------------

void Animator::SetController(AnimatorController* controller) {
  Submit({ChangeKind::Swap, {}, Ref<AnimatorController>(controller)});
}

// When the lookup fails, the error is logged and returned, and the controller in use keeps
// playing.
Result<void> Animator::SetController(std::string_view resourcePath) {
  Result<Ref<AnimatorController>> found = AnimatorControllerLibrary::Find(resourcePath);
  if (!found.ok()) {
    Log::Error(Str("Animator on '", gameObject() ? gameObject()->name() : name(),
                   "': ", found.errorMessage()));
    return found.error();
  }
  SetController(found->Get());
  return Ok();
}

void Animator::OnEnable() {
  AnimationSystem::Shared().Add(*this);
  Submit({ChangeKind::Bind, {}, {}});
}

void Animator::OnDisable() {
  AnimationSystem::Shared().Remove(*this);
  Submit({ChangeKind::Unbind, {}, {}});
}

void Animator::Play(std::string_view state) { Submit({ChangeKind::Enter, std::string(state), {}}); }

void Animator::Rebind() { Submit({ChangeKind::Reset, {}, {}}); }

// ---- state changes ------------------------------------------------------------------------------

void Animator::Submit(Change change) {
  // A request made while another is being applied, such as Play called from a state hook, just
  // waits in the queue, so Play then returns before the state has changed. Outside of a change,
  // the request has been applied when Submit returns.
  changes_.push_back(std::move(change));
  if (!changing_) ProcessChanges();
}

void Animator::ProcessChanges() {
  changing_ = true;
  int applied = 0;
  while (!changes_.empty()) {
    // The count covers one run of the queue: 32 changes are applied, and the 33rd is dropped
    // together with those behind it.
    if (++applied > MAX_CHANGES_IN_A_ROW) {
      Log::Error(Str("Animator on '", gameObject() ? gameObject()->name() : name(),
                     "': state hooks keep changing the state; the remaining changes are dropped"));
      changes_.clear();
      break;
    }
    // Taken off the queue before it is applied, because hooks run by Apply may append further
    // changes.
    Change change = std::move(changes_.front());
    changes_.pop_front();
    Apply(change);
  }
  changing_ = false;
  retiredHooks_.clear();  // no hook is running any more
}

void Animator::Apply(const Change& change) {
  switch (change.kind) {
    case ChangeKind::Bind: {
      // Binding an already bound animator changes nothing, so its state and time are kept. The
      // active check matters because a queued Bind may be reached after the component was disabled
      // again.
      if (bound_ || !isActiveAndEnabled()) return;
      if (AnimatorController* c = controller_.Get()) {
        BuildRuntime(*c);
        Enter(c->defaultState());
      }
      return;
    }
    case ChangeKind::Unbind:
      // Disabling goes without Leave, so exit hooks do not run. Parameters return to their
      // defaults, and the next enable starts from the default state.
      DropRuntime();
      ResetValues();
      return;
    case ChangeKind::Swap: {
      // The order matters: exit hooks run while the old controller and its values are still in
      // place, and ResetValues reads controller_, so it must follow the assignment.
      if (bound_) Leave();
      DropRuntime();
      controller_ = change.controller;
      ResetValues();
      AnimatorController* c = controller_.Get();
      if (c && isActiveAndEnabled()) {
        BuildRuntime(*c);
        Enter(c->defaultState());
      }
      return;
    }
    case ChangeKind::Reset: {
      // Without a runtime there is no state to re-enter, so a reset just restores the parameter
      // defaults.
      if (!bound_) {
        ResetValues();
        return;
      }
      // Exit hooks still see the old parameter values; enter hooks of the default state see the
      // defaults.
      Leave();
      ResetValues();
      if (AnimatorController* c = boundController_.Get()) Enter(c->defaultState());
      return;
    }
    case ChangeKind::Enter:
    case ChangeKind::Restart: {
      AnimatorController* c = boundController_.Get();
      if (!bound_ || !c) {
        WarnOnce("play-unbound",
                 Str("Animator on '", gameObject() ? gameObject()->name() : name(),
                     "' is not playing a controller; Play(\"", change.state, "\") is ignored"));
        return;
      }
      int target = c->FindState(change.state);
      if (target < 0) {
        WarnOnce("state:" + change.state,
                 Str("Animator on '", gameObject()->name(), "': controller '", c->name(),
                     "' has no state \"", change.state, "\""));
        return;
      }
      // Play on the current state has no effect, while Restart, which Advance submits for
      // transitions, leaves the state and enters it again at time 0. That is what makes a
      // transition from a state to itself work.
      if (target == state_ && change.kind == ChangeKind::Enter) return;  // keeps playing
      Leave();
      if (bound_) Enter(target);
      return;
    }
  }
}

void Animator::BuildRuntime(AnimatorController& controller) {
  // A new serial tells loops that saved the old one that their runtime is gone.
  ++bindSerial_;
  boundController_ = Ref<AnimatorController>(&controller);
  // Values set while the animator was not yet bound are kept here if they belong to this
  // controller; a trigger set before enabling can therefore fire in the first advance.
  EnsureValues();
  hooks_.clear();
  // The outer index is the state's index in the controller. A state without hooks keeps an empty
  // list, so RunHooks can index by state directly.
  hooks_.resize(controller.states().size());
  for (size_t s = 0; s < controller.states().size(); ++s) {
    for (const auto& prototype : controller.states()[s].hooks) {
      const TypeInfo& type = prototype->GetType();
      // Each animator gets its own hook objects with fields copied from the controller's
      // prototypes, so what a hook stores in itself is not shared between animators using the same
      // controller.
      std::unique_ptr<Object> made = type.Create();
      auto* hook = dynamic_cast<StateHook*>(made.get());
      if (!hook) {
        WarnOnce("hook:" + type.name(),
                 Str("state hook type ", type.name(), " cannot be made; the hook is left out"));
        continue;
      }
      type.CopyFields(static_cast<Object*>(hook), static_cast<const Object*>(prototype.get()),
                      nullptr);
      // Ownership moves from made to the hook list. Until this point made still owns the object,
      // so the early continue above frees an object of the wrong type.
      made.release();
      hooks_[s].push_back(std::unique_ptr<StateHook>(hook));
    }
  }
  // An index of -1 means no current state; Leave, Advance and CurrentState test for it. The caller
  // follows up with Enter.
  state_ = -1;
  stateTime_ = 0;
  bound_ = true;
}

void Animator::DropRuntime() {
  if (!bound_ && hooks_.empty()) return;
  // Both serials move on, so an advance, event or track loop further up the call stack finds
  // itself interrupted and stops using the cleared tracks.
  ++bindSerial_;
  ++stateSerial_;
  // A hook may be running (it deactivated the object): keep the hooks alive until the change is
  // over.
  for (auto& list : hooks_)
    for (auto& hook : list) retiredHooks_.push_back(std::move(hook));
  hooks_.clear();
  tracks_.clear();
  state_ = -1;
  stateTime_ = 0;
  bound_ = false;
  boundController_.Reset();
}

void Animator::Leave() {
  if (state_ < 0) return;
  // Taken before the hooks run, so they get the name and final time of the state being left.
  // state_ is also still the old one during the exit hooks and is cleared after them.
  AnimatorStateInfo info = GetCurrentStateInfo();
  int left = state_;
  uint64_t bind = bindSerial_;
  RunHooks(left, false, info);
  if (bind != bindSerial_) return;  // a hook unbound the animator
  ++stateSerial_;
  state_ = -1;
  tracks_.clear();
}

void Animator::Enter(int state) {
  AnimatorController* c = boundController_.Get();
  if (!c || state < 0 || static_cast<size_t>(state) >= c->states().size()) return;
  // The state, its time and its tracks are set up before the enter hooks run, so a hook that
  // queries the animator sees the new state at time 0. An index outside the controller's states
  // leaves the animator without a state.
  ++stateSerial_;
  state_ = state;
  stateTime_ = 0;
  // Stays true until the first advance over a window that is not empty, which is how that window
  // learns that the state has just begun.
  freshState_ = true;
  BindTracks();
  RunHooks(state, true, GetCurrentStateInfo());
}

void Animator::RunHooks(int state, bool enter, const AnimatorStateInfo& info) {
  // Saved so that the loop can tell a rebuilt runtime from the one it started in.
  uint64_t bind = bindSerial_;
  if (static_cast<size_t>(state) >= hooks_.size()) return;
  for (size_t i = 0; i < hooks_[static_cast<size_t>(state)].size(); ++i) {
    // A hook that unbinds, deactivates or destroys stops the rest of the hooks.
    if (bind != bindSerial_ || !isActiveAndEnabled() || pendingDestroy()) return;
    StateHook* hook = hooks_[static_cast<size_t>(state)][i].get();
    if (!hook) continue;
    if (enter)
      hook->OnStateEnter(*this, info);
    else
      hook->OnStateExit(*this, info);
  }
}

// ---- the step -----------------------------------------------------------------------------------

float Animator::FrameDelta() const {
  return updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                        : Time::deltaTime();
}

const AnimatorState* Animator::CurrentState() const {
  // Gives null when unbound, between states or when the controller no longer exists, so callers
  // need just this one test. The pointer leads into the controller's own state list.
  AnimatorController* c = boundController_.Get();
  if (!bound_ || !c || state_ < 0 || static_cast<size_t>(state_) >= c->states().size())
    return nullptr;
  return &c->states()[static_cast<size_t>(state_)];
}

double Animator::StateLength() const {
  const AnimatorState* s = CurrentState();
  // A state without a clip counts as one second long, so an exit time of 0.5 falls at 0.5 seconds.
  // Callers divide by this value to get the normalized time.
  return s && s->clip ? s->clip->timingLength() : 1.0;
}

bool Animator::Interrupted(uint64_t bind, uint64_t serial) const {
  // The caller passes the serials it saved before running outside code. A difference in either
  // means the runtime or the state was replaced, even if the same state was entered again.
  if (bind != bindSerial_ || serial != stateSerial_) return true;
  if (!isActiveAndEnabled() || pendingDestroy()) return true;
  GameObject* go = gameObject();
  return !go || go->pendingDestroy() || !go->activeInHierarchy();
}

void Animator::Advance(float seconds) {
  // A hook runs while changing_ is set, so advancing from inside one does nothing; the state would
  // otherwise move in the middle of a change.
  if (changing_ || !bound_ || state_ < 0) return;
  AnimatorController* c = boundController_.Get();
  if (!c) {
    Log::Warning(Str("Animator on '", gameObject() ? gameObject()->name() : name(),
                     "': its controller is gone; it stops"));
    DropRuntime();
    return;
  }
  // A negative or NaN speed counts as 0. The advance still runs with no time to add, so
  // transitions whose conditions hold are taken and tracks are written.
  float rate = std::isnan(speed) || speed < 0 ? 0.0f : speed;
  double remaining = std::isfinite(seconds) && seconds > 0 ? double(seconds) * rate : 0.0;
  uint64_t bind = bindSerial_;

  // Each pass plays up to the next transition and carries the rest over. With a 1 second state at
  // 0.9, an exit time of 1.0 and 0.3 seconds to go, end is 1.2 and cut is 1.0, and the remaining
  // 0.2 is played in the new state from its start.
  for (int taken = 0; taken <= MAX_TRANSITIONS_PER_ADVANCE; ++taken) {
    double start = stateTime_;
    double end = start + remaining;
    double length = StateLength();

    // The earliest transition that can be taken within this advance; ties go to list order.
    const AnimatorTransition* chosen = nullptr;
    double cut = end;
    if (taken < MAX_TRANSITIONS_PER_ADVANCE) {
      for (int index : c->TransitionsFrom(state_)) {
        const AnimatorTransition& t = c->transitions()[static_cast<size_t>(index)];
        // An any-state transition back to the current state needs canTransitionToSelf. A
        // transition that names this state as its source is not held back by that flag.
        if (t.from == AnimatorTransition::ANY_STATE && t.to == state_ && !t.canTransitionToSelf)
          continue;
        // Conditions are judged before the events of this window fire, so a parameter changed by
        // an event counts from the next pass or frame.
        if (!ConditionsHold(t)) continue;
        // Exit time is measured in state lengths: 0.75 of a 2 second clip is 1.5 seconds. State
        // time is not wrapped when a clip loops, so once that point has passed the transition is
        // due as soon as its conditions hold.
        double at = t.hasExitTime ? double(t.exitTime) * length : start;
        // Nothing can come earlier than the start, so the search ends here, even if a later cut
        // was already chosen.
        if (at <= start) {
          chosen = &t;
          cut = start;
          break;
        }
        // The strict comparison keeps the first of two transitions due at the same time. The test
        // for no choice yet lets one due exactly at end through.
        if (at <= end && (!chosen || at < cut)) {
          chosen = &t;
          cut = at;
        }
      }
    }

    uint64_t serial = stateSerial_;
    if (!AdvanceStateTo(cut, bind, serial)) return;
    if (!chosen) return;

    remaining = end - cut;
    // Triggers are cleared before the change is submitted, so a trigger that an exit or enter hook
    // sets is kept for later.
    ConsumeTriggers(*chosen);
    int target = chosen->to;
    Submit({ChangeKind::Restart, c->states()[static_cast<size_t>(target)].name, {}});
    // Hooks may have played another state, swapped the controller or disabled the object. The time
    // left over was meant for target, so it is dropped in those cases.
    if (bind != bindSerial_ || state_ != target || !isActiveAndEnabled() || pendingDestroy())
      return;
  }
}

bool Animator::AdvanceStateTo(double cut, uint64_t bind, uint64_t serial) {
  const AnimatorState* s = CurrentState();
  if (!s) return false;
  TimeWindow window{stateTime_, cut, freshState_};
  // With no time to play, as when paused or when a transition is due at once, no events are
  // visited but the tracks are still written.
  if (window.Empty()) {
    ApplyTracks(bind, serial);
    return !Interrupted(bind, serial);
  }
  if (const AnimationClip* clip = s->clip) {
    const auto& events = clip->events();
    WindowVisit visit = VisitKeysInWindow(
        events.size(), [&](size_t i) { return double(events[i].time); }, clip->timingLength(),
        clip->loop(), window,
        [&](size_t i, double at) {
          stateTime_ = at;  // the event sees the state at its own time
          FireEvent(events[i], *clip, bind, serial);
          // False ends the visit, so the events left in the window do not fire once a handler has
          // changed the state or stopped the animator.
          return !Interrupted(bind, serial);
        });
    if (visit.skippedCycles)
      WarnOnce("cycles:" + clip->name(),
               Str("Animator on '", gameObject()->name(), "': clip '", clip->name(),
                   "' looped more than ", MAX_CYCLES, " times in one frame; the events of the ",
                   "loops skipped did not fire"));
    if (visit.stopped) return false;
  }
  // Moves on from the time of the last event fired to the end of the window. The value keeps
  // growing over loops; ApplyTracks wraps it for sampling.
  stateTime_ = cut;
  freshState_ = false;
  ApplyTracks(bind, serial);
  return !Interrupted(bind, serial);
}

// ---- events -------------------------------------------------------------------------------------

void Animator::FireEvent(const AnimationEvent& event, const AnimationClip& clip, uint64_t bind,
                         uint64_t serial) {
  GameObject* go = gameObject();
  if (!go) return;
  // Receivers as they stand now; handlers may add or remove components.
  std::vector<Ref<Component>> receivers;
  receivers.reserve(go->components().size());
  for (const auto& component : go->components()) receivers.emplace_back(component.get());

  bool received = false;
  for (const Ref<Component>& ref : receivers) {
    Component* component = ref.Get();
    if (!component || component->pendingDestroy()) continue;
    const TypeInfo& type = component->GetType();
    MethodArg arg = event.argument;
    // The match is tried by exact kind first, then more loosely. For an event with int 2, a
    // handler taking an int gets 2 and one without a parameter is called plainly, but one that
    // takes just a string is passed over.
    const MethodInfo* method = type.FindMethod(event.functionName, arg.kind);
    if (!method && arg.kind != ArgKind::None) {
      // A handler without a parameter takes the event and ignores its argument.
      method = type.FindMethod(event.functionName, ArgKind::None);
      if (method) arg = MethodArg::None();
    }
    if (!method && arg.kind == ArgKind::None) {
      // A handler with a parameter gets that kind's zero value.
      method = type.FindMethod(event.functionName);
      if (method) arg.kind = method->arg;
    }
    if (!method) continue;
    // More than one component may handle the event; the search goes on after the first. The
    // missing-receiver warning is for events that no component took.
    received = true;
    method->invoke(static_cast<Object*>(component), arg);
    // Also keeps the event from reaching further components once a handler has changed the state
    // or deactivated the object.
    if (Interrupted(bind, serial)) return;
  }
  if (!received)
    WarnOnce("event:" + event.functionName,
             Str("animation event '", event.functionName, "' of clip '", clip.name(), "' on '",
                 go->name(), "' has no receiver"));
}

// ---- property tracks ----------------------------------------------------------------------------

void Animator::BindTracks() {
  // Names are resolved once per state entry, so ApplyTracks can write without searching. An object
  // or component added later is picked up when a state is next entered.
  tracks_.clear();
  const AnimatorState* s = CurrentState();
  if (!s || !s->clip) return;
  GameObject* go = gameObject();
  for (const PropertyTrack& track : s->clip->tracks()) {
    std::string where = Str("track ", track.component, ".", track.field, " at \"", track.path,
                            "\" of clip '", s->clip->name(), "'");
    // An empty path means the animator's own object.
    Transform* at = track.path.empty() ? transform() : transform()->Find(track.path);
    if (!at) {
      WarnOnce("track:" + where,
               Str("Animator on '", go->name(), "': ", where, " names no object; it is left out"));
      continue;
    }
    BoundTrack bound;
    bound.track = &track;
    bound.object = Ref<GameObject>(at->gameObject());
    // The active flag belongs to the object and not to a component, so this kind needs no
    // component or field.
    if (track.targetsActiveFlag()) {
      bound.kind = TrackKind::Active;
      tracks_.push_back(bound);
      continue;
    }
    const TypeInfo* type = TypeRegistry::Find(track.component);
    Component* target = nullptr;
    if (type)
      for (const auto& component : at->gameObject()->components())
        if (component->GetType().IsA(*type)) {
          target = component.get();
          break;
        }
    const FieldInfo* field = target ? target->GetType().FindField(track.field) : nullptr;
    if (!field) {
      WarnOnce("track:" + where, Str("Animator on '", go->name(), "': ", where,
                                     " names no component field; it is left out"));
      continue;
    }
    // The field's type decides how the sampled numbers are written back. Whole numbers are
    // accepted as int32_t; a field of a type not listed here leaves the track out with a warning.
    if (field->Is<float>())
      bound.kind = TrackKind::Float;
    else if (field->Is<double>())
      bound.kind = TrackKind::Double;
    else if (field->Is<int32_t>())
      bound.kind = TrackKind::Int;
    else if (field->Is<bool>())
      bound.kind = TrackKind::Bool;
    else if (field->Is<Color>())
      bound.kind = TrackKind::Color;
    else if (field->Is<Vector2>())
      bound.kind = TrackKind::Vector2;
    else if (field->Is<Vector3>())
      bound.kind = TrackKind::Vector3;
    else {
      WarnOnce("track:" + where, Str("Animator on '", go->name(), "': ", where,
                                     " is of a kind tracks cannot animate; it is left out"));
      continue;
    }
    bound.component = Ref<Component>(target);
    bound.field = field;
    tracks_.push_back(bound);
  }
}

void Animator::ApplyTracks(uint64_t bind, uint64_t serial) {
  if (tracks_.empty()) return;
  const AnimatorState* s = CurrentState();
  if (!s || !s->clip) return;
  double length = s->clip->timingLength();
  // A looping clip wraps: at 2.5 seconds a 1 second clip is sampled at 0.5, and at exactly 1.0 it
  // is back at 0. Other clips hold their end once the time has passed it.
  double local = s->clip->loop() ? std::fmod(stateTime_, length) : std::min(stateTime_, length);
  // Setting an active flag may run hooks that change this animator; tracks_ only changes along
  // with the serials, which Interrupted checks after each such call.
  for (size_t i = 0; i < tracks_.size(); ++i) {
    const BoundTrack& bound = tracks_[i];
    float v[4];
    // Whole numbers and flags have no values between two keys, so they are sampled in steps and
    // not blended.
    bool stepped = bound.kind == TrackKind::Int || bound.kind == TrackKind::Bool ||
                   bound.kind == TrackKind::Active;
    // When sampling gives no value, the property keeps what it has.
    if (!bound.track->Sample(static_cast<float>(local), stepped, v)) continue;
    if (bound.kind == TrackKind::Active) {
      GameObject* target = bound.object.Get();
      bool active = v[0] != 0;
      // An object already in the wanted state is left alone, so activation is not requested again
      // on every frame.
      if (!target || target->activeSelf() == active) continue;
      target->SetActive(active);
      if (Interrupted(bind, serial)) return;
      continue;
    }
    Component* component = bound.component.Get();
    if (!component) continue;
    void* instance = static_cast<Object*>(component);
    const FieldInfo& f = *bound.field;
    switch (bound.kind) {
      case TrackKind::Float: f.Set<float>(instance, v[0]); break;
      case TrackKind::Double: f.Set<double>(instance, v[0]); break;
      // Rounds to the nearest whole number, with halves going away from zero: 2.5 becomes 3 and
      // -2.5 becomes -3.
      case TrackKind::Int: f.Set<int32_t>(instance, static_cast<int32_t>(std::lround(v[0]))); break;
      case TrackKind::Bool: f.Set<bool>(instance, v[0] != 0); break;
      case TrackKind::Color: f.Set<Color>(instance, Color(v[0], v[1], v[2], v[3])); break;
      case TrackKind::Vector2: f.Set<Vector2>(instance, Vector2(v[0], v[1])); break;
      case TrackKind::Vector3: f.Set<Vector3>(instance, Vector3(v[0], v[1], v[2])); break;
      case TrackKind::Active: break;
    }
  }
}

// ---- parameters ---------------------------------------------------------------------------------

bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
  AnimatorController* c = boundController_.Get();
  if (!c) return false;
  // The conditions must hold together, so the first that fails settles it. A transition without
  // conditions holds, which lets one with just an exit time go when its time comes.
  for (const AnimatorCondition& cond : transition.conditions) {
    if (cond.parameter < 0 || static_cast<size_t>(cond.parameter) >= values_.size()) return false;
    const AnimatorParameter& p = c->parameters()[static_cast<size_t>(cond.parameter)];
    const ParamValue& v = values_[static_cast<size_t>(cond.parameter)];
    // Ints are compared with the threshold as floats, which represent whole numbers exactly up to
    // 16777216.
    float number = p.type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
    bool flag = p.type == AnimatorParameterType::Bool || p.type == AnimatorParameterType::Trigger
                    ? v.b
                    : number != 0;
    bool holds = false;
    switch (cond.mode) {
      case AnimatorConditionMode::If: holds = flag; break;
      case AnimatorConditionMode::IfNot: holds = !flag; break;
      case AnimatorConditionMode::Greater: holds = number > cond.threshold; break;
      case AnimatorConditionMode::Less: holds = number < cond.threshold; break;
      case AnimatorConditionMode::Equals: holds = number == cond.threshold; break;
      case AnimatorConditionMode::NotEqual: holds = number != cond.threshold; break;
    }
    if (!holds) return false;
  }
  return true;
}

void Animator::ConsumeTriggers(const AnimatorTransition& transition) {
  AnimatorController* c = boundController_.Get();
  if (!c) return;
  for (const AnimatorCondition& cond : transition.conditions) {
    size_t i = static_cast<size_t>(cond.parameter);
    // Clears just the triggers named by the transition taken; others stay set. A negative index
    // turns into a huge size_t and fails the range test.
    if (i < values_.size() && c->parameters()[i].type == AnimatorParameterType::Trigger)
      values_[i].b = false;
  }
}

void Animator::EnsureValues() const {
  // Values are made on first use, so parameters can be set before the animator is enabled. They
  // are rebuilt when controller_ no longer matches the controller they were made for.
  if (valuesFor_ == controller_ && !valuesFor_.IsUnset()) return;
  ResetValues();
}

void Animator::ResetValues() const {
  // Recorded even when the controller is null, so the emptied list counts as belonging to it.
  valuesFor_ = controller_;
  values_.clear();
  AnimatorController* c = controller_.Get();
  if (!c) return;
  values_.resize(c->parameters().size());
  for (size_t i = 0; i < values_.size(); ++i) {
    const AnimatorParameter& p = c->parameters()[i];
    values_[i].f = p.defaultFloat;
    values_[i].i = p.defaultInt;
    // Triggers start unset whatever default the controller gives them.
    values_[i].b = p.type == AnimatorParameterType::Bool && p.defaultBool;
  }
}

const Animator::ParamValue* Animator::FindValue(std::string_view name, AnimatorParameterType type,
                                                const char* op, bool triggerAsBool) const {
  // Looks at controller_ and not at the bound one, so parameters also work while the animator is
  // disabled. A missing controller, an unknown name or a wrong type gives null and one warning,
  // and the callers then do nothing or return zero or false.
  AnimatorController* c = controller_.Get();
  std::string owner = gameObject() ? gameObject()->name() : this->name();
  if (!c) {
    WarnOnce(std::string("nocontroller:") + op, Str("Animator on '", owner, "' has no controller; ",
                                                    op, "(\"", name, "\") is ignored"));
    return nullptr;
  }
  EnsureValues();
  int index = c->FindParameter(name);
  if (index < 0) {
    WarnOnce(Str("param:", name), Str("Animator on '", owner, "': controller '", c->name(),
                                      "' has no parameter \"", name, "\""));
    return nullptr;
  }
  const AnimatorParameter& p = c->parameters()[static_cast<size_t>(index)];
  // GetBool passes triggerAsBool, so it can read a trigger as well; reading does not clear it.
  bool fits = p.type == type || (triggerAsBool && p.type == AnimatorParameterType::Trigger);
  if (!fits) {
    WarnOnce(Str("type:", name, ":", op),
             Str("Animator on '", owner, "': parameter \"", name, "\" is a ", TypeName(p.type),
                 ", not a ", TypeName(type), "; ", op, " is ignored"));
    return nullptr;
  }
  return &values_[static_cast<size_t>(index)];
}

Animator::ParamValue* Animator::FindValue(std::string_view name, AnimatorParameterType type,
                                          const char* op) {
  // Casting const away is allowed because this overload is called on an animator that is not
  // const. Setters pass false, so SetBool cannot set a trigger.
  return const_cast<ParamValue*>(std::as_const(*this).FindValue(name, type, op, false));
}

void Animator::SetTrigger(std::string_view name) {
  // The trigger stays set until a transition that names it is taken, ResetTrigger is called or the
  // values are reset; it does not lapse at the end of the frame.
  if (ParamValue* v = FindValue(name, AnimatorParameterType::Trigger, "SetTrigger")) v->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (ParamValue* v = FindValue(name, AnimatorParameterType::Trigger, "ResetTrigger")) v->b = false;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (ParamValue* v = FindValue(name, AnimatorParameterType::Bool, "SetBool")) v->b = value;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (ParamValue* v = FindValue(name, AnimatorParameterType::Int, "SetInteger")) v->i = value;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (ParamValue* v = FindValue(name, AnimatorParameterType::Float, "SetFloat")) v->f = value;
}
bool Animator::GetBool(std::string_view name) const {
  const ParamValue* v = FindValue(name, AnimatorParameterType::Bool, "GetBool", true);
  return v && v->b;
}
int Animator::GetInteger(std::string_view name) const {
  const ParamValue* v = FindValue(name, AnimatorParameterType::Int, "GetInteger", false);
  return v ? v->i : 0;
}
float Animator::GetFloat(std::string_view name) const {
  const ParamValue* v = FindValue(name, AnimatorParameterType::Float, "GetFloat", false);
  return v ? v->f : 0.0f;
}

// ---- queries ------------------------------------------------------------------------------------

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
  if (layer != 0) {
    WarnOnce("layer", Str("Animator has one layer; layer ", layer, " does not exist"));
    return {};
  }
  const AnimatorState* s = CurrentState();
  if (!s) return {};
  AnimatorStateInfo info;
  info.name = s->name;
  info.length = static_cast<float>(StateLength());
  info.loop = s->clip && s->clip->loop();
  // The whole part counts finished loops: 2.5 seconds into a 1 second clip gives 2.5, not 0.5.
  info.normalizedTime = static_cast<float>(stateTime_ / StateLength());
  return info;
}

const std::string& Animator::currentStateName() const {
  // A static empty string gives the returned reference something lasting to refer to when there is
  // no state.
  static const std::string none;
  const AnimatorState* s = CurrentState();
  return s ? s->name : none;
}

float Animator::normalizedTime() const {
  return CurrentState() ? static_cast<float>(stateTime_ / StateLength()) : 0.0f;
}

const AnimationClip* Animator::currentClip() const {
  const AnimatorState* s = CurrentState();
  return s ? s->clip : nullptr;
}

void Animator::WarnOnce(const std::string& key, const std::string& message) const {
  // insert reports whether the key is new, so a fault met on every frame is logged once per
  // animator. The key, not the message, decides what counts as the same warning.
  if (warned_.insert(key).second) Log::Warning(message);
}

}  // namespace engine
