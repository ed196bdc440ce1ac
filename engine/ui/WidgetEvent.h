#pragma once
// WidgetEvent: what a widget raises (a click, a new value). It holds two kinds of receivers:
//   - bindings: calls of a component's method by name with a constant argument, as templates and
//     scene files declare them ("onClick": [ {"target": ..., "component": ..., "method": ...} ]);
//     they are the reflected value of the field, so copies of a template carry them (retargeted
//     into the copy) and JSON reads and writes them;
//   - listeners added by code (engine::Event rules: in order, owner-bound ones skipped once
//     their owner is gone); they belong to this widget only and are never copied.
// Invoke calls the bindings first, then the listeners, with the event's arguments (bindings use
// their own constant argument instead).

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/EventBinding.h"

namespace engine {

template <typename... Args>
class WidgetEvent {
 public:
  WidgetEvent() = default;
  WidgetEvent(const WidgetEvent& other) : bindings_(other.bindings_) {}
  WidgetEvent& operator=(const WidgetEvent& other) {
    bindings_ = other.bindings_;
    return *this;
  }

  // The forms of Event::Add: a function, an owner and a function, an object and a method.
  template <typename... A>
  ListenerId Add(A&&... args) {
    return listeners_.Add(std::forward<A>(args)...);
  }
  template <typename T>
  void Remove(T* target, void (T::*method)(Args...)) {
    listeners_.Remove(target, method);
  }
  void Remove(ListenerId id) { listeners_.Remove(id); }
  void RemoveAllListeners() { listeners_.Clear(); }

  void Invoke(Args... args) {
    if (!bindings_.empty()) EventBinding::InvokeAll(bindings_);
    listeners_.Invoke(args...);
  }

  std::vector<EventBinding>& bindings() { return bindings_; }
  const std::vector<EventBinding>& bindings() const { return bindings_; }
  size_t listenerCount() const { return listeners_.listenerCount(); }

 private:
  std::vector<EventBinding> bindings_;
  Event<Args...> listeners_;
};

template <typename... Args>
struct ValueTraits<WidgetEvent<Args...>> {
  using Bindings = std::vector<EventBinding>;
  static constexpr bool HAS_REFS = true;
  static std::string ToText(const WidgetEvent<Args...>& v) {
    return ValueTraits<Bindings>::ToText(v.bindings());
  }
  static void Remap(WidgetEvent<Args...>& v, const RemapContext& ctx) {
    ValueTraits<Bindings>::Remap(v.bindings(), ctx);
  }
  static bool ReadJson(const Json& j, WidgetEvent<Args...>& v, JsonReader& r) {
    return ValueTraits<Bindings>::ReadJson(j, v.bindings(), r);
  }
  static void WriteJson(const WidgetEvent<Args...>& v, JsonWriter& w) {
    ValueTraits<Bindings>::WriteJson(v.bindings(), w);
  }
};

}  // namespace engine
