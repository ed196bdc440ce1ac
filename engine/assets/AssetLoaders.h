#pragma once
// How the assets of each type come out of their files. A bundle or the resources look up the
// loader of an asset's type (or of its nearest registered base) when the asset is first loaded.
//
// Built in: TextAsset and Sprite from their bytes; Font from its archive (its file is read when a
// face is first opened); AudioClip registers its own, in audio/; every DataAsset subclass from its
// JSON by reflection; object templates (GameObject) and scene files (SceneAsset) from their JSON
// (engine/scene/TemplateFile.h). Other asset kinds add theirs with VESTREL_ASSET_LOADER:
//   VESTREL_ASSET_LOADER(AudioClip, engine::AssetLoader::Bytes(&LoadClip));

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetArchive.h"
#include "engine/core/Json.h"
#include "engine/core/Object.h"
#include "engine/core/Result.h"

namespace engine {

class TypeInfo;

struct AssetLoader {
  // Media and other files: the object from the file's bytes, named `name`.
  using FromBytes = Result<std::unique_ptr<Object>> (*)(std::string name,
                                                        std::vector<uint8_t> bytes);
  // JSON files, in two steps so that assets may refer to each other in cycles: `create` makes the
  // object of `type` (a template makes its whole object tree) without reading any field; the
  // archive then publishes it, and `fill` reads the fields, resolving references through the
  // reader's resolver. A failed fill throws the object away; references to it read as gone.
  using Create = Result<std::unique_ptr<Object>> (*)(const AssetEntry& entry, const TypeInfo& type,
                                                     const Json& document, JsonReader& reader);
  using Fill = bool (*)(Object& asset, const Json& document, JsonReader& reader);

  // Large media read when first used: the object from the archive that holds the entry (it
  // outlives every asset of its store), which it may read now (a head to check) and later.
  using FromArchive = Result<std::unique_ptr<Object>> (*)(std::string name,
                                                          const AssetArchive& archive,
                                                          const AssetEntry& entry);

  FromBytes fromBytes = nullptr;
  Create create = nullptr;
  Fill fill = nullptr;
  FromArchive fromArchive = nullptr;

  static AssetLoader Bytes(FromBytes f) { return AssetLoader{f, nullptr, nullptr, nullptr}; }
  static AssetLoader JsonFile(Create c, Fill f) { return AssetLoader{nullptr, c, f, nullptr}; }
  static AssetLoader Archived(FromArchive f) { return AssetLoader{nullptr, nullptr, nullptr, f}; }
};

// The two steps of the built-in data-asset loader ({"type": ..., "fields": {...}} read by
// reflection), for the loaders of data assets that do more once their fields are read.
Result<std::unique_ptr<Object>> CreateDataAsset(const AssetEntry& entry, const TypeInfo& type,
                                                const Json& document, JsonReader& reader);
bool FillDataAsset(Object& asset, const Json& document, JsonReader& reader);

// Installs the loader of `type` (and of its subclasses without one of their own).
void RegisterAssetLoader(const TypeInfo& type, AssetLoader loader);
// The loader of `type` or of its nearest registered base; null when none.
const AssetLoader* FindAssetLoader(const TypeInfo& type);

}  // namespace engine

#define VESTREL_ASSET_LOADER(Type, ...)                          \
  [[maybe_unused]] static const bool vestrelAssetLoader_##Type = \
      (::engine::RegisterAssetLoader(Type::StaticType(), __VA_ARGS__), true)
