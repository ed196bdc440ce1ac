#pragma once
// TemplateFile: object trees in JSON, the form of templates in bundles and of scene files.
//
//   { "name": "ErrorAlertBox", "layer": "UI", "tag": "Untagged", "active": true,
//     "components": [ { "type": "Transform", "fields": { "localPosition": {"x": 0, "y": 2} } },
//                     { "type": "AlertBoxBehaviour", "enabled": true, "fields": { ... } } ],
//     "children": [ { "name": "Panel", "components": [ ... ], "children": [ ... ] } ] }
//
// - "components" in order; "type" is a registered component type. The entry of type Transform
//   sets the object's own Transform; a Transform subclass replaces it. "enabled" is for
//   behaviours. Every member but "name" may be left out ("layer": a layer name or number).
// - Fields are read by reflection (engine/assets/JsonRecords.h). Reference fields take
//     {"path": "../Panel/OkButton"}  an object of the same file, from the object that holds the
//                                    field: "." itself, ".." its parent, names its children;
//                                    "/Root/Panel" starts at a root object of the file. A Ref to a
//                                    component type takes the first such component there.
//     {"asset": "uibundle/Panel"}, {"resource": "Fonts/Main"}   assets (engine/assets/AssetStore.h)
// - A scene file is {"roots": [ object, object, ... ]}; it is loaded by SceneManager by name from
//   the resources "Scenes/<name>" once SceneFile::Install has run.
//
// Files are read in two passes, objects and components first and fields second, so references
// may point forwards and across roots. Writing gives back this form: components' reflected fields,
// references inside the tree as relative paths and assets by their bundle and name.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Result.h"

namespace engine {

class TemplateFile {
 public:
  // Object trees nest at most this deep.
  static constexpr int MAX_DEPTH = 100;

  // A template (outside any scene) from JSON text. Asset references resolve through the open
  // bundles and the resources.
  static Result<std::unique_ptr<GameObject>> Read(std::string_view text,
                                                  std::string_view source = {});
  // The JSON text of a template or of a live object tree.
  static std::string Write(const GameObject& root, int indent = 1);

  // The roots of a scene file, made in the active scene (the scene SceneManager is loading, whose
  // hooks run once it is built).
  static Result<void> BuildScene(const Json& document, std::string_view source);

  // The two passes, as the asset loader of templates runs them (AssetLoaders.h): the tree with
  // its components, then the fields through the reader's resolver.
  static Result<std::unique_ptr<GameObject>> Create(const Json& document, JsonReader& reader);
  static bool Fill(GameObject& root, const Json& document, JsonReader& reader);
};

}  // namespace engine
