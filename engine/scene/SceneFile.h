#pragma once
// Scene files: the resources "Scenes/<name>" ({"roots": [...]}, in the template form of
// TemplateFile.h), loaded by SceneManager by name once Install has run:
//
//   engine::SceneFile::Install();          // at start-up, once the engine exists
//   engine::SceneManager::LoadScene("Title");
//
// Scenes registered in code (SceneManager::RegisterScene) take precedence over files of the same
// name. A file that cannot be read or built leaves the new scene empty and the load reports why.

#include <string>
#include <string_view>

#include "engine/assets/Asset.h"
#include "engine/core/Json.h"
#include "engine/core/Result.h"

namespace engine {

class Scene;

// The parsed text of a scene file; its objects are made anew at every load.
class SceneAsset : public Asset {
  VESTREL_OBJECT(SceneAsset, Asset)
 public:
  const Json& document() const { return document_; }
  void SetDocument(Json document) { document_ = std::move(document); }

 private:
  Json document_;
};

class SceneFile {
 public:
  static constexpr const char* FOLDER = "Scenes";

  // Makes SceneManager load scene files from the resources (needs a running engine).
  static void Install();
  static bool Exists(std::string_view name);
  // Builds the scene file `name` into the active scene (SceneManager's source calls this).
  static Result<void> Build(std::string_view name);
};

}  // namespace engine
