/*
 * Makes scenes loadable by name from JSON resources. Install gives SceneManager two callbacks: one
 * tells whether a scene file exists, the other loads its SceneAsset and passes the JSON to
 * TemplateFile::BuildScene.
 */
#include "engine/scene/SceneFile.h"

#include "engine/assets/AssetLoaders.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/TemplateFile.h"

namespace engine {
namespace {

std::string PathOf(std::string_view name) { return Str(SceneFile::FOLDER, "/", name); }

Result<std::unique_ptr<Object>> CreateSceneAsset(const AssetEntry&, const TypeInfo&,
                                                 const Json& document, JsonReader& reader) {
  // A document that is not an object yields end(), so one test covers both that and a missing
  // list. The entries themselves are first checked when the scene is built.
  auto roots = document.is_object() ? document.find("roots") : document.end();
  if (roots == document.end() || !roots->is_array()) {
    reader.Fail("a scene file is an object with a list of \"roots\"");
    return reader.TakeError();
  }
  auto scene = std::make_unique<SceneAsset>();
  scene->SetDocument(document);
  return std::unique_ptr<Object>(std::move(scene));
}

// The asset holds only JSON, so no fields or references need filling here; BuildScene resolves
// them.
bool FillSceneAsset(Object&, const Json&, JsonReader&) { return true; }

}  // namespace

VESTREL_TYPE(SceneAsset) {}
VESTREL_ASSET_LOADER(SceneAsset, AssetLoader::JsonFile(&CreateSceneAsset, &FillSceneAsset));

bool SceneFile::Exists(std::string_view name) { return Resources::Exists(PathOf(name)); }

Result<void> SceneFile::Build(std::string_view name) {
  Result<SceneAsset*> asset = Resources::Load<SceneAsset>(PathOf(name));
  if (!asset) return asset.error();
  return TemplateFile::BuildScene(asset.value()->document(),
                                  Str("compiled-in resources: scene file ", PathOf(name)));
}

void SceneFile::Install() {
  // The Scene argument goes unused because BuildScene creates its objects in the active scene.
  SceneManager::SetFallbackSource([](std::string_view name) { return Exists(name); },
                                  [](std::string_view name, Scene&) { return Build(name); });
}

}  // namespace engine
