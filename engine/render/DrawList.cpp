/*
 * Appends draw commands to a list, in call order. Push creates each command and stamps it with the
 * builder's current clip, so a clip must be set before the commands it should affect. Triangle
 * vertices go into one shared array, and commands refer to them by range. Placeholders are
 * composed from the same solid and text commands, then flagged so they can be told apart.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/render/FontFaces.h"

namespace engine {

// Rectangles that miss each other or only touch give zero size, never a negative one: x ranges
// 0..10 and 20..30 yield x 20 with width 0.
Rect IntersectRects(const Rect& a, const Rect& b) {
  float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  if (x1 <= x0 || y1 <= y0) return Rect(x0, y0, 0, 0);
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Fill in the returned command before the next append, which may move the stored commands and
// leave the reference dangling.
DrawCommand& DrawListBuilder::Push(DrawKind kind, int32_t sourceId) {
  DrawCommand& c = list_.commands.emplace_back();
  c.kind = kind;
  c.sourceId = sourceId;
  c.clipped = clipped_;
  c.clip = clip_;
  return c;
}

void DrawListBuilder::AddClear(Rect area, Color color) {
  DrawCommand& c = Push(DrawKind::Clear, 0);
  c.rect = area;
  c.color = color;
  // Undoes the stamp from Push: a clear covers its whole area whatever clip is set.
  c.clipped = false;
}

void DrawListBuilder::AddQuad(const Vector2 corners[4], Sprite* sprite, Rect uv, Color color,
                              Color dark, int32_t sourceId) {
  DrawCommand& c = Push(DrawKind::Quad, sourceId);
  std::copy(corners, corners + 4, c.corners);
  c.sprite = sprite;
  c.uv = uv;
  c.color = color;
  c.dark = dark;
}

void DrawListBuilder::AddSolid(const Vector2 corners[4], Color color, int32_t sourceId) {
  AddQuad(corners, nullptr, Rect(0, 0, 1, 1), color, Color(0, 0, 0, 1), sourceId);
}

DrawCommand& DrawListBuilder::AddTriangles(const DrawVertex* vertices, uint32_t count,
                                           Sprite* sprite, int32_t sourceId) {
  // Taken before the insert, so it indexes the first new vertex: with 6 stored and 3 added, the
  // command gets first 6 and count 3. An index stays valid when the array grows. `vertices` must
  // not point into that same array.
  uint32_t first = static_cast<uint32_t>(list_.vertices.size());
  list_.vertices.insert(list_.vertices.end(), vertices, vertices + count);
  DrawCommand& c = Push(DrawKind::Triangles, sourceId);
  c.first = first;
  c.count = count;
  c.sprite = sprite;
  return c;
}

void DrawListBuilder::AddText(const Vector2 corners[4], const Font* font, int pixelSize,
                              std::string_view text, Color color, int32_t sourceId) {
  DrawCommand& c = Push(DrawKind::Text, sourceId);
  std::copy(corners, corners + 4, c.corners);
  c.font = font;
  c.pixelSize = pixelSize;
  c.text = text;
  c.color = color;
}

// Corners 0 to 1 run along the width and 0 to 3 along the height, with 2 opposite 0. The rectangle
// may be rotated or mirrored, so everything is built from these two edges.
void DrawListBuilder::AddPlaceholder(const Vector2 corners[4], Color tint, std::string_view label,
                                     int32_t sourceId) {
  const Color fill(0.55f * tint.r, 0.45f * tint.g, 0.62f * tint.b, 0.85f * tint.a);
  const Color frame(0.25f * tint.r, 0.2f * tint.g, 0.3f * tint.b, tint.a);
  // Remembers where this placeholder begins, for the flagging loop at the end.
  size_t first = list_.commands.size();
  AddSolid(corners, fill, sourceId);
  // Frame: a thin band along each edge, 2 px wide in screen space.
  Vector2 u = corners[1] - corners[0], v = corners[3] - corners[0];
  float lu = u.magnitude(), lv = v.magnitude();
  // At 4 px or less, the 2 px bands from opposite edges would meet or overlap, so only the fill is
  // drawn.
  if (lu > 4 && lv > 4) {
    Vector2 du = u / lu * 2.0f, dv = v / lv * 2.0f;
    const Vector2 bands[4][4] = {
        {corners[0], corners[1], corners[1] + dv, corners[0] + dv},
        {corners[3] - dv, corners[2] - dv, corners[2], corners[3]},
        {corners[0], corners[0] + du, corners[3] + du, corners[3]},
        {corners[1] - du, corners[1], corners[2], corners[2] - du},
    };
    for (const auto& band : bands) AddSolid(band, frame, sourceId);
  }
  // Label: centred, at most 16 px, clipped to the rectangle's screen box.
  if (!label.empty() && lu > 6 && lv > 6) {
    const Font* font = FontFaces::Default();
    // 30 % of the height, held between 8 and 16: a height of 40 gives 12, 20 gives 8 and 100 gives
    // 16.
    int size = std::clamp(static_cast<int>(lv * 0.3f), 8, 16);
    float w = FontFaces::Measure(font, label, size), h = FontFaces::LineHeight(font, size);
    Vector2 center = (corners[0] + corners[2]) * 0.5f;
    Vector2 axisU = u / lu, axisV = v / lv;
    // A mirrored rectangle (its corners turn clockwise) still gets a label that reads forwards:
    // turned back along its height when that points down (a vertical flip), else its width.
    if (u.x * v.y - u.y * v.x < 0) {
      // For a sideways flip, u (-100, 0) and v (0, 40) give a negative cross product; axisV points
      // up, so axisU is turned to (1, 0).
      if (axisV.y < 0)
        axisV = -axisV;
      else
        axisU = -axisU;
    }
    Vector2 textCorners[4] = {
        center - axisU * (w / 2) - axisV * (h / 2), center + axisU * (w / 2) - axisV * (h / 2),
        center + axisU * (w / 2) + axisV * (h / 2), center - axisU * (w / 2) + axisV * (h / 2)};
    // A clip is an upright Rect, so a rotated rectangle is clipped to the box around its four
    // corners.
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
      x0 = std::min(x0, corners[i].x);
      x1 = std::max(x1, corners[i].x);
      y0 = std::min(y0, corners[i].y);
      y1 = std::max(y1, corners[i].y);
    }
    Rect box(x0, y0, x1 - x0, y1 - y0);
    // The label must also stay within any clip already set, hence the intersection. The old state
    // is put back so later commands are not cut to this box.
    bool wasClipped = clipped_;
    Rect oldClip = clip_;
    SetClip(true, wasClipped ? IntersectRects(oldClip, box) : box);
    AddText(textCorners, font, size, label, Color(1, 1, 1, tint.a), sourceId);
    SetClip(wasClipped, oldClip);
  }
  // Covers fill, frame and label alike, however many of them were added.
  for (size_t i = first; i < list_.commands.size(); ++i) list_.commands[i].placeholder = true;
}

void DrawListBuilder::AddFigurePlaceholder(const Vector2 corners[4], Color tint,
                                           std::string_view label, int32_t sourceId) {
  AddPlaceholder(corners, tint, label, sourceId);
  // The mark: a fifth of the width in from the front edge, from 60 % to 85 % of the height (above
  // the label, which sits in the middle).
  const Vector2 across = (corners[0] - corners[1]) * 0.2f, up = corners[2] - corners[1];
  // Corner 1 to corner 2 is the front edge. For a 100 x 200 rectangle at the origin, the mark
  // spans x 80 to 100 and y 120 to 170. Being built from the corners, it changes sides when the
  // rectangle is mirrored.
  const Vector2 low = corners[1] + up * 0.6f, high = corners[1] + up * 0.85f;
  const Vector2 mark[4] = {low + across, low, high, high + across};
  AddSolid(mark, Color(0.25f * tint.r, 0.2f * tint.g, 0.3f * tint.b, tint.a), sourceId);
  // The mark is added after AddPlaceholder has flagged its own commands, so it needs its own flag.
  list_.commands.back().placeholder = true;
}

}  // namespace engine
