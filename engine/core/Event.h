#pragma once
// Event<Args...>: a list of listeners called synchronously in the order they were added.
//
// - The same listener may be added several times; each addition is called.
// - Listeners bound to an Object (a scene object or asset) are skipped once that object is gone
//   and pruned from the list, so long-lived events do not grow with dead listeners.
// - A listener may also be a method of a plain object (not an Object): it is called until removed.
// - Invoke works on the list as it stood when it began: listeners added during an invoke are not
//   called by it, listeners removed during it still are. Listeners may raise other events.
// - Removing an absent listener and invoking with no listeners are harmless.

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

using ListenerId = uint64_t;

namespace detail {
// Identity of a member-function listener: its object's address and the method pointer's bytes.
struct MethodKey {
  const void* owner = nullptr;
  unsigned char bytes[16] = {};
  bool operator==(const MethodKey& o) const {
    return owner == o.owner && std::memcmp(bytes, o.bytes, sizeof bytes) == 0;
  }
};
template <typename M>
MethodKey MakeMethodKey(const void* owner, M method) {
  static_assert(sizeof(M) <= sizeof(MethodKey::bytes), "unexpected member pointer size");
  MethodKey key;
  key.owner = owner;
  std::memcpy(key.bytes, &method, sizeof(M));
  return key;
}
ListenerId NextListenerId();
}  // namespace detail

template <typename... Args>
class Event {
 public:
  using Function = std::function<void(Args...)>;

  // An unbound listener; keep the id to remove it.
  ListenerId Add(Function fn) { return Push(std::move(fn), Ref<Object>(), false, {}); }

  // A listener that lives as long as `owner`.
  ListenerId Add(const Ref<Object>& owner, Function fn) {
    return Push(std::move(fn), owner, true, {});
  }

  // A method of `target`. When T is an Object the listener is bound to its lifetime.
  template <typename T>
  ListenerId Add(T* target, void (T::*method)(Args...)) {
    auto fn = [target, method](Args... args) { (target->*method)(args...); };
    detail::MethodKey key = detail::MakeMethodKey(target, method);
    if constexpr (std::is_base_of_v<Object, T>)
      return Push(fn, Ref<Object>(static_cast<Object*>(target)), true, key);
    else
      return Push(fn, Ref<Object>(), false, key);
  }

  // Removes the last listener added for this object and method.
  template <typename T>
  void Remove(T* target, void (T::*method)(Args...)) {
    detail::MethodKey key = detail::MakeMethodKey(target, method);
    Modify([&](std::vector<Listener>& list) {
      for (size_t i = list.size(); i-- > 0;) {
        if (list[i].hasKey && list[i].key == key) {
          list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
          return;
        }
      }
    });
  }

  void Remove(ListenerId id) {
    Modify([&](std::vector<Listener>& list) {
      for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].id == id) {
          list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
          return;
        }
      }
    });
  }

  // Removes every listener bound to, or a method of, `owner`.
  void RemoveAllOf(const void* owner) {
    Modify([&](std::vector<Listener>& list) {
      std::erase_if(list, [&](const Listener& l) {
        return (l.hasKey && l.key.owner == owner) ||
               (l.bound && static_cast<const void*>(l.owner.Get()) == owner);
      });
    });
  }

  void Clear() { listeners_.reset(); }

  void Invoke(Args... args) {
    if (!listeners_) return;
    std::shared_ptr<const std::vector<Listener>> snapshot = listeners_;
    bool sawDead = false;
    for (const Listener& l : *snapshot) {
      if (l.bound && !l.owner) {
        sawDead = true;
        continue;
      }
      l.fn(args...);
    }
    if (sawDead) PruneDead();
  }

  // Listeners whose owner still exists.
  size_t listenerCount() const {
    size_t n = 0;
    if (listeners_)
      for (const Listener& l : *listeners_) n += (!l.bound || l.owner) ? 1 : 0;
    return n;
  }

  // Stored listeners, dead ones included (for tests of pruning).
  size_t rawSize() const { return listeners_ ? listeners_->size() : 0; }

 private:
  struct Listener {
    Function fn;
    ListenerId id = 0;
    bool bound = false;
    Ref<Object> owner;
    bool hasKey = false;
    detail::MethodKey key;
  };

  ListenerId Push(Function fn, Ref<Object> owner, bool bound,
                  std::optional<detail::MethodKey> key) {
    ListenerId id = detail::NextListenerId();
    Modify([&](std::vector<Listener>& list) {
      // Adding also drops listeners whose owner is gone, so an event that is rarely raised
      // does not gather dead listeners either.
      std::erase_if(list, [](const Listener& l) { return l.bound && !l.owner; });
      list.push_back(Listener{std::move(fn), id, bound, owner, key.has_value(),
                              key.value_or(detail::MethodKey{})});
    });
    return id;
  }

  void PruneDead() {
    Modify([](std::vector<Listener>& list) {
      std::erase_if(list, [](const Listener& l) { return l.bound && !l.owner; });
    });
  }

  // Copy-on-write: an invoke in progress keeps the list it started with. With no invoke holding
  // the list, it is changed in place (adding stays cheap on events with many listeners).
  template <typename F>
  void Modify(F&& change) {
    if (listeners_ && listeners_.use_count() == 1) {
      change(*listeners_);
      return;
    }
    auto next = listeners_ ? std::make_shared<std::vector<Listener>>(*listeners_)
                           : std::make_shared<std::vector<Listener>>();
    change(*next);
    listeners_ = std::move(next);
  }

  std::shared_ptr<std::vector<Listener>> listeners_;
};

}  // namespace engine
