#pragma once
// FastCast<T>: a cast by the reflected type (a walk up the registered base chain) for the walks
// over widget trees that run every frame. dynamic_cast compares type names here and costs far
// more. T must be a reflected Object class on a single, non-virtual inheritance path from Object.

#include "engine/core/Object.h"
#include "engine/meta/Reflection.h"

namespace engine {

template <typename T>
T* FastCast(Object* object) {
  return object && object->GetType().IsA(T::StaticType()) ? static_cast<T*>(object) : nullptr;
}

template <typename T>
const T* FastCast(const Object* object) {
  return object && object->GetType().IsA(T::StaticType()) ? static_cast<const T*>(object) : nullptr;
}

}  // namespace engine
