/*
 * Converts between a rectangle's anchor fields and the Transform's local position, and maps screen
 * points into the rectangle. Sync settles which side changed last: the remembered local position
 * and parent show whether the Transform was moved from outside. Setters that alter the rectangle
 * go through Change, which settles pending moves in the subtree before the edit and places the
 * descendants again after it. Reading a rectangle asks the parent for its own first, so pending
 * work is settled up the chain.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/FastCast.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Geometry.h"

namespace engine {

VESTREL_TYPE(RectTransform) {
  type.Field("anchorMin", &RectTransform::anchorMin_);
  type.Field("anchorMax", &RectTransform::anchorMax_);
  type.Field("anchoredPosition", &RectTransform::anchoredPosition_);
  type.Field("sizeDelta", &RectTransform::sizeDelta_);
  type.Field("pivot", &RectTransform::pivot_);
}

namespace {

float Get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
void Put(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

}  // namespace

Rect RectTransform::ParentRect() const {
  if (auto* p = FastCast<RectTransform>(parent())) return p->rect();
  return Rect();
}

// Parent x -100 and width 200, anchors 0 and 1, pivot 0.25: lo is -100, hi is 100, and the
// reference is -50. With equal anchors the pivot drops out.
Vector2 RectTransform::AnchorReference(const Rect& pr) const {
  Vector2 lo(pr.x + pr.width * anchorMin_.x, pr.y + pr.height * anchorMin_.y);
  Vector2 hi(pr.x + pr.width * anchorMax_.x, pr.y + pr.height * anchorMax_.y);
  return Vector2(lo.x + (hi.x - lo.x) * pivot_.x, lo.y + (hi.y - lo.y) * pivot_.y);
}

void RectTransform::Apply() const {
  Vector2 ref = AnchorReference(ParentRect());
  // Only x and y are replaced; the depth set through the Transform is kept.
  Vector3 local = localPosition();
  local.x = ref.x + anchoredPosition_.x;
  local.y = ref.y + anchoredPosition_.y;
  const_cast<RectTransform*>(this)->SetLocalPosition(local);
  // Remembering what was written lets Sync tell this placement from a move made by others. Without
  // it the next Sync would take our own write for an outside move.
  appliedLocal_ = local;
  appliedParent_ = Ref<Transform>(parent());
  applied_ = true;
}

// The first call places the element from its fields. After that, a changed local position wins
// over the fields, and a changed parent alone makes the fields win.
void RectTransform::Sync() const {
  if (!applied_) {
    Apply();
    return;
  }
  Vector3 local = localPosition();
  Ref<Transform> currentParent(parent());
  if (local != appliedLocal_) {
    // Moved through the Transform: the new place is the truth.
    Vector2 ref = AnchorReference(ParentRect());
    // With the reference at 50, a Transform moved to local x 80 gets the anchored x 30.
    anchoredPosition_ = Vector2(local.x - ref.x, local.y - ref.y);
    appliedLocal_ = local;
    appliedParent_ = currentParent;
  } else if (!(currentParent == appliedParent_)) {
    Apply();  // re-parented keeping the local pose: the anchored position stays
  }
}

// Must run while the old sizes still hold: a pending move is measured from the parent's rectangle,
// and measured after the change it would give a wrong anchored position. A child that is not a
// RectTransform ends the walk on that branch.
void RectTransform::PrepareTree() const {
  for (const auto& child : gameObject()->children()) {
    if (auto* rt = FastCast<RectTransform>(child->transform())) {
      rt->Sync();
      rt->PrepareTree();
    }
  }
}

void RectTransform::ApplyTree() const {
  for (const auto& child : gameObject()->children()) {
    if (auto* rt = FastCast<RectTransform>(child->transform())) {
      // A child is placed before its own children, whose places depend on its rectangle.
      rt->Apply();
      rt->ApplyTree();
    }
  }
}

// `change` should only assign fields. Values derived from the current state are worked out before
// the call, as the offset setters do.
template <typename F>
void RectTransform::Change(F&& change) {
  Sync();
  PrepareTree();
  change();
  Apply();
  ApplyTree();
}

Vector2 RectTransform::anchoredPosition() const {
  Sync();
  return anchoredPosition_;
}

void RectTransform::SetAnchorMin(Vector2 v) {
  if (v == anchorMin_) return;
  Change([&] { anchorMin_ = v; });
}

void RectTransform::SetAnchorMax(Vector2 v) {
  if (v == anchorMax_) return;
  Change([&] { anchorMax_ = v; });
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  if (min == anchorMin_ && max == anchorMax_) return;
  Change([&] {
    anchorMin_ = min;
    anchorMax_ = max;
  });
}

void RectTransform::SetPivot(Vector2 v) {
  if (v == pivot_) return;
  Change([&] { pivot_ = v; });
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  // Takes in a pending move first; otherwise the comparison below could match an outdated value
  // and ignore the call.
  Sync();
  if (v == anchoredPosition_) return;
  anchoredPosition_ = v;
  Apply();  // moving does not change the own rectangle: children keep their local places
}

void RectTransform::SetSizeDelta(Vector2 v) {
  if (v == sizeDelta_) return;
  Change([&] { sizeDelta_ = v; });
}

Vector2 RectTransform::offsetMin() const {
  Vector2 a = anchoredPosition();
  return Vector2(a.x - sizeDelta_.x * pivot_.x, a.y - sizeDelta_.y * pivot_.y);
}

Vector2 RectTransform::offsetMax() const {
  Vector2 a = anchoredPosition();
  return Vector2(a.x + sizeDelta_.x * (1 - pivot_.x), a.y + sizeDelta_.y * (1 - pivot_.y));
}

// Moves the lower-left corner and leaves the upper-right one in place. Size 100, pivot 0.5,
// position 0: the corner is at -50; setting -30 gives offset 20, size 80 and position 10, and the
// other corner stays at 10 + 40 = 50.
void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 offset = v - offsetMin();
  Vector2 size = sizeDelta_ - offset;
  Vector2 pos = anchoredPosition() + Vector2(offset.x * (1 - pivot_.x), offset.y * (1 - pivot_.y));
  Change([&] {
    sizeDelta_ = size;
    anchoredPosition_ = pos;
  });
}

// The mirror case: the lower-left corner stays, so growth adds to the size and the position moves
// by the pivot's share of it.
void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 offset = v - offsetMax();
  Vector2 size = sizeDelta_ + offset;
  Vector2 pos = anchoredPosition() + Vector2(offset.x * pivot_.x, offset.y * pivot_.y);
  Change([&] {
    sizeDelta_ = size;
    anchoredPosition_ = pos;
  });
}

Rect RectTransform::rect() const {
  Sync();
  Rect pr = ParentRect();
  // Parent width 400, anchors 0 and 1, sizeDelta -20: the width is 380, and with pivot 0.5 x
  // starts at -190.
  Vector2 size(pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
               pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y);
  return Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int a = static_cast<int>(axis);
  Rect pr = ParentRect();
  float parentSize = a == 0 ? pr.width : pr.height;
  Vector2 delta = sizeDelta_;
  // Parent 400, anchors 0.25 and 0.75, wanted size 300: the anchors already span 200, so the delta
  // is 100.
  Put(delta, a, size - parentSize * (Get(anchorMax_, a) - Get(anchorMin_, a)));
  SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  bool end = edge == Edge::Top || edge == Edge::Right;
  float anchor = end ? 1.0f : 0.0f;
  Vector2 min = anchorMin_, max = anchorMax_, delta = sizeDelta_, pos = anchoredPosition();
  Put(min, axis, anchor);
  Put(max, axis, anchor);
  Put(delta, axis, size);
  float p = Get(pivot_, axis);
  // At the right or top edge, inward is negative: inset 10, size 50, pivot 0.5 gives -10 - 25 =
  // -35; at the left or bottom it gives 10 + 25 = 35.
  Put(pos, axis, end ? -inset - size * (1 - p) : inset + size * p);
  Change([&] {
    anchorMin_ = min;
    anchorMax_ = max;
    sizeDelta_ = delta;
    anchoredPosition_ = pos;
  });
}

void RectTransform::GetLocalCorners(Vector3 out[4]) const {
  Rect r = rect();
  out[0] = Vector3(r.xMin(), r.yMin(), 0);
  out[1] = Vector3(r.xMax(), r.yMin(), 0);
  out[2] = Vector3(r.xMax(), r.yMax(), 0);
  out[3] = Vector3(r.xMin(), r.yMax(), 0);
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
  // Comes first because it also syncs, so the position read next is up to date.
  GetLocalCorners(out);
  Vector3 position = this->position();
  Quaternion rotation = this->rotation();
  Vector3 scale = lossyScale();
  for (int i = 0; i < 4; ++i) out[i] = position + rotation * Vector3::Scale(scale, out[i]);
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screen, const Camera* camera,
                                            Vector2& local) const {
  Sync();
  Ray ray;
  if (camera) {
    ray = camera->ScreenPointToRay(screen);
  } else {
    // The overlay ray starts far behind the interface and runs along +z, so a tilted element is
    // hit as well.
    ray.origin = Vector3(screen.x, screen.y, -1e6f);
    ray.direction = Vector3(0, 0, 1);
  }
  Plane plane(rotation() * Vector3::forward(), position());
  float along = Vector3::Dot(ray.direction, plane.normal);
  // The ray runs almost parallel to the plane; dividing by this would give a huge or infinite
  // distance. `local` is left untouched.
  if (std::fabs(along) < 1e-6f) return false;
  // Solves dot(origin + t * direction, normal) + distance = 0 for t.
  float enter = (-Vector3::Dot(ray.origin, plane.normal) - plane.distance) / along;
  Vector3 p = InverseTransformPoint(ray.GetPoint(enter));
  local = Vector2(p.x, p.y);
  return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen, const Camera* camera) const {
  Vector2 local;
  if (!ScreenPointToLocalPoint(screen, camera, local)) return false;
  Rect r = rect();
  // All four edges count as inside, so a point on the border shared by two rectangles is in both.
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace engine
