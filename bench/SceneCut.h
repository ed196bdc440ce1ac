#pragma once
// A scene file with some of its pieces taken out, registered as a scene of its own: the floor a
// benchmark measures a screen's own components against (the same layout without them).
//
//   benchsupport::RegisterCutScene("Scenes/Lobby", "LobbyBare", {.components = {...}});
//   engine::SceneManager::LoadSceneNow("LobbyBare");

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/TemplateFile.h"

namespace benchsupport {

struct SceneCut {
  std::set<std::string> components;  // component types, taken out wherever they are
  std::set<std::string> objects;     // objects by name, taken out with their children
  // The buttons' and toggles' bindings by method name go too (when they name a component taken
  // out).
  bool dropBindings = false;
};

// Registers `name` as the scene file `file` (a resource path) with `cut` applied; false when the
// file does not load.
inline bool RegisterCutScene(const std::string& file, const std::string& name,
                             const SceneCut& cut) {
  engine::Result<engine::SceneAsset*> asset = engine::Resources::Load<engine::SceneAsset>(file);
  if (!asset) return false;
  auto document = std::make_shared<engine::Json>(asset.value()->document());
  auto named = [](const std::set<std::string>& names, const engine::Json& object, const char* key) {
    return names.contains(object.value(key, std::string()));
  };
  std::function<void(engine::Json&)> strip = [&](engine::Json& object) {
    if (auto it = object.find("components"); it != object.end()) {
      it->erase(
          std::remove_if(it->begin(), it->end(),
                         [&](const engine::Json& c) { return named(cut.components, c, "type"); }),
          it->end());
      if (cut.dropBindings)
        for (engine::Json& c : *it)
          if (auto f = c.find("fields"); f != c.end())
            for (const char* event : {"onClick", "onValueChanged"}) f->erase(event);
    }
    if (auto it = object.find("children"); it != object.end()) {
      it->erase(std::remove_if(
                    it->begin(), it->end(),
                    [&](const engine::Json& child) { return named(cut.objects, child, "name"); }),
                it->end());
      for (engine::Json& child : *it) strip(child);
    }
  };
  engine::Json& roots = (*document)["roots"];
  roots.erase(
      std::remove_if(roots.begin(), roots.end(),
                     [&](const engine::Json& root) { return named(cut.objects, root, "name"); }),
      roots.end());
  for (engine::Json& root : roots) strip(root);
  const std::string source = "Scenes/" + name;
  engine::SceneManager::RegisterScene(name, [document, source](engine::Scene&) {
    return engine::TemplateFile::BuildScene(*document, source);
  });
  return true;
}

}  // namespace benchsupport
