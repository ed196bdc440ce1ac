/*
 * Keeps one world drawable for each enabled skeleton figure that is not on an interface element,
 * and draws it as a placeholder quad. Before a frame the preparer matches the drawable list in the
 * engine context to SkeletonAnimation::enabledFigures(), then refreshes the labels. The drawables
 * answer the sorting, visibility and bounds queries, and emit their quad from the same corners
 * that give the bounds. A drawable registers itself when constructed and unregisters when
 * destroyed, so its place in that list is what keeps a figure drawn.
 */
#include "engine/render/SkeletonFigures.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/Drawables.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

// An interface element's figure: its canvas draws it.
bool OnInterfaceElement(const SkeletonAnimation& figure) {
  const Transform* t = figure.transform();
  // The comparison is exact: any type derived from Transform counts as an interface element's,
  // while a figure without a transform does not.
  return t && &t->GetType() != &Transform::StaticType();
}

class FigureDrawable : public WorldDrawable {
 public:
  explicit FigureDrawable(SkeletonAnimation& figure) : figure_(&figure) { RegisterDrawable(); }
  ~FigureDrawable() override { UnregisterDrawable(); }

  // Null once the figure is gone, which tells the preparer to drop this drawable.
  SkeletonAnimation* figure() const { return figure_.Get(); }
  // The draw list only points at its texts: the label is kept here from one frame to the next.
  void RefreshLabel() {
    if (const SkeletonAnimation* f = figure_.Get()) label_ = f->placeholderLabel();
  }

  int drawLayer() const override {
    const SkeletonAnimation* f = figure_.Get();
    return f && f->gameObject() ? f->gameObject()->layer() : 0;
  }
  int sortingLayerValue() const override {
    const Renderer* r = renderer();
    return SortingLayer::GetLayerValueFromName(r ? r->sortingLayerName() : "Default");
  }
  int sortingOrderValue() const override {
    const Renderer* r = renderer();
    return r ? r->sortingOrder() : 0;
  }
  Vector3 sortPosition() const override {
    const SkeletonAnimation* f = figure_.Get();
    return f ? f->transform()->position() : Vector3{};
  }
  bool hasContent() const override {
    const SkeletonAnimation* f = figure_.Get();
    if (!f || !f->isActiveAndEnabled() || !f->skeletonDataAsset()) return false;
    const Renderer* r = renderer();
    return !r || r->enabled();
  }
  Bounds worldBounds() const override {
    const SkeletonAnimation* f = figure_.Get();
    if (!f) return Bounds(Vector3{}, Vector3{});
    Vector3 corners[4];
    // A figure facing left has its left and right corners swapped; the bounds take minima and
    // maxima, so the order does not matter here.
    SkeletonFigures::Corners(*f, corners);
    return BoundsOfPoints(corners, 4);
  }
  void EmitWorld(DrawListBuilder& out, const CameraView& view) override {
    const SkeletonAnimation* f = figure_.Get();
    if (!f) return;
    Vector3 world[4];
    SkeletonFigures::Corners(*f, world);
    Vector2 screen[4];
    for (int i = 0; i < 4; ++i) screen[i] = view.WorldToScreen(world[i]);
    const Renderer* r = renderer();
    out.AddFigurePlaceholder(screen, r ? r->tintColor() : Color(1, 1, 1, 1), label_,
                             f->GetInstanceID());
  }

 private:
  const Renderer* renderer() const {
    const SkeletonAnimation* f = figure_.Get();
    return f ? f->GetComponent<Renderer>() : nullptr;
  }

  Ref<SkeletonAnimation> figure_;
  std::string label_;
};

struct FigureDrawables {
  std::vector<std::unique_ptr<FigureDrawable>> list;
};

class FigurePreparer : public FramePreparer {
 public:
  void PrepareFrame(int, int) override {
    std::vector<std::unique_ptr<FigureDrawable>>& drawables =
        EngineContext::Get<FigureDrawables>().list;
    const std::vector<SkeletonAnimation*>& enabled = SkeletonAnimation::enabledFigures();
    // Erasing destroys the drawable, which also unregisters it. This runs before the additions, so
    // the search below compares against live figures only.
    std::erase_if(drawables, [&](const std::unique_ptr<FigureDrawable>& d) {
      SkeletonAnimation* f = d->figure();
      return !f || OnInterfaceElement(*f) ||
             std::find(enabled.begin(), enabled.end(), f) == enabled.end();
    });
    for (SkeletonAnimation* figure : enabled) {
      if (OnInterfaceElement(*figure)) continue;
      bool drawn = false;
      // Without this search a figure would gain another drawable, and be drawn once more, at every
      // frame.
      for (const auto& d : drawables) drawn = drawn || d->figure() == figure;
      if (!drawn) drawables.push_back(std::make_unique<FigureDrawable>(*figure));
    }
    // Done last so that drawables added just now also have their label before their first draw.
    for (const auto& d : drawables) d->RefreshLabel();
  }
};

}  // namespace

void SkeletonFigures::Install() {
  static FigurePreparer preparer;
  preparer.RegisterPreparer();
}

void SkeletonFigures::Corners(const SkeletonAnimation& figure, Vector3 out[4]) {
  const TransformPose pose = figure.transform()->worldPose();
  // The sign of the scale is dropped, so facing alone decides the mirroring. With scale.x -2 and
  // facing -1, half is 1 * 0.5 * 2 * -1 = -1: the first corner lies at x = 1 and the second at x =
  // -1.
  const float half =
      FIGURE_SIZE.x * 0.5f * std::fabs(pose.scale.x) * static_cast<float>(figure.facing());
  const float height = FIGURE_SIZE.y * std::fabs(pose.scale.y);
  const Vector3 local[4] = {{-half, 0, 0}, {half, 0, 0}, {half, height, 0}, {-half, height, 0}};
  // The scale is already in the local corners, so only rotation and position are applied; the box
  // turns about its bottom centre.
  for (int i = 0; i < 4; ++i) out[i] = pose.position + pose.rotation * local[i];
}

}  // namespace engine
