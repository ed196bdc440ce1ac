/*
 * Prepares the enabled canvases before each drawn frame, then walks their element trees to draw,
 * hit-test or measure them. UpdateAllCanvases fixes each canvas's role, sizes the overlay roots,
 * rebuilds layouts and measures world-space canvases, in that order because each step reads what
 * the earlier ones wrote. Drawing, raycasts and bounds share one walk, Traverse, which carries
 * pose, clip and group effect down the tree and hands each graphic to a visitor, so hit depth
 * follows drawing order. A nested canvas either draws separately or is drawn by the walk of the
 * canvas above it, as separate_ decides.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/EngineContext.h"
#include "engine/core/FastCast.h"
#include "engine/core/GameObject.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

VESTREL_TYPE(Canvas) {
  type.Field("renderMode", &Canvas::renderMode_);
  type.Field("sortingOrder", &Canvas::sortingOrder_);
  type.Field("overrideSorting", &Canvas::overrideSorting_);
  type.Field("sortingLayerName", &Canvas::sortingLayerName_);
  type.Field("scaleMode", &Canvas::scaleMode_);
  type.Field("referenceResolution", &Canvas::referenceResolution_);
  type.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight_);
  type.Field("screenMatchMode", &Canvas::screenMatchMode_);
  type.Field("scaleFactor", &Canvas::scaleFactor_);
  type.Field("worldCamera", &Canvas::worldCamera_);
}

namespace {

// Non-owning pointers, each canvas at most once: OnEnable looks before it adds, and OnDisable and
// the destructor remove.
struct EnabledCanvasList {
  std::vector<Canvas*> list;
};
std::vector<Canvas*>& EnabledCanvases() { return EngineContext::Get<EnabledCanvasList>().list; }

// The labels of the figures drawn in a frame: the draw list only points at its texts, so they
// are kept until the next frame is prepared.
struct FigureLabels {
  // A deque because push_back leaves existing strings where they are; a vector could move them
  // while the draw list still points at them.
  std::deque<std::string> list;
};

// Lays the canvases out before each drawn frame.
class UiPreparer : public FramePreparer {
 public:
  void PrepareFrame(int w, int h) override {
    EngineContext::Get<FigureLabels>().list.clear();
    Canvas::UpdateAllCanvases(w, h);
  }
};

void EnsurePreparer() {
  static UiPreparer preparer;
  preparer.RegisterPreparer();
}

// Passed by value down the walk, so what an element changes reaches its descendants but not its
// siblings.
struct WalkState {
  CanvasGroup::Effect group;
  bool clipped = false;
  Rect clip;
  WorldPose pose;  // of the node being visited, composed down the tree
};

// The child's world pose from its parent's, as the Transform computes it, without walking up.
WorldPose Compose(const WorldPose& parent, const Transform& t) {
  // Scale applies first, then rotation, then the parent's position. With a parent at x = 10, scale
  // 2 and no rotation, a child at local x = 3 lands at 10 + 2 * 3 = 16.
  WorldPose p;
  p.position = parent.position + parent.rotation * Vector3::Scale(parent.scale, t.localPosition());
  p.rotation = parent.rotation * t.localRotation();
  p.scale = Vector3::Scale(parent.scale, t.localScale());
  return p;
}

// The upright box around four points, so a rotated mask clips to its enclosing box: (0,10),
// (10,0), (20,10), (10,20) give a 20 by 20 box at the origin.
Rect ScreenBox(const Vector2 p[4]) {
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, p[i].x);
    x1 = std::max(x1, p[i].x);
    y0 = std::min(y0, p[i].y);
    y1 = std::max(y1, p[i].y);
  }
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

Canvas::Canvas() = default;

Canvas::~Canvas() {
  auto& list = EnabledCanvases();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Canvas::Awake() {
  // PlaceOnScreen and the bounds need a rectangle, which a plain Transform lacks.
  if (!dynamic_cast<RectTransform*>(transform())) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  EnsurePreparer();
  auto& list = EnabledCanvases();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Canvas::OnDisable() {
  auto& list = EnabledCanvases();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  UnregisterOverlay();
  UnregisterDrawable();
  // Cleared so that nothing treats the canvas as separate until UpdateRole decides again.
  separate_ = false;
}

// With a constant pixel size the setting counts at once; in the other modes this is the scale the
// last PlaceOnScreen worked out, so it lags a window change until the next frame is prepared.
float Canvas::scaleFactor() const {
  return scaleMode_ == ScaleMode::ConstantPixelSize ? (scaleFactor_ > 0 ? scaleFactor_ : 1)
                                                    : effectiveScale_;
}

void Canvas::SetScaleFactor(float s) {
  // Zero, negative, NaN and infinite values are ignored and the old factor stays.
  if (s > 0 && std::isfinite(s)) scaleFactor_ = s;
}

RectTransform* Canvas::rectTransform() const { return FastCast<RectTransform>(transform()); }

// Disabled canvases further up do not count, so disabling the outer canvas can turn a nested one
// into a root.
bool Canvas::isRootCanvas() const {
  for (GameObject* go = gameObject()->parent(); go; go = go->parent())
    for (Canvas* c : go->GetComponents<Canvas>())
      if (c->enabled()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() const {
  const Canvas* root = this;
  // Climbs to the top without stopping at the first match, so the last assignment is the outermost
  // enabled canvas.
  for (GameObject* go = gameObject()->parent(); go; go = go->parent())
    for (Canvas* c : go->GetComponents<Canvas>())
      if (c->enabled()) root = c;
  return const_cast<Canvas*>(root);
}

// A nested canvas follows its root's mode; its own renderMode_ has no effect while it is nested.
Canvas::RenderMode Canvas::effectiveRenderMode() const { return rootCanvas()->renderMode_; }

// Null for an overlay, whose world units are screen pixels. Otherwise the root's camera if it is
// usable, else the main camera, so a nested canvas's own worldCamera_ is not consulted.
const Camera* Canvas::eventCamera() const {
  if (effectiveRenderMode() == RenderMode::ScreenSpaceOverlay) return nullptr;
  Canvas* root = rootCanvas();
  if (Camera* c = root->worldCamera_.Get(); c && c->isActiveAndEnabled()) return c;
  return Camera::main();
}

int Canvas::drawLayer() const { return gameObject() ? gameObject()->layer() : 0; }

int Canvas::sortingLayerValue() const {
  return SortingLayer::GetLayerValueFromName(sortingLayerName_);
}

Vector3 Canvas::sortPosition() const { return transform() ? transform()->position() : Vector3{}; }

void Canvas::PlaceOnScreen(int w, int h) {
  float s = 1;
  if (scaleMode_ == ScaleMode::ScaleWithScreenSize && referenceResolution_.x > 0 &&
      referenceResolution_.y > 0) {
    if (screenMatchMode_ == ScreenMatchMode::Expand) {
      // The smaller ratio keeps the whole reference area visible: 1920x1080 on a 2400x1080 screen
      // gives min(1.25, 1) = 1, and the canvas becomes 2400 units wide.
      s = std::min(w / referenceResolution_.x, h / referenceResolution_.y);
    } else {
      // Blending logarithms makes doubling and halving cancel out. For an 800x600 reference on
      // 1600x300 the logs are 1 and -1; a match of 0.5 gives 2^0 = 1, where averaging the ratios 2
      // and 0.5 would give 1.25.
      float logW = std::log2(w / referenceResolution_.x),
            logH = std::log2(h / referenceResolution_.y);
      float m = std::clamp(matchWidthOrHeight_, 0.0f, 1.0f);
      s = std::exp2(logW + (logH - logW) * m);
    }
  } else if (scaleMode_ == ScaleMode::ConstantPixelSize) {
    s = scaleFactor_ > 0 ? scaleFactor_ : 1;
  }
  // A window of zero width or height yields zero or NaN here; the fallback keeps the divisions by
  // s below finite.
  if (!(s > 0) || !std::isfinite(s)) s = 1;
  effectiveScale_ = s;
  RectTransform* rt = rectTransform();
  if (!rt) return;
  // With both anchors on one point the size delta is the full size, not an addition to the
  // parent's. Size w / s times scale s then covers exactly w pixels.
  rt->SetAnchors(Vector2(0, 0), Vector2(0, 0));
  rt->SetPivot(Vector2(0.5f, 0.5f));
  rt->SetSizeDelta(Vector2(w / s, h / s));
  // An overlay covers the screen whatever its parents do: its world pose is set directly.
  Vector3 center(w * 0.5f, h * 0.5f, 0);
  if (rt->position() != center) rt->SetPosition(center);
  if (!(rt->rotation() == Quaternion::identity())) rt->SetRotation(Quaternion::identity());
  Vector3 parentScale = rt->parent() ? rt->parent()->lossyScale() : Vector3::one();
  auto safe = [](float v) { return v != 0 ? v : 1.0f; };
  // The parent's scale is divided out so that the world scale comes to s: for s = 2 under a parent
  // scaled 0.5 the local scale is 4. A parent scale of zero counts as 1 to avoid dividing by zero.
  Vector3 local(s / safe(parentScale.x), s / safe(parentScale.y), 1 / safe(parentScale.z));
  if (rt->localScale() != local) rt->SetLocalScale(local);
  rt->Refresh();
}

// Decided anew each frame, since enabling, reparenting or a mode change further up can alter it.
// The other registration is dropped first, so a canvas is not drawn by two passes; one that is not
// separate has neither.
void Canvas::UpdateRole() {
  separate_ = isRootCanvas() || overrideSorting_;
  RenderMode mode = effectiveRenderMode();
  if (separate_ && mode == RenderMode::ScreenSpaceOverlay) {
    UnregisterDrawable();
    RegisterOverlay();
  } else if (separate_) {
    UnregisterOverlay();
    RegisterDrawable();
  } else {
    UnregisterOverlay();
    UnregisterDrawable();
  }
}

void Canvas::UpdateAllCanvases(int w, int h) {
  // A copy, so that a canvas enabled or disabled during the update does not disturb the loops.
  std::vector<Canvas*> canvases = EnabledCanvases();
  // Roles are settled for all canvases first, because the walks read separate_ of nested canvases
  // as well as their own.
  for (Canvas* c : canvases)
    if (c->isActiveAndEnabled()) c->UpdateRole();
  for (Canvas* c : canvases)
    if (c->isActiveAndEnabled() && c->isRootCanvas() &&
        c->renderMode_ == RenderMode::ScreenSpaceOverlay)
      c->PlaceOnScreen(w, h);
  // Runs after the overlay roots have their size, which layouts inside them depend on, and before
  // the bounds, which need the final rectangles.
  LayoutRebuilder::RebuildAll();
  for (Canvas* c : canvases)
    if (c->isActiveAndEnabled() && c->separate_ &&
        c->effectiveRenderMode() == RenderMode::WorldSpace)
      c->bounds_ = c->ComputeBounds();
}

// Reflects the roles of the last UpdateRole; a canvas enabled since then is missing until the next
// frame is prepared.
std::vector<Canvas*> Canvas::separateCanvases() {
  std::vector<Canvas*> out;
  for (Canvas* c : EnabledCanvases())
    if (c->isActiveAndEnabled() && c->separate_) out.push_back(c);
  return out;
}

// Visits the graphics this canvas draws, in drawing order, with the canvas-group effect and the
// clip rectangle that apply to each. `toScreen` maps world points to screen pixels.
template <typename Visit>
void Canvas::Traverse(Visit&& visit) {
  // Groups above the canvas still fade or block it, but the walk starts unclipped, so masks above
  // a separate canvas do not cut it.
  WalkState start;
  if (GameObject* parent = gameObject()->parent()) {
    start.group = CanvasGroup::EffectOn(parent);
    start.pose = WorldPose::Of(parent->transform());
  }
  int depth = 0;
  auto walk = [&](auto&& self, GameObject* go, WalkState st) -> void {
    if (!go->activeInHierarchy()) return;
    // The element's canvas, groups and mask first; its graphics are drawn under their effect.
    bool masked = false;
    bool hasGraphic = false;
    for (const auto& c : go->components()) {
      Component* component = c.get();
      if (auto* canvas = FastCast<Canvas>(component)) {
        // A disabled or separate nested canvas ends the whole branch; a separate one draws it in
        // its own walk. The starting canvas is exempt, or it would draw nothing.
        if (go != gameObject() && (!canvas->enabled() || canvas->separate_)) return;
      } else if (auto* group = FastCast<CanvasGroup>(component)) {
        if (group->enabled()) st.group = group->Combine(st.group);
      } else if (auto* mask = FastCast<RectMask2D>(component)) {
        masked = masked || mask->enabled();
      } else {
        hasGraphic = hasGraphic || FastCast<Graphic>(component) != nullptr ||
                     FastCast<SkeletonAnimation>(component) != nullptr;
      }
    }
    RectTransform* rt = FastCast<RectTransform>(go->transform());
    if (rt) rt->Refresh();
    st.pose = Compose(st.pose, *go->transform());
    if (rt && masked) {
      Vector3 world[4];
      rt->GetLocalCorners(world);
      for (Vector3& corner : world) corner = st.pose.Apply(corner);
      Vector2 screen[4];
      for (int i = 0; i < 4; ++i) screen[i] = visit.ToScreen(world[i]);
      Rect box = ScreenBox(screen);
      // Nested masks only narrow the clip: x from 0 to 100 within an outer mask and 60 to 150 in
      // this one leaves 60 to 100.
      st.clip = st.clipped ? IntersectRects(st.clip, box) : box;
      st.clipped = true;
    }
    if (hasGraphic)
      for (const auto& c : go->components()) {
        // Depth rises for every active graphic, even one that the visitor then skips, so it stays
        // comparable within the canvas.
        if (auto* graphic = FastCast<Graphic>(c.get()); graphic && graphic->isActiveAndEnabled())
          visit(*graphic, st, depth++);
        // A skeleton figure on an element is drawn where its graphics would be.
        if constexpr (requires(SkeletonAnimation & f) { visit.Figure(f, st, *rt); })
          if (auto* figure = FastCast<SkeletonAnimation>(c.get());
              rt && figure && figure->isActiveAndEnabled() && figure->skeletonDataAsset())
            visit.Figure(*figure, st, *rt);
      }
    // Children come after their parent's graphics and in sibling order, so later ones are drawn on
    // top.
    for (size_t i = 0; i < go->children().size(); ++i) self(self, go->children()[i].get(), st);
  };
  walk(walk, gameObject(), start);
}

namespace {

struct DrawVisitor {
  UiDrawContext context;
  bool baseClipped = false;  // the camera viewport's clip, for world-space canvases
  Rect baseClip;
  Vector2 ToScreen(Vector3 world) const { return context.ToScreen(world); }
  // The element's clip, within the camera viewport's for world-space canvases.
  void ApplyClip(const WalkState& st) {
    if (baseClipped && st.clipped)
      context.out->SetClip(true, IntersectRects(baseClip, st.clip));
    else if (baseClipped)
      context.out->SetClip(true, baseClip);
    else
      context.out->SetClip(st.clipped, st.clip);
  }
  void operator()(Graphic& g, const WalkState& st, int) {
    if (st.group.alpha <= 0) return;
    ApplyClip(st);
    context.alpha = st.group.alpha;
    // Points at the walk's own state, which is valid only during this call, hence the reset after
    // Emit.
    context.pose = &st.pose;
    g.Emit(context);
    context.pose = nullptr;
  }
  // A figure's stand-in: the element's rectangle, mirrored by the figure's facing.
  void Figure(const SkeletonAnimation& figure, const WalkState& st, const RectTransform& rt) {
    if (st.group.alpha <= 0) return;
    ApplyClip(st);
    const Rect r = rt.rect();
    const float side = static_cast<float>(figure.facing());  // mirrored about the pivot
    // The pivot is local x = 0, so a side of -1 turns a span of -30 to 70 into 30 to -70.
    const float x0 = r.xMin() * side, x1 = r.xMax() * side;
    const Vector3 local[4] = {
        {x0, r.yMin(), 0}, {x1, r.yMin(), 0}, {x1, r.yMax(), 0}, {x0, r.yMax(), 0}};
    Vector2 screen[4];
    for (int i = 0; i < 4; ++i) screen[i] = context.ToScreen(st.pose.Apply(local[i]));
    std::deque<std::string>& labels = EngineContext::Get<FigureLabels>().list;
    labels.push_back(figure.placeholderLabel());
    context.out->AddFigurePlaceholder(screen, Color(1, 1, 1, st.group.alpha), labels.back(),
                                      figure.GetInstanceID());
  }
};

}  // namespace

void Canvas::EmitOverlay(DrawListBuilder& out, int, int) {
  DrawVisitor v{UiDrawContext{&out, nullptr, 1}};
  Traverse(v);
  // The last element's clip would otherwise carry over to whatever is drawn next.
  out.SetClip(false, Rect());
}

void Canvas::EmitWorld(DrawListBuilder& out, const CameraView& view) {
  // The clip already set on entry bounds every element and is put back at the end for the canvases
  // that follow.
  bool clipped = out.clipped();
  Rect clip = out.clip();
  DrawVisitor v{UiDrawContext{&out, &view, 1}, clipped, clip};
  Traverse(v);
  out.SetClip(clipped, clip);
}

// Appends hits in drawing order, so the topmost graphic of this canvas comes last.
void Canvas::Raycast(Vector2 screen, std::vector<RaycastResult>& out) {
  const Camera* camera = eventCamera();
  if (effectiveRenderMode() == RenderMode::WorldSpace && !camera) return;
  struct RayVisitor {
    Canvas* canvas;
    const Camera* camera;
    Vector2 screen;
    std::vector<RaycastResult>* out;
    Vector2 ToScreen(Vector3 world) const {
      if (!camera) return Vector2(world.x, world.y);
      Vector3 s = camera->WorldToScreenPoint(world);
      return Vector2(s.x, s.y);
    }
    void operator()(Graphic& g, const WalkState& st, int depth) {
      // Alpha is not tested: a fully faded group still takes hits while it blocks raycasts.
      if (!st.group.blocksRaycasts || !g.raycastTarget()) return;
      if (st.clipped && !(screen.x >= st.clip.xMin() && screen.x <= st.clip.xMax() &&
                          screen.y >= st.clip.yMin() && screen.y <= st.clip.yMax()))
        return;
      RectTransform* rt = g.rectTransform();
      // The clip is tested in screen space, but the rectangle in the element's own space, so
      // rotated elements are hit by their true shape.
      Vector2 local;
      if (!rt || !rt->ScreenPointToLocalPoint(screen, camera, local)) return;
      Rect r = rt->rect();
      if (local.x < r.xMin() || local.x > r.xMax() || local.y < r.yMin() || local.y > r.yMax())
        return;
      if (!g.HitTest(local)) return;
      RaycastResult hit;
      hit.gameObject = Ref<GameObject>(g.gameObject());
      // The canvas being walked, also for graphics under a nested canvas that is not separate.
      hit.canvas = Ref<Object>(canvas);
      hit.camera = camera;
      hit.sortingOrder = canvas->sortingOrder();
      hit.depth = depth;
      hit.screenPosition = screen;
      out->push_back(hit);
    }
  };
  RayVisitor v{this, camera, screen, &out};
  Traverse(v);
}

// Counts every active graphic, including faded and clipped ones; skeleton figures are left out
// because this visitor has no Figure.
Bounds Canvas::ComputeBounds() {
  bool any = false;
  Bounds b;
  struct BoundsVisitor {
    bool* any;
    Bounds* b;
    Vector2 ToScreen(Vector3 world) const { return Vector2(world.x, world.y); }
    void operator()(Graphic& g, const WalkState&, int) {
      RectTransform* rt = g.rectTransform();
      if (!rt) return;
      Vector3 corners[4];
      rt->GetWorldCorners(corners);
      Bounds gb = BoundsOfPoints(corners, 4);
      // The first graphic replaces the default box; encapsulating into it would pull that box into
      // the result.
      if (!*any)
        *b = gb;
      else {
        b->Encapsulate(gb.min());
        b->Encapsulate(gb.max());
      }
      *any = true;
    }
  };
  BoundsVisitor v{&any, &b};
  Traverse(v);
  // A canvas without graphics falls back to its own rectangle.
  if (!any) {
    Vector3 corners[4];
    if (RectTransform* rt = rectTransform()) rt->GetWorldCorners(corners);
    b = BoundsOfPoints(corners, 4);
  }
  return b;
}

}  // namespace engine
