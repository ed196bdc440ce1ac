#pragma once
// What the fuzz targets do with one input, shared with the test that replays the seed corpus
// (tests/engine/assets/FuzzCorpusTest.cpp). Include this header in exactly one source file of a
// program: it declares reflected types.
//
// - ExerciseBundle: the input is a bundle file. Open it, list it, load every asset as what it
//   says it is and as a few other types, decode its images and sounds, unload it.
// - ExerciseJsonAsset: the input is a JSON asset. Load it as a data asset whose fields cover
//   every value kind, as an object template, and as a plain record, inside a bundle that also
//   holds assets for its references to find.
// Neither may crash, hang or leak, whatever the input; errors are the expected outcome. Both
// return how many assets loaded as their own type, so the corpus replay can tell that a good
// seed still loads.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/DateTime.h"
#include "engine/assets/JsonRecords.h"
#include "engine/assets/Sprite.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/EventBinding.h"

namespace engine::fuzz {

enum class FuzzKind : int16_t { A = 0, B = 1 };

struct FuzzRecord {
  VESTREL_RECORD(FuzzRecord)
  int32_t count = 0;
  std::string text;
  std::vector<FuzzRecord> nested;
  std::optional<DateTime> when;
};
VESTREL_TYPE(FuzzRecord) {
  type.Field("count", &FuzzRecord::count);
  type.Field("text", &FuzzRecord::text);
  type.Field("nested", &FuzzRecord::nested);
  type.Field("when", &FuzzRecord::when);
}

class FuzzAsset : public DataAsset {
  VESTREL_OBJECT(FuzzAsset, DataAsset)
 public:
  bool flag = false;
  int32_t i32 = 0;
  uint32_t u32 = 0;
  int64_t i64 = 0;
  uint64_t u64 = 0;
  float f32 = 0;
  double f64 = 0;
  std::string text;
  Vector2 v2;
  Vector3 v3;
  Quaternion rotation;
  Color color;
  Rect rect;
  FuzzKind kind = FuzzKind::A;
  DateTime time;
  TimeSpan span;
  std::optional<int32_t> maybe;
  std::optional<FuzzRecord> maybeRecord;
  FuzzRecord record;
  std::vector<int64_t> numbers;
  std::vector<std::pair<std::string, uint32_t>> pairs;
  Ref<Sprite> sprite;
  Ref<FuzzAsset> other;
  Ref<GameObject> prefab;
  std::vector<Ref<FuzzAsset>> others;
};
VESTREL_TYPE(FuzzAsset) {
  type.Field("flag", &FuzzAsset::flag);
  type.Field("i32", &FuzzAsset::i32);
  type.Field("u32", &FuzzAsset::u32);
  type.Field("i64", &FuzzAsset::i64);
  type.Field("u64", &FuzzAsset::u64);
  type.Field("f32", &FuzzAsset::f32);
  type.Field("f64", &FuzzAsset::f64);
  type.Field("text", &FuzzAsset::text);
  type.Field("v2", &FuzzAsset::v2);
  type.Field("v3", &FuzzAsset::v3);
  type.Field("rotation", &FuzzAsset::rotation);
  type.Field("color", &FuzzAsset::color);
  type.Field("rect", &FuzzAsset::rect);
  type.Field("kind", &FuzzAsset::kind);
  type.Field("time", &FuzzAsset::time);
  type.Field("span", &FuzzAsset::span);
  type.Field("maybe", &FuzzAsset::maybe);
  type.Field("maybeRecord", &FuzzAsset::maybeRecord);
  type.Field("record", &FuzzAsset::record);
  type.Field("numbers", &FuzzAsset::numbers);
  type.Field("pairs", &FuzzAsset::pairs);
  type.Field("sprite", &FuzzAsset::sprite);
  type.Field("other", &FuzzAsset::other);
  type.Field("prefab", &FuzzAsset::prefab);
  type.Field("others", &FuzzAsset::others);
}

class FuzzComponent : public Behaviour {
  VESTREL_OBJECT(FuzzComponent, Behaviour)
 public:
  int32_t hp = 0;
  Ref<GameObject> target;
  Ref<Transform> anchor;
  Ref<FuzzComponent> peer;
  Ref<FuzzAsset> data;
  std::vector<EventBinding> onEvent;
  void Ping(int) {}
};
VESTREL_TYPE(FuzzComponent) {
  type.Field("hp", &FuzzComponent::hp);
  type.Field("target", &FuzzComponent::target);
  type.Field("anchor", &FuzzComponent::anchor);
  type.Field("peer", &FuzzComponent::peer);
  type.Field("data", &FuzzComponent::data);
  type.Field("onEvent", &FuzzComponent::onEvent);
  type.Method("Ping", &FuzzComponent::Ping);
}

// Fuzz inputs make errors by the thousand; keep them off the terminal.
inline void SilenceLog() {
  static const bool silenced = (Log::SetSink([](LogLevel, std::string_view) {}), true);
  (void)silenced;
}

// Loads every asset of `bundle` as its own type and as the other types a caller might ask for.
inline size_t LoadEverything(AssetBundle& bundle) {
  size_t loaded = 0;
  const TypeInfo* types[] = {&Object::StaticType(), &TextAsset::StaticType(), &Sprite::StaticType(),
                             &GameObject::StaticType(), &FuzzAsset::StaticType()};
  for (const std::string& name : bundle.GetAllAssetNames()) {
    for (const TypeInfo* type : types) {
      Result<Object*> asset = bundle.LoadAsset(name, *type);
      if (!asset) continue;
      if (type == types[0]) ++loaded;
      if (auto* sprite = dynamic_cast<Sprite*>(asset.value())) {
        // Large images are legitimate but slow to decode; the header check is what is fuzzed.
        if (int64_t{sprite->width()} * sprite->height() <= 1024 * 1024) (void)sprite->Decode();
      } else if (auto* clip = dynamic_cast<AudioClip*>(asset.value())) {
        (void)clip->Decode();
      }
    }
  }
  for (const TypeInfo* type : types) (void)bundle.LoadAllAssets(*type);
  return loaded;
}

inline size_t ExerciseBundle(const uint8_t* data, size_t size) {
  SilenceLog();
  Result<AssetBundle*> bundle =
      AssetBundle::LoadFromMemory(std::vector<uint8_t>(data, data + size), "fuzz bundle");
  if (!bundle) return 0;
  const size_t loaded = LoadEverything(*bundle.value());
  bundle.value()->Unload();
  return loaded;
}

inline size_t ExerciseJsonAsset(const uint8_t* data, size_t size) {
  SilenceLog();
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)FromJson<FuzzRecord>(text, "fuzz record");
  (void)FromJson<std::vector<std::pair<std::string, std::optional<DateTime>>>>(text, "fuzz list");

  // The input as a data asset and as a template, beside assets its references may name.
  static const std::string png = [] {
    const unsigned char bytes[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
        0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
        0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0b, 0x49, 0x44, 0x41, 0x54, 0x78,
        0xda, 0x63, 0xf8, 0x0f, 0x04, 0x00, 0x09, 0xfb, 0x03, 0xfd, 0x68, 0xfa, 0x1c, 0xcc,
        0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};  // 1x1 white
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
  }();
  AssetArchiveWriter writer("fuzzbundle");
  (void)writer.Add("Input", "FuzzAsset", text);
  (void)writer.Add("InputTemplate", "GameObject", text);
  (void)writer.Add("Icon", "Sprite", png, false);
  (void)writer.Add("Other", "FuzzAsset", R"({"fields": {"other": {"asset": "Input"}}})");
  (void)writer.Add("Prefab", "GameObject",
                   R"({"name": "Prefab", "components": [{"type": "FuzzComponent"}]})");
  Result<std::vector<uint8_t>> bytes = writer.WriteMemory();
  if (!bytes) return 0;
  Result<AssetBundle*> bundle = AssetBundle::LoadFromMemory(std::move(bytes.value()), "fuzz json");
  if (!bundle) return 0;
  const size_t loaded = LoadEverything(*bundle.value());
  bundle.value()->Unload();
  return loaded;
}

}  // namespace engine::fuzz
