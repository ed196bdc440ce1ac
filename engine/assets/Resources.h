#pragma once
// Resources: the assets compiled into the executable (static-data records, translation tables,
// box templates, scene files). The build packs content/resources/ into one archive
// (AssetArchive.h) and embeds it; paths are the files' paths below that folder without the
// extension, with '/' between folders, looked up ignoring ASCII case:
//
//   Result<TextAsset*> unit = Resources::Load<TextAsset>("TextAssets/JSON
//   ScriptableObjects/Units/MAID_ROVEZOD"); Result<std::vector<TextAsset*>> all =
//   Resources::LoadAll<TextAsset>("TextAssets/JSON ScriptableObjects/Units");
//
// A loaded resource is named after its file ("MAID_ROVEZOD") and lives until the process ends.
// LoadAll takes the folder and everything below it, in archive order. Frame loop only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetArchive.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Result.h"

namespace engine {

class AssetStore;

class Resources {
 public:
  template <typename T>
  static Result<T*> Load(std::string_view path) {
    Result<Object*> asset = Load(path, T::StaticType());
    if (!asset) return asset.error();
    return static_cast<T*>(asset.value());
  }
  static Result<Object*> Load(std::string_view path, const TypeInfo& type);

  template <typename T>
  static Result<std::vector<T*>> LoadAll(std::string_view folder) {
    Result<std::vector<Object*>> all = LoadAll(folder, T::StaticType());
    if (!all) return all.error();
    std::vector<T*> out;
    for (Object* o : all.value()) out.push_back(static_cast<T*>(o));
    return out;
  }
  static Result<std::vector<Object*>> LoadAll(std::string_view folder, const TypeInfo& type);

  static bool Exists(std::string_view path);
  // Every resource path, in archive order (in lower case).
  static std::vector<std::string> GetAllPaths();

  // Called once by the generated code that embeds the archive, before main.
  static void InstallEmbedded(const void* data, size_t size);
  // Tests and tools: read resources from `archive` instead (null goes back to the embedded one).
  // The assets loaded so far are destroyed.
  static void UseArchive(std::unique_ptr<AssetArchive> archive);

 private:
  static Result<AssetStore*> Store();
};

}  // namespace engine
