/*
 * Turns a method call stored as data (target object, component type name, method name and constant
 * argument) into a real call, and carries that data to and from JSON. ReadJson checks target, type
 * and method while loading; Invoke looks them up again by name at the time of the call, since the
 * target may be gone or changed by then. Both pick the component through FindComponent, so the
 * check and the call follow the same rule.
 */
#include "engine/scene/EventBinding.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

// Takes the first component in list order whose type is `type` or derives from it, so a binding
// that names a base type also reaches a derived component.
Component* FindComponent(const GameObject& go, const TypeInfo& type) {
  for (const auto& c : go.components())
    if (c->GetType().IsA(type)) return c.get();
  return nullptr;
}

const char* ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "no argument";
    case ArgKind::Bool: return "a boolean";
    case ArgKind::Int: return "a whole number";
    case ArgKind::Float: return "a number";
    case ArgKind::String: return "a text";
  }
  return "?";
}

}  // namespace

Result<void> EventBinding::Invoke() const {
  GameObject* go = target.Get();
  if (!go) return Fail(Str("the target of ", component, ".", method, " is gone"));
  const TypeInfo* type = TypeRegistry::Find(component);
  if (!type) return Fail(Str("unknown component type ", component));
  Component* receiver = FindComponent(*go, *type);
  if (!receiver) return Fail(Str(go->name(), " has no ", component, " to call ", method, " on"));
  // The call goes through the receiver's own type, which may derive from the type the binding
  // names.
  return receiver->GetType().Invoke(static_cast<Object*>(receiver), method, argument);
}

void EventBinding::InvokeAll(const std::vector<EventBinding>& bindings) {
  // A copy: a call may change the list it came from (a button that rebinds itself).
  const std::vector<EventBinding> calls = bindings;
  for (const EventBinding& b : calls)
    if (Result<void> done = b.Invoke(); !done)
      Log::Error(Str("event binding: ", done.errorMessage()));
}

std::string ValueTraits<MethodArg>::ToText(const MethodArg& v) {
  switch (v.kind) {
    case ArgKind::None: return "";
    case ArgKind::Bool: return v.boolValue ? "true" : "false";
    case ArgKind::Int: return Str(v.intValue);
    case ArgKind::Float: return Str(v.floatValue);
    case ArgKind::String: return v.stringValue;
  }
  return "";
}

// The form of the JSON value picks the kind: 2 is read as Int but 2.0 as Float. EventBinding's
// reader then looks for a method with that kind of argument.
bool ValueTraits<MethodArg>::ReadJson(const Json& j, MethodArg& v, JsonReader& r) {
  switch (j.type()) {
    case Json::value_t::null: v = MethodArg::None(); return true;
    case Json::value_t::boolean: v = MethodArg::Bool(j.get<bool>()); return true;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: {
      int32_t n;
      if (!ReadJsonIntegral(j, n, r)) return false;
      v = MethodArg::Int(n);
      return true;
    }
    case Json::value_t::number_float: v = MethodArg::Float(j.get<float>()); return true;
    case Json::value_t::string: v = MethodArg::String(j.get<std::string>()); return true;
    default: return r.FailKind(j, "a boolean, a number or a text");
  }
}

void ValueTraits<MethodArg>::WriteJson(const MethodArg& v, JsonWriter& w) {
  switch (v.kind) {
    case ArgKind::None: w.Null(); return;
    case ArgKind::Bool: w.Bool(v.boolValue); return;
    case ArgKind::Int: w.Int(v.intValue); return;
    case ArgKind::Float: w.Float(v.floatValue); return;
    case ArgKind::String: w.String(v.stringValue); return;
  }
}

std::string ValueTraits<EventBinding>::ToText(const EventBinding& v) {
  return Str(v.component, ".", v.method, "(", ValueTraits<MethodArg>::ToText(v.argument), ")");
}

bool ValueTraits<EventBinding>::ReadJson(const Json& j, EventBinding& v, JsonReader& r) {
  if (!j.is_object())
    return r.FailKind(j, "an object with \"target\", \"component\" and \"method\"");
  // Starting from an empty binding keeps old values of `v` from surviving in members the JSON
  // leaves out.
  v = EventBinding{};
  auto member = [&](const char* name, auto& field) {
    auto it = j.find(name);
    // A missing member is no error yet. The checks below report a missing method, component or
    // target with a message of their own, while the argument may stay at its default.
    if (it == j.end()) return true;
    if (ValueTraits<std::remove_reference_t<decltype(field)>>::ReadJson(*it, field, r)) return true;
    r.AtMember(name);
    return false;
  };
  if (!member("target", v.target) || !member("component", v.component) ||
      !member("method", v.method) || !member("argument", v.argument))
    return false;
  if (v.method.empty()) {
    r.Fail("a binding needs a \"method\"");
    r.AtMember("method");
    return false;
  }
  const TypeInfo* type = TypeRegistry::Find(v.component);
  if (!type || !type->IsA(Component::StaticType())) {
    r.Fail(Str("unknown component type ", v.component.empty() ? "(none given)" : v.component));
    r.AtMember("component");
    return false;
  }
  // The argument's kind is part of the lookup, so the argument has to be read before this check.
  if (!type->FindMethod(v.method, v.argument.kind)) {
    r.Fail(Str(v.component, " has no method ", v.method, " taking ", ArgKindName(v.argument.kind)));
    r.AtMember("method");
    return false;
  }
  // This needs the target and its components to exist while fields are being read. TemplateFile
  // provides that by attaching the components of the whole file before it fills a single field.
  GameObject* go = v.target.Get();
  if (!go) {
    r.Fail("a binding needs a \"target\"");
    r.AtMember("target");
    return false;
  }
  if (!FindComponent(*go, *type)) {
    r.Fail(Str("the target ", go->name(), " has no ", v.component));
    r.AtMember("target");
    return false;
  }
  return true;
}

void ValueTraits<EventBinding>::WriteJson(const EventBinding& v, JsonWriter& w) {
  w.BeginObject();
  w.Key("target");
  ValueTraits<Ref<GameObject>>::WriteJson(v.target, w);
  w.Key("component");
  w.String(v.component);
  w.Key("method");
  w.String(v.method);
  if (v.argument.kind != ArgKind::None) {
    w.Key("argument");
    ValueTraits<MethodArg>::WriteJson(v.argument, w);
  }
  w.EndObject();
}

}  // namespace engine
