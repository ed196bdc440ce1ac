#pragma once
// FastCast<T>: a cast by the reflected type (a walk up the registered base chain), for component
// lookups and the walks over widget trees that run every frame: dynamic_cast compares type names
// here and costs far more. T must be a reflected Object class (VESTREL_OBJECT in T itself) on a
// non-virtual inheritance path from Object.
//
// ObjectCast<T>: FastCast when T declares its own reflected type, dynamic_cast otherwise (an
// interface such as a handler or layout element, or a class that inherits its base's reflection
// and so cannot be told apart from it by type). GameObject::GetComponent uses it.

#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace engine {

// True when T is an Object class whose own body declares VESTREL_OBJECT, so that
// T::StaticType() is T's type and not an ancestor's.
template <typename T>
concept OwnReflectedType = std::is_base_of_v<Object, T> && requires {
  T::StaticType();
  requires std::is_same_v<decltype(&T::GetType), const TypeInfo& (T::*)() const>;
};

template <typename T>
T* FastCast(Object* object) {
  return object && object->GetType().IsA(T::StaticType()) ? static_cast<T*>(object) : nullptr;
}

template <typename T>
const T* FastCast(const Object* object) {
  return object && object->GetType().IsA(T::StaticType()) ? static_cast<const T*>(object) : nullptr;
}

template <typename T, typename From>
T* ObjectCast(From* object) {
  using Plain = std::remove_cv_t<T>;
  if constexpr (OwnReflectedType<Plain>)
    return FastCast<Plain>(object);
  else
    return dynamic_cast<T*>(object);
}

}  // namespace engine
