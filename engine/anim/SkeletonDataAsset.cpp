#include "engine/anim/SkeletonDataAsset.h"

#include <algorithm>

namespace engine {

VESTREL_TYPE(SkeletonDataAsset) {}

SkeletonAnimationData& SkeletonAnimationData::AddEvent(SkeletonEventData event) {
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

SkeletonDataAsset::SkeletonDataAsset() { UseAssetInstanceId(); }

SkeletonDataAsset::SkeletonDataAsset(std::string name) : SkeletonDataAsset() {
  SetName(std::move(name));
}

SkeletonAnimationData& SkeletonDataAsset::AddAnimation(std::string name, float duration) {
  SkeletonAnimationData data{std::move(name), duration < 0 ? 0 : duration, {}};
  for (auto& existing : animations_)
    if (existing.name == data.name) return existing = std::move(data);
  animations_.push_back(std::move(data));
  return animations_.back();
}

void SkeletonDataAsset::AddSkin(std::string name) {
  if (!HasSkin(name)) skins_.push_back(std::move(name));
}

const SkeletonAnimationData* SkeletonDataAsset::FindAnimation(std::string_view name) const {
  for (const auto& a : animations_)
    if (a.name == name) return &a;
  return nullptr;
}

bool SkeletonDataAsset::HasSkin(std::string_view name) const {
  return std::find(skins_.begin(), skins_.end(), name) != skins_.end();
}

}  // namespace engine
