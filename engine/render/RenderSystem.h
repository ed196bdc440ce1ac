#pragma once
// RenderSystem: draws each frame in step 11 (FrameSystem::Render) and sends the visibility
// notifications.
//
//   1. the frame preparers run (canvases lay out their widgets for the current screen size);
//   2. every enabled camera, by depth, clears its viewport and draws the world drawables its
//      culling mask and view take in, sorted (see Drawables.h); each one drawn is "seen";
//   3. the screen-space canvases are drawn over everything, by sort order;
//   4. the list goes to the backend, and renderers whose visibility changed notify their
//      objects' VisibilityListeners.
//
// Ownership: the creator owns the render system (the client's main, a test); it owns its
// backend. One exists at a time (Current()); it registers with Engine::Current() when made and
// removes itself when destroyed. It keeps Screen's size in step with the backend.

#include <memory>
#include <string>

#include "engine/core/FrameSystem.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class RenderSystem : public FrameSystem {
 public:
  explicit RenderSystem(std::unique_ptr<RenderBackend> backend);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  static RenderSystem* Current();
  // Frees the drawing resources that the next drawn frame does not use (what a scene left behind
  // that nothing shows any more); they are made again when drawn. Without a render system, nothing.
  static void UnloadUnusedAssets();

  RenderBackend& backend() { return *backend_; }
  void Render() override;

  // Builds the frame's draw list without sending it to the backend (benchmarks, tests).
  const DrawList& BuildFrame();
  const DrawList& lastFrame() const { return list_; }
  int64_t framesDrawn() const { return framesDrawn_; }

  // Non-zero only while a frame is being built, and different for every frame: renderers may
  // keep what they computed for the frame (their world corners) under it.
  static uint64_t buildStamp();

  // Saves the next drawn frame as a PNG at `path` (the backend reports the outcome).
  void RequestScreenshot(std::string path);

 private:
  std::unique_ptr<RenderBackend> backend_;
  DrawList list_;
  int64_t framesDrawn_ = 0;
  struct Item;
  std::unique_ptr<std::vector<Item>> items_;
};

}  // namespace engine
