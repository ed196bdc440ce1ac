/*
 * Copies an object tree in two passes and then places the copy. TreeCopier first builds every
 * object and component, noting each source and its counterpart; only then does it copy field
 * values, so that references within the tree can be pointed at the copy. Make sets name and pose
 * while the copy is still detached, and Attach gives it a scene and an owner before activation
 * runs. A TreeCopier serves one copy, since its tables are never cleared.
 */
#include "engine/core/Instantiate.h"

#include <typeinfo>

#include "engine/core/Assert.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"

namespace engine {

// Builds copies detached from any scene, so no hook runs until the copy is attached.
class TreeCopier {
 public:
  std::unique_ptr<GameObject> Copy(const GameObject& source) {
    auto copy = std::make_unique<GameObject>();
    copy->SetName(source.name());
    copy->layer_ = source.layer_;
    copy->tag_ = source.tag_;
    copy->activeSelf_ = source.activeSelf_;
    // Objects and components both go into the map, so a Ref to either kind can be retargeted.
    remap_.map[&source] = copy.get();
    for (size_t i = 0; i < source.components_.size(); ++i) {
      const Component& from = *source.components_[i];
      Component* to = nullptr;
      // The new object already has a plain Transform, so that one is reused. The test is for the
      // exact type: a RectTransform fails it, is made anew and replaces slot 0 through
      // AttachComponent.
      if (i == 0 && typeid(from) == typeid(Transform)) {
        to = copy->transform();
      } else if (std::unique_ptr<Component> made = MakeLike(from)) {
        to = copy->AttachComponent(std::move(made));  // detached: no hooks run
      }
      // A component that could not be made gets no entry in the tables; the rest of the tree is
      // still copied.
      if (!to) continue;
      // The enabled flag is state of the copy too: a disabled behaviour stays disabled.
      if (auto* behaviour = dynamic_cast<const Behaviour*>(&from))
        static_cast<Behaviour*>(to)->SetEnabled(behaviour->enabled());
      remap_.map[&from] = to;
      pairs_.emplace_back(&from, to);
    }
    for (const auto& child : source.children_) {
      std::unique_ptr<GameObject> childCopy = Copy(*child);
      childCopy->LinkParent(copy.get());
      copy->children_.push_back(std::move(childCopy));
    }
    return copy;
  }

  // Second pass, once every counterpart exists: field values with Refs retargeted.
  void CopyFields() {
    // Waiting until now matters when a component on the root refers to a child: during Copy the
    // root's components are made before the child's copy exists.
    for (auto& [from, to] : pairs_)
      from->GetType().CopyFields(static_cast<Object*>(to), static_cast<const Object*>(from),
                                 &remap_);
  }

  static GameObject* Attach(std::unique_ptr<GameObject> copy, Transform* parent) {
    GameObject* raw = copy.get();
    if (parent) {
      GameObject* p = parent->gameObject();
      raw->LinkParent(p);
      // Scene and template flag come from the new parent, so a copy placed under a template
      // becomes part of that template and runs no hooks.
      Lifecycle::SetSceneRecursive(*raw, p->scene_, p->isTemplate_);
      p->children_.push_back(std::move(copy));
    } else {
      Engine* engine = Engine::Current();
      VESTREL_ASSERT(engine != nullptr, "Instantiate at the top level needs a running engine");
      // The copy is still owned by the local pointer here, so it is freed on return.
      if (!engine) return nullptr;
      Scene& scene = engine->activeScene();
      Lifecycle::SetSceneRecursive(*raw, &scene, false);
      scene.roots_.push_back(std::move(copy));
    }
    Lifecycle::RefreshActivation(*raw);
    return raw;
  }

 private:
  // Creates an empty component of the source's type, or logs and returns null. A class without its
  // own reflection reports its ancestor's type, so Create would yield the ancestor; comparing
  // typeid catches that.
  static std::unique_ptr<Component> MakeLike(const Component& source) {
    const TypeInfo& type = source.GetType();
    std::unique_ptr<Object> made = type.Create();
    auto* component = dynamic_cast<Component*>(made.get());
    if (!component || typeid(*component) != typeid(source)) {
      Log::Error(Str("Instantiate: a component of ", source.gameObject()->name(), " (",
                     typeid(source).name(),
                     ") cannot be copied: its class lacks VESTREL_OBJECT "
                     "and VESTREL_TYPE"));
      return nullptr;
    }
    made.release();
    return std::unique_ptr<Component>(component);
  }

  RemapContext remap_;
  std::vector<std::pair<const Component*, Component*>> pairs_;
};

namespace {

GameObject* Make(const GameObject& original, Transform* parent, const Vector3* position,
                 const Quaternion* rotation) {
  TreeCopier copier;
  std::unique_ptr<GameObject> copy = copier.Copy(original);
  copier.CopyFields();
  copy->SetName(original.name() + "(Clone)");
  // The pose is set before the copy is attached, so its Awake and OnEnable already see it.
  Transform* t = copy->transform();
  // A given position is in world space but is stored relative to the parent. Under an unrotated,
  // unscaled parent at (10, 0, 0), a position of (12, 0, 0) becomes (2, 0, 0). Likewise the
  // inverse of the parent's rotation cancels the part the parent will add.
  if (position) t->SetLocalPosition(parent ? parent->InverseTransformPoint(*position) : *position);
  if (rotation) t->SetLocalRotation(parent ? parent->rotation().Inverse() * *rotation : *rotation);
  return TreeCopier::Attach(std::move(copy), parent);
}

}  // namespace

GameObject* Instantiate(const GameObject& original) {
  return Make(original, nullptr, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
  return Make(original, parent, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                        Transform* parent) {
  return Make(original, parent, &position, &rotation);
}

}  // namespace engine
