#pragma once
// Canvas: the root of a tree of widgets, and the unit in which they are drawn and hit.
//
// Screen-space overlay canvases cover the screen (their RectTransform is set to the screen size
// divided by the scale factor every frame) and draw over the world, lower sort orders first.
// World-space canvases are placed like any object (bars and numbers above units) and drawn by
// the cameras among the world renderers, by their sorting layer and order.
//
// Scaling (overlay canvases): ConstantPixelSize uses `scaleFactor`; ScaleWithScreenSize scales
// from `referenceResolution`, matching its width (matchWidthOrHeight 0), its height (1) or a
// blend of the two (in log space), or, with `screenMatchMode` Expand, by the smaller of the two
// ratios, so the whole reference area stays on screen whatever the window's aspect (a resized
// desktop window shows more around the layout instead of cutting its edges).
//
// A canvas inside another canvas draws with that canvas unless `overrideSorting` is on; then it
// draws on its own with its own sort order (above or below its parent). A disabled canvas hides
// its tree. Pointer rays hit the graphics of every enabled canvas (see EventSystem).
//
// A skeleton figure (SkeletonAnimation) on an element is drawn with the element's graphics, as a
// labelled stand-in of the element's rectangle mirrored by its facing, when it is enabled and has
// data; rays do not hit it.
//
// Every frame (before input is handled in step 3 and before drawing in step 11) the canvases
// update: overlay roots take the screen size and the layout groups and size fitters of every
// tree run.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawables.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class RectTransform;

class Canvas : public Behaviour, public OverlayDrawable, public WorldDrawable {
  VESTREL_OBJECT(Canvas, Behaviour)
 public:
  enum class RenderMode : int { ScreenSpaceOverlay, WorldSpace };
  enum class ScaleMode : int { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode : int { MatchWidthOrHeight, Expand };
  // Sprites' pixels per unit that map one sprite pixel to one canvas unit (native sizes).
  static constexpr float REFERENCE_PIXELS_PER_UNIT = 100;

  Canvas();
  ~Canvas() override;

  RenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode) { renderMode_ = mode; }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool v) { overrideSorting_ = v; }
  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
  ScaleMode scaleMode() const { return scaleMode_; }
  void SetScaleMode(ScaleMode mode) { scaleMode_ = mode; }
  Vector2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vector2 r) { referenceResolution_ = r; }
  float matchWidthOrHeight() const { return matchWidthOrHeight_; }
  void SetMatchWidthOrHeight(float m) { matchWidthOrHeight_ = m; }
  ScreenMatchMode screenMatchMode() const { return screenMatchMode_; }
  void SetScreenMatchMode(ScreenMatchMode mode) { screenMatchMode_ = mode; }
  // ConstantPixelSize: the scale; otherwise the scale computed at the last update.
  float scaleFactor() const;
  void SetScaleFactor(float s);
  // The camera through which a world-space canvas is hit (null: Camera::main()).
  Camera* worldCamera() const { return worldCamera_.Get(); }
  void SetWorldCamera(Camera* camera) { worldCamera_ = Ref<Camera>(camera); }

  RectTransform* rectTransform() const;
  // No enabled canvas above it.
  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // The render mode of its root (nested canvases follow their root).
  RenderMode effectiveRenderMode() const;
  // Drawn on its own: a root, or a nested canvas with overrideSorting.
  bool drawsSeparately() const { return separate_; }
  // The camera used to hit this canvas: null for overlays.
  const Camera* eventCamera() const;

  // Hits of its graphics at a screen point, with their drawing depth (not sorted).
  void Raycast(Vector2 screen, std::vector<RaycastResult>& out);

  // Brings every canvas up to date with the screen (layout, placement, drawing roles). Called
  // by the render system and the event system; calling it again in a frame is harmless.
  static void UpdateAllCanvases(int screenWidth, int screenHeight);
  // Enabled canvases that draw on their own, after the last update.
  static std::vector<Canvas*> separateCanvases();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // OverlayDrawable
  int overlaySortOrder() const override { return sortingOrder_; }
  void EmitOverlay(DrawListBuilder& out, int screenWidth, int screenHeight) override;
  // WorldDrawable
  int drawLayer() const override;
  int sortingLayerValue() const override;
  int sortingOrderValue() const override { return sortingOrder_; }
  Vector3 sortPosition() const override;
  Bounds worldBounds() const override { return bounds_; }
  void EmitWorld(DrawListBuilder& out, const CameraView& view) override;

 private:
  void PlaceOnScreen(int w, int h);
  void UpdateRole();
  Bounds ComputeBounds();
  template <typename Visit>
  void Traverse(Visit&& visit);

  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  std::string sortingLayerName_ = "Default";
  ScaleMode scaleMode_ = ScaleMode::ConstantPixelSize;
  Vector2 referenceResolution_{800, 600};
  float matchWidthOrHeight_ = 0;
  ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
  float scaleFactor_ = 1;
  Ref<Camera> worldCamera_;

  float effectiveScale_ = 1;
  bool separate_ = false;
  Bounds bounds_;
};

}  // namespace engine
