/*
 * Builds asset objects from file contents and keeps the table that says which function serves
 * which type. The registrations at the end run during static initialization and fill that table; a
 * load later asks FindAssetLoader, which climbs the base types. Text, sprites and fonts are made
 * in one call, while data assets go through CreateDataAsset and, once published, FillDataAsset.
 */
#include "engine/assets/AssetLoaders.h"

#include <unordered_map>

#include "engine/assets/Asset.h"
#include "engine/assets/Font.h"
#include "engine/assets/JsonRecords.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Reflection.h"

namespace engine {
namespace {

// Created on first call, so registrations from other source files work in whatever order their
// statics run. It is never deleted and so outlives static destruction.
std::unordered_map<const TypeInfo*, AssetLoader>& Loaders() {
  static auto* loaders = new std::unordered_map<const TypeInfo*, AssetLoader>();
  return *loaders;
}

template <typename T>
Result<std::unique_ptr<Object>> Upcast(Result<std::unique_ptr<T>> made) {
  if (!made) return made.error();
  return std::unique_ptr<Object>(std::move(made.value()));
}

Result<std::unique_ptr<Object>> LoadText(std::string name, std::vector<uint8_t> bytes) {
  return std::unique_ptr<Object>(
      std::make_unique<TextAsset>(std::move(name), std::string(bytes.begin(), bytes.end())));
}
Result<std::unique_ptr<Object>> LoadSprite(std::string name, std::vector<uint8_t> bytes) {
  return Upcast(Sprite::FromPng(std::move(name), std::move(bytes)));
}
// The signature is checked now; the file (tens of megabytes for the CJK fonts) is read when the
// renderer first opens a face of it.
Result<std::unique_ptr<Object>> LoadFont(std::string name, const AssetArchive& archive,
                                         const AssetEntry& entry) {
  Result<std::vector<uint8_t>> head = archive.ReadHead(entry, Font::HEAD_BYTES);
  if (!head) return head.error();
  // The callback runs after this call has returned, so it holds the archive by pointer and its own
  // copy of the entry.
  const AssetArchive* source = &archive;
  return Upcast(Font::Deferred(std::move(name), std::move(head.value()),
                               [source, entry] { return source->ReadBytes(entry); }));
}

}  // namespace

Result<std::unique_ptr<Object>> CreateDataAsset(const AssetEntry&, const TypeInfo& type,
                                                const Json& document, JsonReader& reader) {
  if (!document.is_object()) {
    reader.FailKind(document, "an object with \"type\" and \"fields\"");
    return reader.TakeError();
  }
  // A missing "type" is accepted; a present one must match the listed type exactly, case included.
  if (auto it = document.find("type"); it != document.end()) {
    if (!it->is_string() || it->get_ref<const std::string&>() != type.name()) {
      reader.Fail(
          Str("the file's \"type\" is ", it->dump(), " but the bundle lists it as ", type.name()));
      return reader.TakeError();
    }
  }
  std::unique_ptr<Object> asset = type.Create();
  if (!asset) {
    reader.Fail(Str("the type ", type.name(), " cannot be created (it is abstract)"));
    return reader.TakeError();
  }
  return asset;
}

// Without "fields" the object keeps the values its constructor gave it, and that counts as
// success.
bool FillDataAsset(Object& asset, const Json& document, JsonReader& reader) {
  auto fields = document.find("fields");
  if (fields == document.end()) return true;
  if (!ReadFields(asset.GetType(), static_cast<void*>(&asset), *fields, reader)) {
    reader.AtMember("fields");
    return false;
  }
  return true;
}

// A second registration for the same type replaces the first.
void RegisterAssetLoader(const TypeInfo& type, AssetLoader loader) { Loaders()[&type] = loader; }

// A DataAsset subclass with no entry misses at its own type, then climbs until it reaches
// DataAsset's loader. The returned pointer survives later insertions, as map elements do not move.
const AssetLoader* FindAssetLoader(const TypeInfo& type) {
  auto& loaders = Loaders();
  for (const TypeInfo* t = &type; t; t = t->base()) {
    auto it = loaders.find(t);
    if (it != loaders.end()) return &it->second;
  }
  return nullptr;
}

VESTREL_ASSET_LOADER(TextAsset, AssetLoader::Bytes(&LoadText));
VESTREL_ASSET_LOADER(Sprite, AssetLoader::Bytes(&LoadSprite));
VESTREL_ASSET_LOADER(Font, AssetLoader::Archived(&LoadFont));
VESTREL_ASSET_LOADER(DataAsset, AssetLoader::JsonFile(&CreateDataAsset, &FillDataAsset));

}  // namespace engine
