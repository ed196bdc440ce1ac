/*
 * Turns JSON text into animator controllers and skeleton data, stopping at the first error and
 * reporting where in the document it happened. One Reader is passed down through the Read
 * functions; a false result travels back up through Each to the public function, which puts the
 * Reader's message into a failed Result. Parameters and states are read before transitions,
 * because transitions look both up by name. Controllers and new skeleton assets are handed out
 * only after a full read, whereas ReadSkeletonDataInto fills an object the caller already has.
 */
#include "engine/anim/AnimationJson.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Reads members with type checks and keeps the first error, with the place it happened
// ("states[2].clip.events[0].time: expected a number").
class Reader {
 public:
  // Fail stores a text that contains at least ": ", so an empty error_ means that nothing has
  // failed.
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  // Later messages are dropped, so the innermost failure, reported first, is the one the user
  // sees. The constant false result lets callers fail and return in one statement.
  bool Fail(const std::string& message) {
    if (error_.empty()) error_ = (path_.empty() ? std::string("document") : path_) + ": " + message;
    return false;
  }
  // The key is on the path only while the message is built. With the path at "states[2]" and the
  // key "name", the text starts "states[2].name: ".
  bool FailAt(std::string_view key, const std::string& message) {
    size_t mark = Push(key);
    Fail(message);
    path_.resize(mark);
    return false;
  }

  // Path scopes: Push returns the mark to go back to.
  size_t Push(std::string_view key) {
    size_t mark = path_.size();
    // The first name gets no dot, so a path reads "states[2].clip" and not ".states[2].clip".
    if (!path_.empty()) path_ += ".";
    path_ += key;
    return mark;
  }
  size_t PushIndex(size_t i) {
    size_t mark = path_.size();
    path_ += "[" + std::to_string(i) + "]";
    return mark;
  }
  // A mark is a length of the path, so going back to an outer mark also drops the levels pushed
  // after it.
  void Pop(size_t mark) { path_.resize(mark); }

  // The pointer refers into the document and is valid only while that lives. A member set to null
  // counts as present, so the typed readers below refuse it instead of keeping the default.
  static const Json* Member(const Json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
  }

  // Optional members: missing keeps `out`; present of another kind fails.
  bool Number(const Json& object, const char* key, float& out) {
    const Json* m = Member(object, key);
    if (!m) return true;
    if (!m->is_number()) return FailAt(key, "expected a number");
    double v = m->get<double>();
    // The range is tested as a double, because converting a value too large for a float is
    // undefined. 1e39 is refused, since the largest float is about 3.4e38.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
      return FailAt(key, "number out of range");
    out = static_cast<float>(v);
    return true;
  }
  bool Integer(const Json& object, const char* key, int& out) {
    const Json* m = Member(object, key);
    if (!m) return true;
    // A number written as 2.0 is held as floating point and is refused here.
    if (!m->is_number_integer()) return FailAt(key, "expected a whole number");
    // Large unsigned values are capped before the conversion so they cannot wrap.
    // 18446744073709551615 becomes INT64_MAX and fails the range test below, where a plain cast
    // would make it -1.
    long long v = m->is_number_unsigned()
                      ? static_cast<long long>(std::min<uint64_t>(m->get<uint64_t>(), INT64_MAX))
                      : m->get<long long>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
      return FailAt(key, "number out of range");
    out = static_cast<int>(v);
    return true;
  }
  bool Bool(const Json& object, const char* key, bool& out) {
    const Json* m = Member(object, key);
    if (!m) return true;
    if (!m->is_boolean()) return FailAt(key, "expected true or false");
    out = m->get<bool>();
    return true;
  }
  bool Text(const Json& object, const char* key, std::string& out) {
    const Json* m = Member(object, key);
    if (!m) return true;
    if (!m->is_string()) return FailAt(key, "expected a text");
    out = m->get_ref<const std::string&>();
    return true;
  }
  // A member that must be present and a non-empty text.
  bool RequiredText(const Json& object, const char* key, std::string& out) {
    // Text accepts a missing member, so presence has to be tested first.
    if (!Member(object, key)) return FailAt(key, "missing");
    if (!Text(object, key, out)) return false;
    if (out.empty()) return FailAt(key, "must not be empty");
    return true;
  }
  // Calls each(item) for every element of an optional array member, with the path set.
  template <typename F>
  bool Each(const Json& object, const char* key, F&& each) {
    const Json* m = Member(object, key);
    if (!m) return true;
    if (!m->is_array()) return FailAt(key, "expected an array");
    size_t outer = Push(key);
    // An empty array succeeds without a call, just as a missing member does.
    for (size_t i = 0; i < m->size(); ++i) {
      size_t mark = PushIndex(i);
      const Json& item = (*m)[i];
      if (!each(item)) {
        // The outer mark takes off both the index and the key. The stored error has its own copy
        // of the path and is not affected.
        Pop(outer);
        return false;
      }
      Pop(mark);
    }
    Pop(outer);
    return true;
  }
  bool ExpectObject(const Json& j) { return j.is_object() || Fail("expected an object"); }

 private:
  std::string path_;
  std::string error_;
};

Result<Json> Parse(std::string_view text, const char* what) {
  // The last argument turns parse exceptions off, so malformed text gives a discarded value to
  // test for.
  Json document = Json::parse(text.begin(), text.end(), nullptr, false);
  if (document.is_discarded()) return Fail(Str(what, ": the text is not valid JSON"));
  // The readers look members up by name from here down, so another kind of top-level value is
  // refused at once.
  if (!document.is_object()) return Fail(Str(what, ": expected an object at the top level"));
  return document;
}

// ---- controller ---------------------------------------------------------------------------------

struct ParameterKind {
  const char* name;
  AnimatorParameterType type;
};
constexpr ParameterKind PARAMETER_KINDS[] = {{"trigger", AnimatorParameterType::Trigger},
                                             {"bool", AnimatorParameterType::Bool},
                                             {"int", AnimatorParameterType::Int},
                                             {"float", AnimatorParameterType::Float}};

// Links a mode's name in the JSON to its enum value and to the parameter types it may test.
// ReadCondition uses the three flags to refuse a mismatch while loading.
struct ConditionKind {
  const char* name;
  AnimatorConditionMode mode;
  bool forFlags;  // bool and trigger parameters
  bool forInts;
  bool forFloats;
};
constexpr ConditionKind CONDITION_KINDS[] = {
    {"if", AnimatorConditionMode::If, true, false, false},
    {"ifNot", AnimatorConditionMode::IfNot, true, false, false},
    {"greater", AnimatorConditionMode::Greater, false, true, true},
    {"less", AnimatorConditionMode::Less, false, true, true},
    {"equals", AnimatorConditionMode::Equals, false, true, false},
    {"notEqual", AnimatorConditionMode::NotEqual, false, true, false}};

// Reads the name and type first, because the type decides how "default" is read.
bool ReadParameter(Reader& r, const Json& j, AnimatorController& c) {
  if (!r.ExpectObject(j)) return false;
  AnimatorParameter p;
  std::string type;
  if (!r.RequiredText(j, "name", p.name) || !r.RequiredText(j, "type", type)) return false;
  const ParameterKind* kind = nullptr;
  for (const ParameterKind& k : PARAMETER_KINDS)
    if (type == k.name) kind = &k;
  if (!kind) return r.FailAt("type", "unknown parameter type \"" + type + "\"");
  p.type = kind->type;
  bool read = true;
  // Each type fills its own default member and checks the JSON kind. A trigger has no default, so
  // one given for it is not looked at.
  switch (p.type) {
    case AnimatorParameterType::Bool: read = r.Bool(j, "default", p.defaultBool); break;
    case AnimatorParameterType::Int: read = r.Integer(j, "default", p.defaultInt); break;
    case AnimatorParameterType::Float: read = r.Number(j, "default", p.defaultFloat); break;
    case AnimatorParameterType::Trigger: break;
  }
  if (!read) return false;
  // Conditions refer to parameters by name, so a second one with the same name would be ambiguous.
  if (c.FindParameter(p.name) >= 0) return r.FailAt("name", "parameter \"" + p.name + "\" twice");
  c.AddParameter(std::move(p));
  return true;
}

bool ReadEvent(Reader& r, const Json& j, AnimationClip& clip) {
  if (!r.ExpectObject(j)) return false;
  float time = 0;
  std::string function;
  // An event without a time happens at 0, but the function name is required.
  if (!r.Number(j, "time", time) || !r.RequiredText(j, "function", function)) return false;
  // Both ends are allowed, so an event may sit exactly at the clip's end. The clip must already
  // have its length, which ReadClip ensures by constructing it before reading events.
  if (time < 0 || time > clip.length())
    return r.FailAt("time", Str("outside the clip (0 to ", clip.length(), " s)"));
  // Counting first makes the order of the branches below irrelevant, as at most one of them can
  // apply. With none given, the argument keeps its default.
  int given = (Reader::Member(j, "string") ? 1 : 0) + (Reader::Member(j, "int") ? 1 : 0) +
              (Reader::Member(j, "float") ? 1 : 0);
  if (given > 1) return r.Fail("an event passes at most one of \"string\", \"int\", \"float\"");
  MethodArg arg;
  if (Reader::Member(j, "string")) {
    std::string text;
    if (!r.Text(j, "string", text)) return false;
    arg = MethodArg::String(std::move(text));
  } else if (Reader::Member(j, "int")) {
    int value = 0;
    if (!r.Integer(j, "int", value)) return false;
    arg = MethodArg::Int(value);
  } else if (Reader::Member(j, "float")) {
    float value = 0;
    if (!r.Number(j, "float", value)) return false;
    arg = MethodArg::Float(value);
  }
  clip.AddEvent(time, std::move(function), std::move(arg));
  return true;
}

// A key's value: a number, a bool, or 2..4 numbers. `shape` is the number of components of the
// track's first key (bool: 0), which every key must match.
bool ReadKey(Reader& r, const Json& j, PropertyTrack& track, int& shape) {
  if (!r.ExpectObject(j)) return false;
  PropertyKey key;
  if (!r.Number(j, "time", key.time)) return false;
  if (key.time < 0) return r.FailAt("time", "must not be negative");
  const Json* value = Reader::Member(j, "value");
  if (!value) return r.FailAt("value", "missing");
  // This key's shape, to be compared with the first key's. If the first value is [1, 0, 0] the
  // track's shape is 3, and a later plain 0.5 has shape 1 and is refused.
  int components = -1;
  if (value->is_boolean()) {
    key.value[0] = value->get<bool>() ? 1.0f : 0.0f;
    components = 0;
  } else if (value->is_number()) {
    // Reading through Number adds its range check and error path.
    if (!r.Number(j, "value", key.value[0])) return false;
    components = 1;
  } else if (value->is_array() && value->size() >= 2 && value->size() <= 4) {
    for (size_t i = 0; i < value->size(); ++i) {
      const Json& v = (*value)[i];
      if (!v.is_number() || !std::isfinite(v.get<double>()))
        return r.FailAt("value", "expected numbers in the array");
      key.value[i] = static_cast<float>(v.get<double>());
    }
    components = static_cast<int>(value->size());
    if (components == 3) key.value[3] = 1;  // a colour without alpha is opaque
  } else {
    return r.FailAt("value", "expected a number, true or false, or an array of 2 to 4 numbers");
  }
  // A shape of -1 means no key has been read yet, so this one sets it for the rest of the track.
  if (shape == -1) shape = components;
  if (shape != components) return r.FailAt("value", "differs in kind from the track's first key");
  track.Key(key);
  return true;
}

bool ReadTrack(Reader& r, const Json& j, AnimationClip& clip) {
  if (!r.ExpectObject(j)) return false;
  std::string path, component, field;
  if (!r.Text(j, "path", path) || !r.RequiredText(j, "component", component) ||
      !r.RequiredText(j, "field", field))
    return false;
  // The track is filled outside the clip, so one that fails partway is never added.
  PropertyTrack track{std::move(path), std::move(component), std::move(field), {}};
  int shape = -1;
  if (!r.Each(j, "keys", [&](const Json& k) { return ReadKey(r, k, track, shape); })) return false;
  // A shape of -1 means the track has no keys, which is allowed here. This check waits until the
  // keys are read, because shape is known only then.
  if (track.targetsActiveFlag() && shape != 0 && shape != -1)
    return r.FailAt("keys", "an active flag takes true or false");
  PropertyTrack& added = clip.AddTrack(track.path, track.component, track.field);
  // The keys were inserted through PropertyTrack::Key and are already in time order, so the whole
  // vector can be moved over.
  added.keys = std::move(track.keys);
  return true;
}

bool ReadClip(Reader& r, const Json& j, const std::string& stateName, AnimatorController& c,
              const AnimationClip*& out) {
  if (!r.ExpectObject(j)) return false;
  // The clip takes the state's name unless it gives one of its own.
  std::string name = stateName;
  float length = 1;
  bool loop = false;
  if (!r.Text(j, "name", name) || !r.Number(j, "length", length) || !r.Bool(j, "loop", loop))
    return false;
  // SetLength would silently turn a negative length into 0; here it is reported instead.
  if (length < 0) return r.FailAt("length", "must not be negative");
  // The clip is owned locally while events and tracks are read, so an error in them destroys it
  // and the controller never receives it.
  auto clip = std::make_unique<AnimationClip>(name, length, loop);
  if (!r.Each(j, "events", [&](const Json& e) { return ReadEvent(r, e, *clip); })) return false;
  if (!r.Each(j, "tracks", [&](const Json& t) { return ReadTrack(r, t, *clip); })) return false;
  // The address is taken before ownership moves. It stays valid afterwards, because moving a
  // unique_ptr does not move the object it points to.
  out = clip.get();
  c.AdoptClip(std::move(clip));
  return true;
}

bool ReadHookField(Reader& r, const FieldInfo& field, const Json& value, StateHook& hook) {
  // The conversion to Object happens before the type is lost, since a void pointer cannot be
  // adjusted to a base class later.
  void* instance = static_cast<Object*>(&hook);
  size_t mark = r.Push(field.name);
  bool done = false;
  // The field's type and the JSON kind must agree. A float or double field also takes a whole
  // number such as 3, while an int field refuses 3.0.
  if (field.Is<bool>() && value.is_boolean()) {
    done = field.Set<bool>(instance, value.get<bool>());
  } else if (field.Is<int32_t>() && value.is_number_integer()) {
    long long v = value.get<long long>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
      return r.Fail("number out of range");
    done = field.Set<int32_t>(instance, static_cast<int32_t>(v));
  } else if (field.Is<float>() && value.is_number()) {
    done = field.Set<float>(instance, static_cast<float>(value.get<double>()));
  } else if (field.Is<double>() && value.is_number()) {
    done = field.Set<double>(instance, value.get<double>());
  } else if (field.Is<std::string>() && value.is_string()) {
    done = field.Set<std::string>(instance, value.get<std::string>());
  }
  // Also reached when Set itself reports failure. The path is not restored on errors, because the
  // message is already stored and reading stops.
  if (!done) return r.Fail("a bool, number or text matching the field's kind was expected");
  r.Pop(mark);
  return true;
}

bool ReadHook(Reader& r, const Json& j, const std::string& state, AnimatorController& c) {
  if (!r.ExpectObject(j)) return false;
  std::string typeName;
  if (!r.RequiredText(j, "type", typeName)) return false;
  const TypeInfo* type = TypeRegistry::Find(typeName);
  // The type must be known, derive from StateHook and be creatable, so a document cannot create
  // objects of other registered types.
  if (!type || !type->IsA(StateHook::StaticType()) || !type->CanCreate())
    return r.FailAt("type", "\"" + typeName + "\" is not a registered state hook");
  std::unique_ptr<Object> made = type->Create();
  // The hook pointer does not own anything; made keeps ownership, so an early return below
  // destroys the hook.
  auto* hook = dynamic_cast<StateHook*>(made.get());
  if (!hook) return r.FailAt("type", "\"" + typeName + "\" is not a registered state hook");
  if (const Json* fields = Reader::Member(j, "fields")) {
    if (!fields->is_object()) return r.FailAt("fields", "expected an object");
    size_t mark = r.Push("fields");
    // The loop follows the JSON members, so fields the document leaves out keep the values they
    // had after Create.
    for (auto it = fields->begin(); it != fields->end(); ++it) {
      const FieldInfo* field = type->FindField(it.key());
      if (!field) continue;  // unknown members are ignored
      if (!ReadHookField(r, *field, it.value(), *hook)) return false;
    }
    r.Pop(mark);
  }
  // Ownership passes from the Object pointer to the StateHook pointer only now, after the last
  // step that can fail.
  made.release();
  c.AddHook(state, std::unique_ptr<StateHook>(hook));
  return true;
}

bool ReadState(Reader& r, const Json& j, AnimatorController& c) {
  if (!r.ExpectObject(j)) return false;
  std::string name;
  if (!r.RequiredText(j, "name", name)) return false;
  // ReadTransition treats this name in "from" as any state, so a real state with the name could
  // not be told apart.
  if (name == AnimatorController::ANY_STATE_NAME)
    return r.FailAt("name", Str("\"", name, "\" is reserved for transitions from any state"));
  // Transitions, hooks and the default state find states by name, so names must be unique.
  if (c.FindState(name) >= 0) return r.FailAt("name", "state \"" + name + "\" twice");
  // A state without a clip is allowed and is added with a null pointer.
  const AnimationClip* clip = nullptr;
  if (const Json* clipJson = Reader::Member(j, "clip")) {
    size_t mark = r.Push("clip");
    if (!ReadClip(r, *clipJson, name, c, clip)) return false;
    r.Pop(mark);
  }
  // The state is added before its hooks are read, because AddHook refers to it by name.
  c.AddState(name, clip);
  return r.Each(j, "hooks", [&](const Json& h) { return ReadHook(r, h, name, c); });
}

bool ReadCondition(Reader& r, const Json& j, AnimatorController& c, AnimatorTransition& t) {
  if (!r.ExpectObject(j)) return false;
  std::string parameter, mode;
  // The threshold is optional and is 0 when left out; it is read for flag modes as well.
  float threshold = 0;
  if (!r.RequiredText(j, "parameter", parameter) || !r.RequiredText(j, "mode", mode) ||
      !r.Number(j, "threshold", threshold))
    return false;
  // Needs the parameters to be in the controller already, which the reading order in
  // ReadAnimatorController provides.
  int index = c.FindParameter(parameter);
  if (index < 0) return r.FailAt("parameter", "no parameter \"" + parameter + "\"");
  const ConditionKind* kind = nullptr;
  for (const ConditionKind& k : CONDITION_KINDS)
    if (mode == k.name) kind = &k;
  if (!kind) return r.FailAt("mode", "unknown condition mode \"" + mode + "\"");
  AnimatorParameterType type = c.parameters()[static_cast<size_t>(index)].type;
  // Picks the table flag for the parameter's type. "greater" on a bool gives forFlags, which is
  // false, so it is refused; on an int it gives forInts, which is true.
  bool fits = (type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger)
                  ? kind->forFlags
              : type == AnimatorParameterType::Int ? kind->forInts
                                                   : kind->forFloats;
  if (!fits)
    return r.FailAt("mode", Str("\"", mode, "\" does not apply to parameter \"", parameter, "\""));
  c.AddCondition(t, parameter, kind->mode, threshold);
  return true;
}

bool ReadTransition(Reader& r, const Json& j, AnimatorController& c) {
  if (!r.ExpectObject(j)) return false;
  std::string from, to;
  if (!r.RequiredText(j, "from", from) || !r.RequiredText(j, "to", to)) return false;
  // All states have been read by now, so a transition may join states in any order of appearance.
  // The any-state name works only as a source; as "to" it finds nothing, since ReadState refuses a
  // state called that.
  if (from != AnimatorController::ANY_STATE_NAME && c.FindState(from) < 0)
    return r.FailAt("from", "no state \"" + from + "\"");
  if (c.FindState(to) < 0) return r.FailAt("to", "no state \"" + to + "\"");
  // The transition is added first and completed through this reference. No other transition is
  // added while the reference is in use.
  AnimatorTransition& t = c.AddTransition(from, to);
  // Number treats a missing member as success, so presence is tested here; without the member,
  // ExitTime must not be called.
  if (Reader::Member(j, "exitTime")) {
    float exitTime = 1;
    if (!r.Number(j, "exitTime", exitTime)) return false;
    if (exitTime < 0) return r.FailAt("exitTime", "must not be negative");
    t.ExitTime(exitTime);
  }
  // Reading straight into the transition keeps its own default when the member is missing.
  if (!r.Bool(j, "canTransitionToSelf", t.canTransitionToSelf)) return false;
  if (!r.Each(j, "conditions", [&](const Json& k) { return ReadCondition(r, k, c, t); }))
    return false;
  // Tested last, once both possible sources have been read. Such a transition would have nothing
  // to decide when it is taken.
  if (t.conditions.empty() && !t.hasExitTime)
    return r.Fail("a transition needs a condition or an exit time");
  return true;
}

// ---- skeleton -----------------------------------------------------------------------------------

bool ReadSkeletonEvent(Reader& r, const Json& j, SkeletonAnimationData& a) {
  if (!r.ExpectObject(j)) return false;
  SkeletonEventData e;
  // Unlike a clip event, a skeleton event may carry an int, a float and a text together.
  if (!r.Number(j, "time", e.time) || !r.RequiredText(j, "name", e.name) ||
      !r.Integer(j, "int", e.intValue) || !r.Number(j, "float", e.floatValue) ||
      !r.Text(j, "string", e.stringValue))
    return false;
  // Both ends are allowed. An animation of duration 0 accepts only events at time 0.
  if (e.time < 0 || e.time > a.duration)
    return r.FailAt("time", Str("outside the animation (0 to ", a.duration, " s)"));
  a.AddEvent(std::move(e));
  return true;
}

bool ReadSkeletonAnimation(Reader& r, const Json& j, SkeletonDataAsset& data) {
  if (!r.ExpectObject(j)) return false;
  std::string name;
  float duration = 0;
  if (!r.RequiredText(j, "name", name) || !r.Number(j, "duration", duration)) return false;
  if (duration < 0) return r.FailAt("duration", "must not be negative");
  // A second animation with the same name could not be told apart by FindAnimation.
  if (data.FindAnimation(name)) return r.FailAt("name", "animation \"" + name + "\" twice");
  // This local copy gives ReadSkeletonEvent the duration to check against, and keeps an animation
  // with a bad event out of the asset.
  SkeletonAnimationData animation{name, duration, {}};
  if (!r.Each(j, "events", [&](const Json& e) { return ReadSkeletonEvent(r, e, animation); }))
    return false;
  SkeletonAnimationData& added = data.AddAnimation(name, duration);
  added.events = std::move(animation.events);
  return true;
}

}  // namespace

Result<std::unique_ptr<AnimatorController>> ReadAnimatorController(std::string_view json,
                                                                   std::string name) {
  Result<Json> parsed = Parse(json, "animator controller");
  if (!parsed.ok()) return parsed.error();
  const Json& j = *parsed;
  Reader r;
  std::string defaultState;
  // The name passed by the caller is kept unless the document has its own. It is settled first
  // because the controller is constructed with it.
  if (!r.Text(j, "name", name) || !r.Text(j, "defaultState", defaultState))
    return Fail("animator controller: " + r.error());
  auto c = std::make_unique<AnimatorController>(name);
  // The && chain stops at the first list that fails, and its order is required: transitions look
  // up the parameters and states read before them.
  bool read = r.Each(j, "parameters", [&](const Json& p) { return ReadParameter(r, p, *c); }) &&
              r.Each(j, "states", [&](const Json& s) { return ReadState(r, s, *c); }) &&
              r.Each(j, "transitions", [&](const Json& t) { return ReadTransition(r, t, *c); });
  // The results of these FailAt calls are not used; the error stays in the Reader and is picked up
  // by the ok() test below.
  if (read && c->states().empty()) r.FailAt("states", "a controller needs at least one state");
  // Without a defaultState member, SetDefaultState is not called and the controller's own choice
  // stands.
  if (read && !defaultState.empty()) {
    if (c->FindState(defaultState) < 0)
      r.FailAt("defaultState", "no state \"" + defaultState + "\"");
    else
      c->SetDefaultState(defaultState);
  }
  if (!r.ok()) return Fail(Str("animator controller '", name, "': ", r.error()));
  return c;
}

Result<void> ReadSkeletonDataInto(std::string_view json, SkeletonDataAsset& data) {
  Result<Json> parsed = Parse(json, "skeleton data");
  if (!parsed.ok()) return parsed.error();
  const Json& j = *parsed;
  Reader r;
  // The document's name is checked to be a text but not applied, so the asset keeps the name it
  // came with.
  std::string ignored, facing;
  if (!r.Text(j, "name", ignored) || !r.Text(j, "facing", facing))
    return Fail("skeleton data: " + r.error());
  // "left" is stored as -1, and "right" or no value as 1. Another text returns before the asset
  // has been changed.
  if (facing == "left")
    data.SetArtFacing(-1);
  else if (facing.empty() || facing == "right")
    data.SetArtFacing(1);
  else
    return Fail(Str("skeleton data '", data.name(), "': facing: expected \"left\" or \"right\""));
  // Skins are added as they are read, so an error in a later entry leaves the earlier ones in the
  // asset.
  bool skins = r.Each(j, "skins", [&](const Json& s) {
    if (!s.is_string() || s.get_ref<const std::string&>().empty())
      return r.Fail("expected a skin name");
    data.AddSkin(s.get<std::string>());
    return true;
  });
  // Skipped after a skin error, which is then the one reported below.
  if (skins)
    r.Each(j, "animations", [&](const Json& a) { return ReadSkeletonAnimation(r, a, data); });
  if (!r.ok()) return Fail(Str("skeleton data '", data.name(), "': ", r.error()));
  return {};
}

Result<std::unique_ptr<SkeletonDataAsset>> ReadSkeletonData(std::string_view json,
                                                            std::string name) {
  // Parsed here only to learn the name, which the asset needs when it is constructed.
  // ReadSkeletonDataInto parses the same text again for the contents.
  Result<Json> parsed = Parse(json, "skeleton data");
  if (!parsed.ok()) return parsed.error();
  Reader r;
  if (!r.Text(*parsed, "name", name)) return Fail("skeleton data: " + r.error());
  auto data = std::make_unique<SkeletonDataAsset>(name);
  // On failure the partly filled asset is destroyed with data, so the caller receives either a
  // complete asset or an error.
  if (Result<void> read = ReadSkeletonDataInto(json, *data); !read) return read.error();
  return data;
}

}  // namespace engine
