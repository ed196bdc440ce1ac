/*
 * Holds the animations and skins that figures look up by name, and fills them when the asset is
 * loaded. Loading reads the asset's own fields first, because one of them names the text that the
 * skeleton is then read from; a failure in either step fails the load.
 */
#include "engine/anim/SkeletonDataAsset.h"

#include <algorithm>

#include "engine/anim/AnimationJson.h"
#include "engine/assets/AssetLoaders.h"

namespace engine {

VESTREL_TYPE(SkeletonDataAsset) { type.Field("skeletonJSON", &SkeletonDataAsset::skeletonJSON); }

namespace {

// The data asset's fields, then the skeleton document they name.
bool FillSkeletonData(Object& asset, const Json& document, JsonReader& reader) {
  if (!FillDataAsset(asset, document, reader)) return false;
  auto& data = static_cast<SkeletonDataAsset&>(asset);
  const TextAsset* text = data.skeletonJSON.Get();
  if (!text) {
    reader.Fail("names no skeleton document");
    // The place of the error is given from the inside out: the member first, then the object
    // around it.
    reader.AtMember("skeletonJSON");
    reader.AtMember("fields");
    return false;
  }
  if (Result<void> read = ReadSkeletonDataInto(text->text(), data); !read)
    return reader.Fail(Str(text->name(), ": ", read.errorMessage()));
  return true;
}

}  // namespace

VESTREL_ASSET_LOADER(SkeletonDataAsset, AssetLoader::JsonFile(&CreateDataAsset, &FillSkeletonData));

SkeletonAnimationData& SkeletonAnimationData::AddEvent(SkeletonEventData event) {
  // upper_bound puts an event after those of equal time, so events at the same time fire in the
  // order they were added.
  auto at = std::upper_bound(events.begin(), events.end(), event.time,
                             [](float t, const SkeletonEventData& e) { return t < e.time; });
  events.insert(at, std::move(event));
  return *this;
}

SkeletonAnimationData& SkeletonAnimationData::AddEvent(float time, std::string name) {
  SkeletonEventData event;
  event.time = time;
  event.name = std::move(name);
  return AddEvent(std::move(event));
}

SkeletonDataAsset::SkeletonDataAsset() = default;

SkeletonDataAsset::SkeletonDataAsset(std::string name) : SkeletonDataAsset() {
  SetName(std::move(name));
}

SkeletonAnimationData& SkeletonDataAsset::AddAnimation(std::string name, float duration) {
  // A negative duration becomes 0, and the event list starts empty.
  SkeletonAnimationData data{std::move(name), duration < 0 ? 0 : duration, {}};
  // Replacing keeps the animation's place in the list but drops its old events.
  for (auto& existing : animations_)
    if (existing.name == data.name) return existing = std::move(data);
  animations_.push_back(std::move(data));
  return animations_.back();
}

void SkeletonDataAsset::AddSkin(std::string name) {
  if (!HasSkin(name)) skins_.push_back(std::move(name));
}

// The pointer leads into animations_, so adding an animation can invalidate it; tracks copy the
// data instead of keeping it.
const SkeletonAnimationData* SkeletonDataAsset::FindAnimation(std::string_view name) const {
  for (const auto& a : animations_)
    if (a.name == name) return &a;
  return nullptr;
}

bool SkeletonDataAsset::HasSkin(std::string_view name) const {
  return std::find(skins_.begin(), skins_.end(), name) != skins_.end();
}

}  // namespace engine
