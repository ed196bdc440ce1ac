/*
 * Builds object trees from JSON and writes them back. Reading walks the same document twice:
 * BuildObject makes objects and components, then FillObject sets the components' fields, so a
 * reference may name an object that comes later. The second walk matches JSON entries to objects
 * by position and therefore needs the unchanged result of a successful first walk. Meanwhile
 * PathResolver turns paths into objects; PathWriter does the reverse for WriteObject. An error is
 * recorded where it occurs, and the callers add their index and member name on the way out.
 */
#include "engine/scene/TemplateFile.h"

#include <typeinfo>

#include "engine/assets/AssetLoaders.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/JsonRecords.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Resolves {"path": ...} among the objects of one file; other references go to `assets`.
class PathResolver : public ReferenceResolver {
 public:
  // `assets` may be null; a reference without a "path" then fails with an error instead of being
  // passed on.
  PathResolver(std::vector<GameObject*> roots, ReferenceResolver* assets)
      : roots_(std::move(roots)), assets_(assets) {}

  GameObject* owner = nullptr;  // the object whose component is being read

  // The wanted type decides what a path yields. If a GameObject is itself of that type, the object
  // is returned; otherwise it is the object's first component of that type, and having none is an
  // error.
  Object* Resolve(const Json& reference, const TypeInfo& wanted, std::string& error) override {
    auto path = reference.find("path");
    if (path == reference.end()) {
      if (assets_) return assets_->Resolve(reference, wanted, error);
      error = "asset references cannot be resolved here";
      return nullptr;
    }
    if (!path->is_string()) {
      error = "\"path\" must be a text";
      return nullptr;
    }
    GameObject* go = Walk(path->get_ref<const std::string&>(), error);
    if (!go) return nullptr;
    if (GameObject::StaticType().IsA(wanted)) return go;
    for (const auto& c : go->components())
      if (c->GetType().IsA(wanted)) return c.get();
    error =
        Str("the object ", go->name(), " at ", path->get<std::string>(), " has no ", wanted.name());
    return nullptr;
  }

 private:
  // Follows the path one part at a time, starting from `owner` unless it begins with a slash. From
  // OkButton inside Panel, "../Title" steps up to Panel and then down to its child Title. An empty
  // path or "." gives the owner itself, and doubled or trailing slashes are skipped.
  GameObject* Walk(std::string_view path, std::string& error) const {
    GameObject* at = owner;
    if (!path.empty() && path.front() == '/') {
      path.remove_prefix(1);
      // For "/Root/Panel" this is "Root"; once it is removed, "/Panel" is left for the loop below.
      const std::string_view first = path.substr(0, path.find('/'));
      at = nullptr;
      // The loop does not stop at a match, so the last of several roots with the same name is
      // used.
      for (GameObject* root : roots_)
        if (root->name() == first) at = root;
      if (!at) {
        error = Str("the file has no root object named ", first);
        return nullptr;
      }
      path.remove_prefix(first.size());
    }
    while (!path.empty()) {
      if (path.front() == '/') {
        path.remove_prefix(1);
        continue;
      }
      const std::string_view part = path.substr(0, path.find('/'));
      path.remove_prefix(part.size());
      if (part == ".") continue;
      if (part == "..") {
        // A root has no parent, so ".." cannot lead from one root to another; that takes a path
        // with a leading slash.
        at = at->parent();
        if (!at) {
          error = "the path leads above the top of the file";
          return nullptr;
        }
        continue;
      }
      GameObject* child = at->FindChild(part);
      if (!child) {
        error = Str(at->name(), " has no child named ", part);
        return nullptr;
      }
      at = child;
    }
    return at;
  }

  std::vector<GameObject*> roots_;
  ReferenceResolver* assets_;
};

// Also accepts a value that is not an object, because callers create and name the GameObject
// before BuildObject checks the JSON.
std::string NameOf(const Json& object) {
  if (object.is_object())
    if (auto it = object.find("name"); it != object.end() && it->is_string())
      return it->get<std::string>();
  return "GameObject";
}

bool AddComponentFrom(GameObject& go, const Json& entry, JsonReader& r) {
  if (!entry.is_object()) return r.FailKind(entry, "an object with a component \"type\"");
  auto typeName = entry.find("type");
  if (typeName == entry.end() || !typeName->is_string())
    return r.Fail("a component needs a \"type\"");
  const std::string& name = typeName->get_ref<const std::string&>();
  const TypeInfo* type = TypeRegistry::Find(name);
  auto fail = [&](std::string why) {
    r.Fail(std::move(why));
    r.AtMember("type");
    return false;
  };
  if (!type) return fail(Str("unknown component type ", name));
  if (!type->IsA(Component::StaticType())) return fail(Str(name, " is not a component type"));
  Component* component = nullptr;
  // Every object already has a transform, so an entry of exactly this type reuses it instead of
  // attaching a second one.
  if (type == &Transform::StaticType()) {
    component = go.transform();
  } else {
    if (!type->CanCreate()) return fail(Str("the component type ", name, " cannot be created"));
    const Transform& current = *go.transform();
    // A subclass may take the place of a plain Transform only. A second subclass entry on the same
    // object is refused, since the first has already replaced the plain one.
    if (type->IsA(Transform::StaticType()) && typeid(current) != typeid(Transform))
      return fail(Str(go.name(), " already has a ", current.GetType().name()));
    std::unique_ptr<Object> made = type->Create();
    // The cast relies on the IsA check against Component above. Ownership moves from `made` to the
    // new pointer and on to the object.
    component =
        go.AttachComponent(std::unique_ptr<Component>(static_cast<Component*>(made.release())));
  }
  if (auto enabled = entry.find("enabled"); enabled != entry.end()) {
    if (!enabled->is_boolean()) {
      r.FailKind(*enabled, "true or false");
      r.AtMember("enabled");
      return false;
    }
    // On a component that is not a Behaviour, "enabled" must still be a boolean but has no effect.
    if (auto* behaviour = dynamic_cast<Behaviour*>(component))
      behaviour->SetEnabled(enabled->get<bool>());
  }
  return true;
}

// Pass one: the object's own members, its components and its children (named by the caller).
bool BuildObject(GameObject& go, const Json& json, JsonReader& r, int depth) {
  if (!json.is_object()) return r.FailKind(json, "an object");
  // The top object has depth 0, so depth 100 is accepted and 101 refused. This bounds the
  // recursion here and also in FillObject, which walks the same tree.
  if (depth > TemplateFile::MAX_DEPTH)
    return r.Fail(Str("objects nest deeper than ", TemplateFile::MAX_DEPTH, " levels"));
  if (auto it = json.find("layer"); it != json.end()) {
    // Stays negative until a valid layer is found. Both a name and a number from 0 to COUNT - 1
    // are accepted.
    int layer = -1;
    if (it->is_string()) {
      layer = Layers::NameToLayer(it->get_ref<const std::string&>());
      if (layer < 0) r.Fail(Str("no layer is named ", it->get<std::string>()));
    } else if (ReadJsonIntegral(*it, layer, r) && (layer < 0 || layer >= Layers::COUNT)) {
      r.Fail(Str("layer ", layer, " is outside 0..", Layers::COUNT - 1));
    }
    // Gathers the failures of both branches: unknown name, unreadable number and number out of
    // range. It reads the state of the whole reader, so an error left from earlier would also stop
    // here.
    if (r.failed()) {
      r.AtMember("layer");
      return false;
    }
    go.SetLayer(layer);
  }
  if (auto it = json.find("tag"); it != json.end()) {
    if (!it->is_string()) {
      r.FailKind(*it, "a text");
      r.AtMember("tag");
      return false;
    }
    go.SetTag(it->get<std::string>());
  }
  if (auto it = json.find("components"); it != json.end()) {
    if (!it->is_array()) {
      r.FailKind(*it, "a list of components");
      r.AtMember("components");
      return false;
    }
    for (size_t i = 0; i < it->size(); ++i) {
      if (!AddComponentFrom(go, (*it)[i], r)) {
        r.AtIndex(i);
        r.AtMember("components");
        return false;
      }
    }
  }
  if (auto it = json.find("children"); it != json.end()) {
    if (!it->is_array()) {
      r.FailKind(*it, "a list of objects");
      r.AtMember("children");
      return false;
    }
    for (size_t i = 0; i < it->size(); ++i) {
      // One child is made for each entry, in file order, and FillObject relies on that to find
      // child i again.
      GameObject* child = go.CreateChild(NameOf((*it)[i]));
      if (!BuildObject(*child, (*it)[i], r, depth + 1)) {
        r.AtIndex(i);
        r.AtMember("children");
        return false;
      }
    }
  }
  // Applied after the components and children are in place, wherever "active" stands in the file.
  if (auto it = json.find("active"); it != json.end()) {
    if (!it->is_boolean()) {
      r.FailKind(*it, "true or false");
      r.AtMember("active");
      return false;
    }
    go.SetActive(it->get<bool>());
  }
  return true;
}

// Pass two: the fields of every component, walking the same document over the built tree.
bool FillObject(GameObject& go, const Json& json, PathResolver& paths, JsonReader& r) {
  if (auto it = json.find("components"); it != json.end()) {
    size_t next = 1;  // components after the Transform keep the file's order
    for (size_t i = 0; i < it->size(); ++i) {
      const Json& entry = (*it)[i];
      // The type is not checked again: BuildObject has already refused entries without a
      // registered component type.
      const TypeInfo* type = TypeRegistry::Find(entry["type"].get_ref<const std::string&>());
      // An entry for a Transform or a subclass does not advance `next`, as it stands for the
      // component in slot 0. With entries A, Transform, B, A is components()[1] and B is
      // components()[2].
      Component* component =
          type->IsA(Transform::StaticType()) ? go.transform() : go.components()[next++].get();
      auto fields = entry.find("fields");
      if (fields == entry.end()) continue;
      // Relative paths start at the object that holds the field, so the owner must be set before
      // ReadFields resolves any reference.
      paths.owner = &go;
      if (!ReadFields(component->GetType(), static_cast<Object*>(component), *fields, r)) {
        r.AtMember("fields");
        r.AtIndex(i);
        r.AtMember("components");
        return false;
      }
    }
  }
  if (auto it = json.find("children"); it != json.end()) {
    for (size_t i = 0; i < it->size(); ++i) {
      if (!FillObject(*go.children()[i], (*it)[i], paths, r)) {
        r.AtIndex(i);
        r.AtMember("children");
        return false;
      }
    }
  }
  return true;
}

// Writes references to objects of the tree as paths relative to the object being written.
class PathWriter : public ReferenceWriter {
 public:
  explicit PathWriter(const GameObject& root) : root_(root) {}
  const GameObject* owner = nullptr;

  // Returns false for a target that is neither an object nor a component of the tree, and writes
  // nothing in that case. A component is written as the path of its object; on reading, the
  // field's type selects the component again.
  bool Write(const Object& target, JsonWriter& w) override {
    const GameObject* go = dynamic_cast<const GameObject*>(&target);
    if (!go)
      if (const auto* c = dynamic_cast<const Component*>(&target)) go = c->gameObject();
    if (!go || !owner || !Inside(*go)) return false;
    w.BeginObject();
    w.Key("path");
    w.String(RelativePath(*owner, *go));
    w.EndObject();
    return true;
  }

 private:
  bool Inside(const GameObject& go) const {
    for (const GameObject* at = &go; at; at = at->parent())
      if (at == &root_) return true;
    return false;
  }
  // Lists the ancestors from the topmost down to `go` itself. For a subtree the chain reaches
  // above root_, but RelativePath drops that part because both ends share it.
  static std::vector<const GameObject*> Chain(const GameObject& go) {
    std::vector<const GameObject*> chain;
    for (const GameObject* at = &go; at; at = at->parent()) chain.insert(chain.begin(), at);
    return chain;
  }
  // Drops the shared ancestors, then writes one ".." for each level left in `from` and the names
  // left in `to`. From Root/Panel/OkButton to Root/Title only Root is shared, which gives
  // "../../Title". An object's path to itself is ".".
  static std::string RelativePath(const GameObject& from, const GameObject& to) {
    const auto a = Chain(from), b = Chain(to);
    size_t common = 0;
    while (common < a.size() && common < b.size() && a[common] == b[common]) ++common;
    std::string path;
    for (size_t i = common; i < a.size(); ++i) path += path.empty() ? ".." : "/..";
    for (size_t i = common; i < b.size(); ++i) path += (path.empty() ? "" : "/") + b[i]->name();
    return path.empty() ? "." : path;
  }
  const GameObject& root_;
};

void WriteObject(const GameObject& go, JsonWriter& w, PathWriter& paths) {
  w.BeginObject();
  w.Key("name");
  w.String(go.name());
  // Layer 0, the tag "Untagged", and the active and enabled states are written only when they
  // differ from these defaults.
  if (go.layer() != 0) {
    w.Key("layer");
    const std::string layer = Layers::LayerToName(go.layer());
    // A layer without a name is written as its number, which BuildObject accepts as well.
    if (layer.empty())
      w.Int(go.layer());
    else
      w.String(layer);
  }
  if (go.tag() != "Untagged") {
    w.Key("tag");
    w.String(go.tag());
  }
  if (!go.activeSelf()) {
    w.Key("active");
    w.Bool(false);
  }
  w.Key("components");
  w.BeginArray();
  for (const auto& c : go.components()) {
    w.BeginObject();
    w.Key("type");
    w.String(c->GetType().name());
    if (auto* behaviour = dynamic_cast<const Behaviour*>(c.get());
        behaviour && !behaviour->enabled()) {
      w.Key("enabled");
      w.Bool(false);
    }
    if (!c->GetType().fields().empty()) {
      w.Key("fields");
      // Set again for each object, because PathWriter measures its paths from the owner.
      paths.owner = &go;
      WriteFields(c->GetType(), static_cast<const Object*>(c.get()), w);
    }
    w.EndObject();
  }
  w.EndArray();
  if (!go.children().empty()) {
    w.Key("children");
    w.BeginArray();
    for (const auto& child : go.children()) WriteObject(*child, w, paths);
    w.EndArray();
  }
  w.EndObject();
}

Result<std::unique_ptr<Object>> CreateTemplateAsset(const AssetEntry&, const TypeInfo&,
                                                    const Json& document, JsonReader& reader) {
  Result<std::unique_ptr<GameObject>> root = TemplateFile::Create(document, reader);
  if (!root) return root.error();
  return std::unique_ptr<Object>(std::move(root.value()));
}

bool FillTemplateAsset(Object& asset, const Json& document, JsonReader& reader) {
  // The cast holds because CreateTemplateAsset makes a GameObject for this loader.
  return TemplateFile::Fill(static_cast<GameObject&>(asset), document, reader);
}

}  // namespace

VESTREL_ASSET_LOADER(GameObject, AssetLoader::JsonFile(&CreateTemplateAsset, &FillTemplateAsset));

Result<std::unique_ptr<GameObject>> TemplateFile::Create(const Json& document, JsonReader& reader) {
  std::unique_ptr<GameObject> root = GameObject::CreateTemplate(NameOf(document));
  if (!BuildObject(*root, document, reader, 0)) return reader.TakeError();
  return root;
}

// Puts a PathResolver in front of the reader's own resolver, which still receives the references
// that have no "path".
bool TemplateFile::Fill(GameObject& root, const Json& document, JsonReader& reader) {
  ReferenceResolver* assets = reader.resolver();
  PathResolver paths({&root}, assets);
  reader.SetResolver(&paths);
  const bool filled = FillObject(root, document, paths, reader);
  // Runs after a failed fill too: `paths` ends with this function, while the reader belongs to the
  // caller and lives on.
  reader.SetResolver(assets);
  return filled;
}

Result<std::unique_ptr<GameObject>> TemplateFile::Read(std::string_view text,
                                                       std::string_view source) {
  Result<Json> document = ParseJson(text, source);
  if (!document) return document.error();
  JsonReader reader(std::string(source), &AssetReferences());
  Result<std::unique_ptr<GameObject>> root = Create(document.value(), reader);
  if (!root) return root.error();
  // On failure the half-filled tree is destroyed with `root`, and the caller gets only the error.
  if (!Fill(*root.value(), document.value(), reader)) return reader.TakeError();
  return root;
}

std::string TemplateFile::Write(const GameObject& root, int indent) {
  JsonWriter writer(indent);
  PathWriter paths(root);
  // Must be set before WriteObject, so that references inside the tree come out as paths.
  writer.SetReferences(&paths);
  WriteObject(root, writer, paths);
  return writer.Take();
}

Result<void> TemplateFile::BuildScene(const Json& document, std::string_view source) {
  JsonReader reader(std::string(source), &AssetReferences());
  auto roots = document.is_object() ? document.find("roots") : document.end();
  if (roots == document.end() || !roots->is_array())
    return Fail(Str(source, ": a scene file is an object with a list of \"roots\""));
  std::vector<GameObject*> made;
  auto discard = [&]() {
    // A half-built scene is worse than an empty one: its objects go before any hook runs.
    for (GameObject* go : made) Destroy(go);
    return reader.TakeError();
  };
  for (size_t i = 0; i < roots->size(); ++i) {
    GameObject* go = GameObject::Create(NameOf((*roots)[i]));
    if (!go) return Fail(Str(source, ": no running engine to build the scene in"));
    // Recorded before it is built, so that discard also removes a root whose own build fails.
    made.push_back(go);
    if (!BuildObject(*go, (*roots)[i], reader, 0)) {
      // The position has to be added before discard, which takes the error out of the reader.
      reader.AtIndex(i);
      reader.AtMember("roots");
      return discard();
    }
  }
  // Created only after all roots exist, so a field in the first root can refer to an object in the
  // last. The resolver needs no restoring, as the reader is local as well.
  PathResolver paths(made, &AssetReferences());
  reader.SetResolver(&paths);
  for (size_t i = 0; i < made.size(); ++i) {
    if (!FillObject(*made[i], (*roots)[i], paths, reader)) {
      reader.AtIndex(i);
      reader.AtMember("roots");
      return discard();
    }
  }
  return Ok();
}

}  // namespace engine
