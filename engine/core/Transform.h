#pragma once
// Transform: position, rotation (quaternion) and scale of a GameObject relative to its parent,
// and the object's place in the hierarchy. Every GameObject has exactly one, as its first
// component. World values are derived from the parent chain on request.

#include <cmath>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A transform's place in world space, all three parts at once.
struct TransformPose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale{1, 1, 1};  // lossy, as lossyScale()
};

class Transform : public Component {
  VESTREL_OBJECT(Transform, Component)
 public:
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) { localPosition_ = p; }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) { localRotation_ = q; }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) { localScale_ = s; }

  // A root's world position is its local one folded with the identity (the same bits the walk up
  // the parents gives: a finite component keeps its value, a zero becomes +0). Inline: battle
  // queries read many root positions each frame.
  Vector3 position() const {
    if (!hasParent_) {
      const Vector3 p = localPosition_;
      if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
        return {p.x + 0.0f, p.y + 0.0f, p.z + 0.0f};
    }
    return WalkedPosition();
  }
  void SetPosition(Vector3 p);
  Quaternion rotation() const;
  void SetRotation(Quaternion q);
  // Product of the scales up the chain (exact without rotated non-uniform parents).
  Vector3 lossyScale() const;
  // position(), rotation() and lossyScale() from one walk up the parents, for systems that read
  // all three every frame.
  TransformPose worldPose() const;

  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { localRotation_ = Quaternion::Euler(e); }

  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  Vector3 forward() const { return rotation() * Vector3::forward(); }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return rotation().Inverse() * world; }

  // Moves by `delta` in world space (or in this transform's own axes when `selfSpace`).
  void Translate(Vector3 delta, bool selfSpace = false);
  // Rotates by Euler angles in degrees about the local axes.
  void Rotate(Vector3 eulerDegrees);

  // Hierarchy.
  Transform* parent() const;
  Transform* root() const;
  // Moves this object under `parent` (null: the top level of its scene). With
  // `worldPositionStays` the world pose is kept, otherwise the local pose is.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  // A descendant by name or slash path ("Panel/OkButton"); ".." steps up. Inactive ones too.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* other) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  void DetachChildren();

 private:
  friend class GameObject;
  Vector3 WalkedPosition() const;

  bool hasParent_ = false;  // kept by GameObject whenever its parent changes
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
};

}  // namespace engine
