#pragma once
// EventBinding: a widget event's call of a method by name, as templates and scene files declare
// it (a button's "onClick" is a std::vector<EventBinding> field):
//
//   { "target": {"path": "../.."}, "component": "AlertBoxBehaviour", "method": "Close" }
//   { "target": {"path": "."}, "component": "ShopScreen", "method": "SelectTab", "argument": 2 }
//
// `target` is an object reference like any Ref field (a path inside the template or scene file,
// remapped when the template is copied); `component` is a registered component type, the first
// component of the target that is one receives the call; `argument` is the optional constant
// (true/false, a whole number, a number with a fraction, or a text) of a method that takes one.
// Reading checks that the target has such a component and that its type has the method for that
// argument, so a typo is an error naming the file, not a silent click.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/Result.h"

namespace engine {

struct EventBinding {
  Ref<GameObject> target;
  std::string component;
  std::string method;
  MethodArg argument;

  // Calls the method on the target's component. Fails (and changes nothing) when the target is
  // gone, lacks the component, or the component's type lacks the method.
  Result<void> Invoke() const;
  // Invokes each binding in order; failures are logged and do not stop the others.
  static void InvokeAll(const std::vector<EventBinding>& bindings);
};

template <>
struct ValueTraits<MethodArg> {
  static constexpr bool HAS_REFS = false;
  static std::string ToText(const MethodArg& v);
  static void Remap(MethodArg&, const RemapContext&) {}
  static bool ReadJson(const Json& j, MethodArg& v, JsonReader& r);
  static void WriteJson(const MethodArg& v, JsonWriter& w);
};

template <>
struct ValueTraits<EventBinding> {
  static constexpr bool HAS_REFS = true;
  static std::string ToText(const EventBinding& v);
  static void Remap(EventBinding& v, const RemapContext& ctx) {
    ValueTraits<Ref<GameObject>>::Remap(v.target, ctx);
  }
  static bool ReadJson(const Json& j, EventBinding& v, JsonReader& r);
  static void WriteJson(const EventBinding& v, JsonWriter& w);
};

}  // namespace engine
