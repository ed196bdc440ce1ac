#pragma once
// Ref<T>: a generational handle to an Object. `if (ref)` is the "still exists" test and
// `ref.Get()` gives T* or null. Keep a Ref, never a raw pointer, for anything held across frames
// or across a co_await. A Ref does not own its object and does not keep it alive.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) {
    if (object) {
      index_ = object->slotIndex();
      generation_ = object->slotGeneration();
    }
  }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : index_(other.slotIndex()), generation_(other.slotGeneration()) {}

  T* Get() const {
    // Checked here rather than in the class body, so a class can hold a Ref to its own type
    // (T is still incomplete while its members are declared).
    static_assert(std::is_base_of_v<Object, T> || std::is_same_v<Object, T>,
                  "Ref<T> names Objects only");
    Object* object = Object::FromSlot(index_, generation_);
    return object ? static_cast<T*>(object) : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  // True when this handle was never set (as opposed to set and since gone).
  bool IsUnset() const { return generation_ == 0; }
  void Reset() { index_ = generation_ = 0; }

  uint32_t slotIndex() const { return index_; }
  uint32_t slotGeneration() const { return generation_; }

  friend bool operator==(const Ref& a, const Ref& b) {
    return a.index_ == b.index_ && a.generation_ == b.generation_;
  }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

// A Ref to a subclass, or an empty Ref when the object is gone or of another type.
template <typename To, typename From>
Ref<To> RefCast(const Ref<From>& ref) {
  return Ref<To>(dynamic_cast<To*>(ref.Get()));
}

}  // namespace engine
