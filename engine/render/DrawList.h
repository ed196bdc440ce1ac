#pragma once
// DrawList: one frame's drawing, in order, as the render system hands it to a backend. Built
// in step 11 from the cameras' views of the world renderers and from the canvases.
//
// Coordinates are screen pixels with the origin at the bottom-left corner and y up. A quad's
// corners go bottom-left, bottom-right, top-right, top-left of its own (possibly rotated or
// mirrored) rectangle. Texts and sprites are referenced, not copied: they are valid while the
// backend draws the list inside RenderSystem::Render, and not after.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Font;
class Sprite;

enum class DrawKind : uint8_t {
  Clear,      // fill `rect` with `color` (a camera's background)
  Quad,       // a sprite's image (or, without a sprite, a solid colour) on a quad
  Triangles,  // vertices[first .. first + count), three per triangle
  Text,       // one run of text in one colour, drawn into the quad's corners
};

struct DrawVertex {
  Vector2 position;
  Vector2 uv;  // image coordinates, (0, 0) top-left
  Color color;
};

struct DrawCommand {
  DrawKind kind = DrawKind::Quad;
  bool placeholder = false;  // part of the stand-in for a missing sprite
  bool clipped = false;
  Sprite* sprite = nullptr;       // Quad / Triangles: the image drawn (decoded, not missing)
  Color color;                    // Quad / Triangles / Text tint; Clear colour
  Color dark{0, 0, 0, 1};         // two-colour tint: what black in the image becomes
  Vector2 corners[4];             // Quad / Text
  Rect uv{0, 0, 1, 1};            // Quad: (x, y) top-left; a negative size mirrors
  Rect rect;                      // Clear: the area
  Rect clip;                      // when `clipped`: only this screen area is drawn
  uint32_t first = 0, count = 0;  // Triangles
  const Font* font = nullptr;     // Text
  int pixelSize = 0;              // Text: glyph size in screen pixels
  std::string_view text;          // Text (UTF-8)
  int32_t sourceId = 0;           // instance id of the component that drew it
};

struct DrawList {
  int width = 0;
  int height = 0;
  std::vector<DrawCommand> commands;
  std::vector<DrawVertex> vertices;

  void Clear() {
    commands.clear();
    vertices.clear();
  }
};

// Helpers that the renderers and the canvases use to add to a list. The builder carries the
// clip rectangle that applies to what is added (a camera's viewport, a masked scroll view).
class DrawListBuilder {
 public:
  explicit DrawListBuilder(DrawList& list) : list_(list) {}
  DrawList& list() { return list_; }

  void SetClip(bool clipped, Rect clip) {
    clipped_ = clipped;
    clip_ = clip;
  }
  bool clipped() const { return clipped_; }
  Rect clip() const { return clip_; }

  void AddClear(Rect area, Color color);
  void AddQuad(const Vector2 corners[4], Sprite* sprite, Rect uv, Color color, Color dark,
               int32_t sourceId);
  void AddSolid(const Vector2 corners[4], Color color, int32_t sourceId);
  // Adds `count` vertices (three per triangle) and returns the command to fill in.
  DrawCommand& AddTriangles(const DrawVertex* vertices, uint32_t count, Sprite* sprite,
                            int32_t sourceId);
  void AddText(const Vector2 corners[4], const Font* font, int pixelSize, std::string_view text,
               Color color, int32_t sourceId);
  // The stand-in for a missing sprite: a tinted rectangle with a darker frame and `label`
  // centred on it (clipped to the rectangle). A mirrored rectangle keeps its label reading
  // forwards: only the box is mirrored.
  void AddPlaceholder(const Vector2 corners[4], Color tint, std::string_view label,
                      int32_t sourceId);
  // The stand-in for a figure that looks one way: a placeholder with a dark mark high on its front
  // edge, the one from corners[1] to corners[2] (the right edge unless the corners are mirrored).
  void AddFigurePlaceholder(const Vector2 corners[4], Color tint, std::string_view label,
                            int32_t sourceId);

 private:
  DrawCommand& Push(DrawKind kind, int32_t sourceId);

  DrawList& list_;
  bool clipped_ = false;
  Rect clip_;
};

// Intersection of two screen rectangles (empty when they do not meet).
Rect IntersectRects(const Rect& a, const Rect& b);

}  // namespace engine
