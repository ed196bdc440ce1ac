#pragma once
// SkeletonDataAsset: what a skeleton figure can play and wear. Animations by name, each with a
// duration and events at times within it; skins by name ("default" is always there).
//
// There is no skeletal runtime here: the figure (SkeletonAnimation) keeps the timing, events and
// skin of a skeletal figure and is drawn as a labelled placeholder. The data also says which way
// its art looks at scale 1 (artFacing(): +1 right, the default; -1 left), so that the placeholder
// faces where the art would. An immutable asset once
// figures use it; whoever loaded it owns it (a bundle, a test), figures hold a Ref.
//
// In a bundle it is a data asset whose `skeletonJSON` names the text asset of its skeleton
// document (the form is in AnimationJson.h); loading it reads the document, and a document that
// does not read fails the load:
//   "Rovezod SkeletonDataAsset.json":
//     {"type": "SkeletonDataAsset", "fields": {"skeletonJSON": {"asset": "Rovezod.json"}}}
//   "Rovezod.json.txt": {"skins": ["default"], "animations": [{"name": "idle", ...}]}

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

namespace engine {

struct SkeletonEventData {
  float time = 0;  // seconds into the animation
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

struct SkeletonAnimationData {
  std::string name;
  float duration = 0;
  std::vector<SkeletonEventData> events;  // sorted by time

  // Adds an event, keeping the events in time order.
  SkeletonAnimationData& AddEvent(SkeletonEventData event);
  SkeletonAnimationData& AddEvent(float time, std::string name);
};

class SkeletonDataAsset : public DataAsset {
  VESTREL_OBJECT(SkeletonDataAsset, DataAsset)
 public:
  static constexpr const char* DEFAULT_SKIN = "default";

  // The skeleton document this data was read from; empty for data built in code.
  Ref<TextAsset> skeletonJSON;

  SkeletonDataAsset();
  explicit SkeletonDataAsset(std::string name);

  // Adds an animation (a name already present is replaced); add its events through the returned
  // reference (valid until the next AddAnimation).
  SkeletonAnimationData& AddAnimation(std::string name, float duration);
  // Adds a skin; twice is harmless.
  void AddSkin(std::string name);
  // Which way the art looks at scale 1: +1 right, -1 left (any negative value reads as left).
  void SetArtFacing(int facing) { artFacing_ = facing < 0 ? -1 : 1; }
  int artFacing() const { return artFacing_; }

  const std::vector<SkeletonAnimationData>& animations() const { return animations_; }
  const std::vector<std::string>& skins() const { return skins_; }
  const SkeletonAnimationData* FindAnimation(std::string_view name) const;
  bool HasSkin(std::string_view name) const;

 private:
  std::vector<SkeletonAnimationData> animations_;
  std::vector<std::string> skins_{DEFAULT_SKIN};
  int artFacing_ = 1;
};

}  // namespace engine
