/*
 * Keeps one world drawable for each enabled skeleton trail and turns the trail's copies into
 * tinted placeholder quads. The preparer runs before the cameras walk the drawables and matches
 * the list held in the engine context to the enabled trails. The cameras then read each drawable's
 * sort keys and bounds and ask it to emit. A drawable refers to its trail through a Ref, so each
 * query first checks that the trail still exists.
 */
#include "engine/render/GhostTrails.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/anim/SkeletonGhost.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/Drawables.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

class TrailDrawable : public WorldDrawable {
 public:
  explicit TrailDrawable(SkeletonGhost& ghost) : ghost_(&ghost) { RegisterDrawable(); }
  ~TrailDrawable() override { UnregisterDrawable(); }

  SkeletonGhost* ghost() const { return ghost_.Get(); }

  int drawLayer() const override {
    const SkeletonGhost* g = ghost_.Get();
    return g && g->gameObject() ? g->gameObject()->layer() : 0;
  }
  int sortingLayerValue() const override {
    const SkeletonGhost* g = ghost_.Get();
    return g ? SortingLayer::GetLayerValueFromName(g->sortingLayerName) : 0;
  }
  int sortingOrderValue() const override {
    const SkeletonGhost* g = ghost_.Get();
    return g ? g->sortingOrder : 0;
  }
  // The last copy in the list gives the depth for the whole trail, which therefore sorts as one
  // item. Without copies the object's own position serves.
  Vector3 sortPosition() const override {
    const SkeletonGhost* g = ghost_.Get();
    if (!g) return {};
    return g->ghosts().empty() ? g->transform()->position() : g->ghosts().back().position;
  }
  bool hasContent() const override {
    const SkeletonGhost* g = ghost_.Get();
    return g && g->isActiveAndEnabled() && !g->ghosts().empty();
  }
  // One box encloses the four corners of every copy, so culling is all or nothing: a single copy
  // in view gets the whole trail emitted.
  Bounds worldBounds() const override {
    const SkeletonGhost* g = ghost_.Get();
    if (!g || g->ghosts().empty()) return Bounds(sortPosition(), Vector3{});
    std::vector<Vector3> points;
    points.reserve(g->ghosts().size() * 4);
    for (const SkeletonGhost::Ghost& copy : g->ghosts()) {
      Vector3 corners[4];
      g->Corners(copy, corners);
      points.insert(points.end(), corners, corners + 4);
    }
    return BoundsOfPoints(points.data(), points.size());
  }
  void EmitWorld(DrawListBuilder& out, const CameraView& view) override {
    const SkeletonGhost* g = ghost_.Get();
    if (!g) return;
    for (const SkeletonGhost::Ghost& copy : g->ghosts()) {
      Vector3 world[4];
      g->Corners(copy, world);
      Vector2 screen[4];
      for (int i = 0; i < 4; ++i) screen[i] = view.WorldToScreen(world[i]);
      // Opacity scales alpha only: a trail alpha of 0.8 and a copy opacity of 0.5 give 0.4.
      const Color tint(g->color.r, g->color.g, g->color.b, g->color.a * copy.opacity);
      out.AddFigurePlaceholder(screen, tint, copy.label, g->GetInstanceID());
    }
  }

 private:
  Ref<SkeletonGhost> ghost_;
};

struct TrailDrawables {
  // Held by pointer because registration hands out the drawable's address, which must not change
  // when the vector grows or erases.
  std::vector<std::unique_ptr<TrailDrawable>> list;
};

class TrailPreparer : public FramePreparer {
 public:
  void PrepareFrame(int, int) override {
    std::vector<std::unique_ptr<TrailDrawable>>& drawables =
        EngineContext::Get<TrailDrawables>().list;
    const std::vector<SkeletonGhost*>& enabled = SkeletonGhost::enabledGhosts();
    // Erasing a drawable also unregisters it, through its destructor.
    std::erase_if(drawables, [&](const std::unique_ptr<TrailDrawable>& d) {
      SkeletonGhost* g = d->ghost();
      return !g || std::find(enabled.begin(), enabled.end(), g) == enabled.end();
    });
    for (SkeletonGhost* ghost : enabled) {
      bool drawn = false;
      // A trail that already has a drawable keeps it, so repeated preparation adds no duplicates.
      for (const auto& d : drawables) drawn = drawn || d->ghost() == ghost;
      if (!drawn) drawables.push_back(std::make_unique<TrailDrawable>(*ghost));
    }
  }
};

}  // namespace

void GhostTrails::Install() {
  // Static, so every render system registers the same preparer object.
  static TrailPreparer preparer;
  preparer.RegisterPreparer();
}

}  // namespace engine
