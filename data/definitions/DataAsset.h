#pragma once
// DataAsset: the base of every data-definition asset (units, stages, chapters, items, quests,
// offers, dialogues ...). A data asset is an Object with an asset (positive) instance id; its name
// is the name it carries inside its bundle. Loaded assets are shared and read-only: they live as
// long as their bundle (the whole run), and a battle that must change one works on a copy.

#include <memory>

#include "engine/core/Object.h"
#include "engine/meta/Reflection.h"

class DataAsset : public engine::Object {
  VESTREL_OBJECT(DataAsset, engine::Object)
 public:
  DataAsset() { UseAssetInstanceId(); }
};

// A member-wise (shallow) copy of a data asset of type T: every reflected field is assigned, so
// plain values are the copy's own while shared members (SharedList, SharedRecord, references to
// assets and templates) are shared with the source. The copy keeps the source's name and is owned
// by the caller.
template <typename T>
std::unique_ptr<T> MemberwiseCopy(const T& source) {
  auto copy = std::make_unique<T>();
  T::StaticType().CopyFields(static_cast<engine::Object*>(copy.get()),
                             static_cast<const engine::Object*>(&source), nullptr);
  copy->SetName(source.name());
  return copy;
}
