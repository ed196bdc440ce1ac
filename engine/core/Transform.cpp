/*
 * Stores position, rotation and scale relative to the parent and derives world values on demand by
 * folding the chain of parents. World setters convert back through the parent's pose before
 * storing. The tree itself lives in the owning lists of GameObject and Scene, so SetParent and the
 * sibling methods move unique_ptrs within or between those lists.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

struct Pose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale{1, 1, 1};
};

// The world pose of `t`, folded from the root down in one walk.
Pose WorldPose(const Transform* t) {
  // The nearest 64 nodes fit on the stack, so ordinary trees need no allocation for this walk.
  const Transform* chain[64];
  int depth = 0;
  std::vector<const Transform*> deep;  // only for unusually deep trees
  for (const Transform* p = t; p; p = p->parent()) {
    if (depth < 64)
      chain[depth++] = p;
    else
      deep.push_back(p);
  }
  Pose pose;
  auto apply = [&pose](const Transform* node) {
    // Position comes first because it needs the parent's rotation and scale, which the next two
    // steps overwrite. Without rotation, a parent at x = 10 with scale 2 puts a child at local x =
    // 1 at 10 + 2 * 1 = 12.
    pose.position =
        pose.position + pose.rotation * Vector3::Scale(pose.scale, node->localPosition());
    pose.rotation = pose.rotation * node->localRotation();
    pose.scale = Vector3::Scale(pose.scale, node->localScale());
  };
  // `deep` holds the nodes closest to the root, with the root last, so it is applied first and
  // backwards.
  for (auto it = deep.rbegin(); it != deep.rend(); ++it) apply(*it);
  for (int i = depth - 1; i >= 0; --i) apply(chain[i]);
  return pose;
}

// An axis with scale 0 yields 0 instead of infinity or NaN; the original value on that axis cannot
// be recovered.
float SafeDivide(float a, float b) { return b != 0.0f ? a / b : 0.0f; }

// Finds the list that owns `go`: its parent's children, else its scene's roots. Null means a root
// without a scene, which SetParent treats as a template root.
std::vector<std::unique_ptr<GameObject>>* SiblingList(GameObject* go) {
  if (go->parent())
    return const_cast<std::vector<std::unique_ptr<GameObject>>*>(&go->parent()->children());
  if (go->scene())
    return const_cast<std::vector<std::unique_ptr<GameObject>>*>(&go->scene()->rootObjects());
  return nullptr;
}

}  // namespace

Vector3 Transform::WalkedPosition() const { return WorldPose(this).position; }
Quaternion Transform::rotation() const { return WorldPose(this).rotation; }
Vector3 Transform::lossyScale() const { return WorldPose(this).scale; }
TransformPose Transform::worldPose() const {
  Pose pose = WorldPose(this);
  return {pose.position, pose.rotation, pose.scale};
}

void Transform::SetPosition(Vector3 p) {
  Transform* par = parent();
  localPosition_ = par ? par->InverseTransformPoint(p) : p;
}

void Transform::SetRotation(Quaternion q) {
  Transform* par = parent();
  // World rotation is parent * local, so the parent's inverse has to stand on the left.
  localRotation_ = par ? par->rotation().Inverse() * q : q;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  Pose pose = WorldPose(this);
  return pose.position + pose.rotation * Vector3::Scale(pose.scale, local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Pose pose = WorldPose(this);
  // Undoes TransformPoint in reverse order: offset, rotation, then scale. For a parent at x = 10
  // with scale 2, world x = 12 gives (12 - 10) / 2 = 1.
  Vector3 v = pose.rotation.Inverse() * (world - pose.position);
  return {SafeDivide(v.x, pose.scale.x), SafeDivide(v.y, pose.scale.y),
          SafeDivide(v.z, pose.scale.z)};
}

void Transform::Translate(Vector3 delta, bool selfSpace) {
  // In self space the delta is rotated but not scaled, so a length of 1 moves the object one world
  // unit whatever its scale.
  SetPosition(position() + (selfSpace ? rotation() * delta : delta));
}

void Transform::Rotate(Vector3 eulerDegrees) {
  // Multiplying on the right turns the object about its own axes, not its parent's.
  localRotation_ = localRotation_ * Quaternion::Euler(eulerDegrees);
}

Transform* Transform::parent() const {
  GameObject* go = gameObject();
  return go && go->parent() ? go->parent()->transform() : nullptr;
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return const_cast<Transform*>(t);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* go = gameObject();
  GameObject* target = newParent ? newParent->gameObject() : nullptr;
  // Nothing to do when the parent stays the same. A root without a scene passes this test on
  // purpose to reach the error below.
  if (target == go->parent() && (target || go->scene())) return;
  // IsChildOf also counts the transform itself, so self-parenting is refused too. A cycle would
  // make every walk up the parents endless.
  if (target && newParent->IsChildOf(this)) {
    Log::Error(Str("SetParent: ", target->name(), " is inside ", go->name()));
    return;
  }
  std::vector<std::unique_ptr<GameObject>>* from = SiblingList(go);
  if (!from) {
    Log::Error(Str("SetParent: ", go->name(), " is a template root and stays with its owner"));
    return;
  }
  // World values depend on the parent chain, so they must be read before the object is relinked.
  Vector3 worldPosition = position();
  Quaternion worldRotation = rotation();
  Vector3 worldScale = lossyScale();

  auto it = std::find_if(from->begin(), from->end(),
                         [go](const std::unique_ptr<GameObject>& p) { return p.get() == go; });
  // Takes ownership before the erase, which would otherwise destroy the object.
  std::unique_ptr<GameObject> self = std::move(*it);
  from->erase(it);

  if (target) {
    go->LinkParent(target);
    Lifecycle::SetSceneRecursive(*go, target->scene_, target->isTemplate_);
    target->children_.push_back(std::move(self));
  } else {
    Scene* scene = go->scene_;
    // A child taken out of a template has no scene, so it joins the active one and loses its
    // template mark.
    if (!scene) scene = &Engine::Current()->activeScene();
    go->LinkParent(nullptr);
    Lifecycle::SetSceneRecursive(*go, scene, false);
    scene->roots_.push_back(std::move(self));
  }
  if (worldPositionStays) {
    // These setters already see the new parent. Scale is divided per axis: world scale 6 under a
    // parent of scale 2 becomes local 3. Without worldPositionStays the local values are kept, and
    // the object's world pose follows the new parent.
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    Vector3 parentScale = newParent ? newParent->lossyScale() : Vector3::one();
    localScale_ = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                   SafeDivide(worldScale.z, parentScale.z)};
  }
  // Runs last, when the object is owned, linked and placed in its new scene.
  Lifecycle::RefreshActivation(*go);
}

int Transform::childCount() const { return static_cast<int>(gameObject()->children().size()); }

Transform* Transform::GetChild(int index) const {
  const auto& children = gameObject()->children();
  if (index < 0 || static_cast<size_t>(index) >= children.size()) {
    Log::Error(Str("GetChild: index ", index, " out of range on ", gameObject()->name()));
    return nullptr;
  }
  return children[static_cast<size_t>(index)]->transform();
}

// Walks the path part by part: "../Gun//Tip" goes to the parent, then Gun, then Tip, skipping the
// empty part. A leading slash is skipped as well and does not restart at the root. An empty path
// returns this transform; a missing child or a step above the root returns null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty() && current) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      current = current->parent();
      continue;
    }
    GameObject* child = current->gameObject()->FindChild(part);
    current = child ? child->transform() : nullptr;
  }
  return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  GameObject* go = gameObject();
  auto* list = SiblingList(go);
  if (!list) return 0;
  for (size_t i = 0; i < list->size(); ++i)
    if ((*list)[i].get() == go) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  GameObject* go = gameObject();
  auto* list = SiblingList(go);
  if (!list || list->empty()) return;
  int from = GetSiblingIndex();
  int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
  if (from == to) return;
  std::unique_ptr<GameObject> self = std::move((*list)[static_cast<size_t>(from)]);
  // `to` is the final index, counted after the removal: moving A in A B C D to 2 leaves B C D,
  // then gives B C A D.
  list->erase(list->begin() + from);
  list->insert(list->begin() + to, std::move(self));
}

void Transform::SetAsLastSibling() {
  auto* list = SiblingList(gameObject());
  if (list) SetSiblingIndex(static_cast<int>(list->size()) - 1);
}

// Each detached child leaves the list, so index 0 is always the next one; children keep their
// order and world pose.
void Transform::DetachChildren() {
  while (childCount() > 0) GetChild(0)->SetParent(nullptr, true);
}

// Only the local values are registered, since the world values are derived from them.
VESTREL_TYPE(Transform) {
  type.Field("localPosition", &Transform::localPosition_);
  type.Field("localRotation", &Transform::localRotation_);
  type.Field("localScale", &Transform::localScale_);
}

}  // namespace engine
