/*
 * Builds and edits trees of game objects, and searches the live ones by name, path or tag. The
 * paths that place an object in a scene share an order: build it detached, set its parent and
 * scene, hand it to the list that owns it, then let Lifecycle::RefreshActivation settle its
 * activity. Templates skip that last step. The searches go through SceneManager::VisitLiveRoots
 * and look at active objects only. Destroy and DontDestroyOnLoad hand the work on to the engine or
 * to Lifecycle.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

// The first Transform is put in place directly, because AttachComponent copies the pose of an
// existing one. From here on components_[0] and transform_ name the same object.
GameObject::GameObject() {
  auto transform = std::make_unique<Transform>();
  transform_ = transform.get();
  components_.push_back(std::move(transform));
  components_[0]->gameObject_ = this;
}

GameObject::~GameObject() {
  // Children first, then components in reverse order, so components can still reach their
  // object's Transform while they are freed.
  children_.clear();
  while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name) {
  Engine* engine = Engine::Current();
  VESTREL_ASSERT(engine != nullptr, "GameObject::Create needs a running engine");
  if (!engine) return nullptr;
  Scene& scene = engine->activeScene();
  auto go = std::make_unique<GameObject>();
  go->SetName(std::move(name));
  go->scene_ = &scene;
  GameObject* raw = go.get();
  scene.roots_.push_back(std::move(go));
  // Comes last: an object can only become active once it belongs to a running scene and the scene
  // owns it.
  Lifecycle::RefreshActivation(*raw);
  return raw;
}

std::unique_ptr<GameObject> GameObject::CreateTemplate(std::string name) {
  auto go = std::make_unique<GameObject>();
  go->SetName(std::move(name));
  // With no scene and no activation call, activeInHierarchy_ keeps its initial false.
  // VisitDepthFirst therefore lets templates through by their flag.
  Lifecycle::SetSceneRecursive(*go, nullptr, true);
  return go;
}

GameObject* GameObject::CreateChild(std::string name) {
  auto child = std::make_unique<GameObject>();
  child->SetName(std::move(name));
  child->LinkParent(this);
  // The child takes this object's scene and template flag before activation is worked out, so a
  // child of a template is itself part of the template.
  Lifecycle::SetSceneRecursive(*child, scene_, isTemplate_);
  GameObject* raw = child.get();
  children_.push_back(std::move(child));
  Lifecycle::RefreshActivation(*raw);
  return raw;
}

void GameObject::SetActive(bool active) {
  // Setting the flag to the value it already has must not refresh activation again.
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Lifecycle::RefreshActivation(*this);
}

void GameObject::LinkParent(GameObject* parent) {
  parent_ = parent;
  transform_->hasParent_ = parent != nullptr;
}

// Takes ownership and returns a plain pointer, or null for null. An ordinary component is stored
// with its gameObject_ set before Lifecycle hears of it. A Transform goes another way: it replaces
// slot 0 and returns without calling OnComponentAttached.
Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
  if (!component) return nullptr;
  Component* raw = component.get();
  raw->gameObject_ = this;
  if (auto* newTransform = ObjectCast<Transform>(raw)) {
    // A Transform subclass (RectTransform) takes the place of the plain Transform.
    Transform* old = transform();
    // The pose has to be read now, since storing the new Transform in slot 0 frees the old one.
    // Pointers to the old one held elsewhere dangle after that.
    newTransform->SetLocalPosition(old->localPosition());
    newTransform->SetLocalRotation(old->localRotation());
    newTransform->SetLocalScale(old->localScale());
    if (isTemplate_) raw->UseAssetInstanceId();
    // This path runs no attach step, so the newcomer inherits whether Awake has already happened.
    raw->awoken_ = old->awoken_;
    newTransform->hasParent_ = parent_ != nullptr;
    components_[0] = std::move(component);
    transform_ = newTransform;
    return raw;
  }
  components_.push_back(std::move(component));
  Lifecycle::OnComponentAttached(*raw);
  return raw;
}

Component* GameObject::AddComponent(std::string_view typeName) {
  const TypeInfo* type = TypeRegistry::Find(typeName);
  // The IsA test is what makes the static_cast below valid; CanCreate rules out types that cannot
  // be made by name.
  if (!type || !type->IsA(Component::StaticType()) || !type->CanCreate()) {
    Log::Error(Str("AddComponent: ", typeName, " is not a component type that can be created"));
    return nullptr;
  }
  std::unique_ptr<Object> made = type->Create();
  std::unique_ptr<Component> component(static_cast<Component*>(made.release()));
  return AttachComponent(std::move(component));
}

// Looks at direct children only, inactive ones too; among equal names the first in order wins.
GameObject* GameObject::FindChild(std::string_view name) const {
  for (const auto& child : children_)
    if (child->name() == name) return child.get();
  return nullptr;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  if (nameOrPath.empty()) return nullptr;
  bool rootOnly = nameOrPath.front() == '/';
  if (rootOnly) nameOrPath.remove_prefix(1);
  size_t slash = nameOrPath.find('/');
  GameObject* found = nullptr;
  // A bare name is searched at every depth. With a slash anywhere, the first part must be a root:
  // "Canvas/Panel/OkButton" gives root "Canvas" and rest "Panel/OkButton", while "/Canvas" gives
  // an empty rest and so finds the root itself.
  if (slash == std::string_view::npos && !rootOnly) {
    SceneManager::VisitLiveRoots([&](GameObject& root) {
      root.VisitDepthFirst(false, [&](const GameObject& go) {
        if (go.name() == nameOrPath) found = const_cast<GameObject*>(&go);
        return found == nullptr;
      });
      return found == nullptr;
    });
    return found;
  }
  std::string_view rootName = nameOrPath.substr(0, slash);
  std::string_view rest =
      slash == std::string_view::npos ? std::string_view() : nameOrPath.substr(slash + 1);
  SceneManager::VisitLiveRoots([&](GameObject& root) {
    if (root.name() == rootName && root.activeInHierarchy()) {
      // When the rest of the path leads nowhere or to an inactive object, found stays null and the
      // next root of the same name is tried.
      Transform* t = rest.empty() ? root.transform() : root.transform()->Find(rest);
      if (t && t->gameObject()->activeInHierarchy()) found = t->gameObject();
    }
    return found == nullptr;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  SceneManager::VisitLiveRoots([&](GameObject& root) {
    root.VisitDepthFirst(false, [&](const GameObject& go) {
      if (go.tag() == tag) out.push_back(const_cast<GameObject*>(&go));
      return true;
    });
    return true;
  });
  return out;
}

void Destroy(Object* object, float delaySeconds) {
  if (!object) return;
  Engine* engine = Engine::Current();
  if (engine && delaySeconds > 0) {
    engine->ScheduleDestroy(*object, delaySeconds);
    return;
  }
  // Reached at once for a zero or negative delay, and also when no engine is there to keep a
  // timer.
  Lifecycle::MarkDestroy(*object);
}

void DontDestroyOnLoad(GameObject* object) {
  Engine* engine = Engine::Current();
  if (!object || !engine) return;
  GameObject* root = object;
  while (root->parent()) root = root->parent();
  Scene* persistent = &engine->persistentScene();
  // Scenes own whole trees, so the root is what moves, with everything below it. A root that
  // already survives loads is left alone.
  if (root->scene() == persistent) return;
  if (root->isTemplate() || !root->scene()) {
    Log::Warning(Str("DontDestroyOnLoad: ", root->name(), " is not in a running scene"));
    return;
  }
  engine->MoveRootToScene(*root, *persistent);
}

VESTREL_TYPE(GameObject) {}

}  // namespace engine
