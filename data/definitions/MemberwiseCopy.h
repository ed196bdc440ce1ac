#pragma once
// The member-wise copies that battles take of unit, stage and floor definitions.

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace Vestrel {

// A member-wise (shallow) copy of a data asset of type T: every reflected field is assigned, so
// plain values are the copy's own while shared members (SharedList, SharedRecord, references to
// assets and templates) are shared with the source. The copy keeps the source's name, is owned by
// the caller and belongs to no bundle.
template <typename T>
std::unique_ptr<T> MemberwiseCopy(const T& source) {
  auto copy = std::make_unique<T>();
  T::StaticType().CopyFields(static_cast<engine::Object*>(copy.get()),
                             static_cast<const engine::Object*>(&source), nullptr);
  copy->SetName(source.name());
  return copy;
}

}  // namespace Vestrel
