/*
 * Gathers the registered drawables into one draw list per frame and passes it to the backend.
 * BuildFrame brings the screen size up to date and lets the preparers change the scene before any
 * camera looks at it, then emits world drawables camera by camera and overlays last. Emitting a
 * world drawable also marks it seen, and Render has the renderers act on those marks once the list
 * is submitted. A call to BuildFrame alone leaves the marks in place until the next dispatch.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawables.h"
#include "engine/render/GhostTrails.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SkeletonFigures.h"

namespace engine {
namespace {

RenderSystem* currentRender = nullptr;
// Starts at 1, so that 0 can mean no frame is being built.
uint64_t nextStamp = 1;
uint64_t activeStamp = 0;

// Marks the frame being built for as long as it lives.
struct BuildScope {
  BuildScope() { activeStamp = nextStamp++; }
  ~BuildScope() { activeStamp = 0; }
};

}  // namespace

// Sort keys are read once per drawable and camera, which spares the comparator repeated virtual
// calls.
struct RenderSystem::Item {
  int layer;
  int order;
  float depth;
  uint64_t sequence;
  WorldDrawable* drawable;
};

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend)
    : backend_(std::move(backend)), items_(std::make_unique<std::vector<Item>>()) {
  VESTREL_ASSERT(backend_ != nullptr, "a render system needs a backend");
  if (currentRender) Log::Warning("render: a second RenderSystem replaces the current one");
  currentRender = this;
  Screen::AttachBackend(backend_.get());
  GhostTrails::Install();
  SkeletonFigures::Install();
  // Without a current engine nothing is registered, and the owner has to call Render itself.
  if (Engine* engine = Engine::Current()) engine->AddSystem(this);
}

RenderSystem::~RenderSystem() {
  if (Engine* engine = Engine::Current()) engine->RemoveSystem(this);
  Screen::AttachBackend(nullptr);
  if (currentRender == this) currentRender = nullptr;
}

RenderSystem* RenderSystem::Current() { return currentRender; }

void RenderSystem::RequestScreenshot(std::string path) {
  backend_->RequestCapture(std::move(path));
}

void RenderSystem::UnloadUnusedAssets() {
  if (RenderSystem* render = Current()) render->backend().ReleaseUnusedAfterNextFrame();
}

uint64_t RenderSystem::buildStamp() { return activeStamp; }

const DrawList& RenderSystem::BuildFrame() {
  BuildScope scope;
  list_.Clear();
  int w = backend_->width(), h = backend_->height();
  // Done before the preparers run, so that layout and Screen agree on the size.
  if (w != Screen::width() || h != Screen::height()) Screen::NotifySize(w, h);
  list_.width = w;
  list_.height = h;
  DrawListBuilder builder(list_);

  // Preparers may enable or disable things: walk a copy.
  std::vector<FramePreparer*> preparers = FramePreparer::all();
  for (FramePreparer* p : preparers) p->PrepareFrame(w, h);

  std::vector<Camera*> cameras = Camera::allCameras();
  // A stable sort keeps cameras of equal depth in their listed order.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
  std::vector<Item>& items = *items_;
  for (Camera* camera : cameras) {
    CameraView view = camera->MakeView();
    if (view.pixelRect.width <= 0 || view.pixelRect.height <= 0) continue;
    bool full = view.pixelRect == Rect(0, 0, static_cast<float>(w), static_cast<float>(h));
    if (camera->clearFlags() == Camera::ClearFlags::SolidColor)
      builder.AddClear(view.pixelRect, camera->backgroundColor());
    builder.SetClip(!full, view.pixelRect);
    items.clear();
    uint32_t mask = camera->cullingMask();
    for (WorldDrawable* d : WorldDrawable::all()) {
      int layer = d->drawLayer();
      // The range test comes before the shift, because shifting a 32-bit value by 32 or more is
      // undefined. Layer 5 tests mask bit 32. Bounds are computed only for drawables that pass
      // this line.
      if (layer < 0 || layer > 31 || !(mask & (1u << layer)) || !d->hasContent()) continue;
      if (!view.viewBounds.Overlaps2D(d->worldBounds())) continue;
      items.push_back({d->sortingLayerValue(), d->sortingOrderValue(),
                       view.Depth(d->sortPosition()), d->drawSequence(), d});
    }
    // Later items cover earlier ones. Order outranks depth, so order 1 covers order 0 even from
    // farther away; at equal order, depth 12 is drawn before depth 8. The sequence settles full
    // ties, which std::sort could otherwise arrange differently from frame to frame.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
      if (a.layer != b.layer) return a.layer < b.layer;
      if (a.order != b.order) return a.order < b.order;
      if (a.depth != b.depth) return a.depth > b.depth;  // farther first
      return a.sequence < b.sequence;
    });
    for (const Item& item : items) {
      item.drawable->MarkSeen();
      item.drawable->EmitWorld(builder, view);
    }
    // The next camera adds its clear before setting its own clip, so this one must not linger.
    builder.SetClip(false, Rect());
  }

  std::vector<OverlayDrawable*> overlays = OverlayDrawable::all();
  std::sort(overlays.begin(), overlays.end(),
            [](const OverlayDrawable* a, const OverlayDrawable* b) {
              if (a->overlaySortOrder() != b->overlaySortOrder())
                return a->overlaySortOrder() < b->overlaySortOrder();
              return a->drawSequence() < b->drawSequence();
            });
  for (OverlayDrawable* o : overlays) {
    // Reset for each overlay, since the one before may have left a clip set.
    builder.SetClip(false, Rect());
    o->EmitOverlay(builder, w, h);
  }
  return list_;
}

// The build stamp is back to 0 by the time the backend receives the list, as its scope ends with
// BuildFrame.
void RenderSystem::Render() {
  BuildFrame();
  backend_->Submit(list_);
  ++framesDrawn_;
  Renderer::DispatchVisibility();
}

}  // namespace engine
