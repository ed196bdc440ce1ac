/*
 * Stores painted cells as a flat list, converts between cells and positions, and draws the sprites
 * back to front. The list is what reflection sees; a hash index from cell to list position speeds
 * up lookups and is rebuilt when the list no longer matches it. Code that edits the list must
 * therefore update the index and the remembered size and address together. Conversions and drawing
 * share LocalOf(), so both layouts differ there, in its inverse LocalToCell(), and in the drawing
 * order. The z of a cell plays no part in lookups.
 */
#include "engine/render/Tilemap.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/SpriteMetrics.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

VESTREL_TYPE(Vector3Int) {
  type.Field("x", &Vector3Int::x);
  type.Field("y", &Vector3Int::y);
  type.Field("z", &Vector3Int::z);
}

VESTREL_TYPE(TileCell) {
  type.Field("x", &TileCell::x);
  type.Field("y", &TileCell::y);
  type.Field("sprite", &TileCell::sprite);
}

VESTREL_TYPE(Tilemap) {
  type.Field("cellSize", &Tilemap::cellSize_);
  type.Field("layout", &Tilemap::layout_);
  type.Field("tileAnchor", &Tilemap::tileAnchor_);
  type.Field("color", &Tilemap::color_);
  type.Field("tiles", &Tilemap::tiles_);
  type.Field("origin", &Tilemap::origin_);
  type.Field("size", &Tilemap::size_);
}

// Takes the index as current while the list keeps its size and buffer address. The initial count
// of -1 forces a build on first use. If two entries name the same cell, the later one wins.
void Tilemap::SyncIndex() const {
  if (indexedCount_ == tiles_.size() && indexedData_ == tiles_.data()) return;
  index_.clear();
  for (size_t i = 0; i < tiles_.size(); ++i) index_[Key(tiles_[i].x, tiles_[i].y)] = i;
  indexedCount_ = tiles_.size();
  indexedData_ = tiles_.data();
}

void Tilemap::SetTile(Vector3Int cell, Sprite* tile) {
  SyncIndex();
  auto it = index_.find(Key(cell.x, cell.y));
  if (!tile) {
    if (it == index_.end()) return;
    size_t i = it->second;
    index_.erase(it);
    // Erasing moves the last entry into the gap: removing B from A, B, C, D leaves A, D, C, and D
    // is indexed at 1. When the erased entry is itself last, this step must be skipped, or it
    // would put the erased key back.
    if (i + 1 != tiles_.size()) {
      tiles_[i] = tiles_.back();
      index_[Key(tiles_[i].x, tiles_[i].y)] = i;
    }
    tiles_.pop_back();
    indexedCount_ = tiles_.size();
    indexedData_ = tiles_.data();
    return;
  }
  if (it != index_.end()) {
    tiles_[it->second].sprite = Ref<Sprite>(tile);
    return;
  }
  tiles_.push_back({cell.x, cell.y, Ref<Sprite>(tile)});
  index_[Key(cell.x, cell.y)] = tiles_.size() - 1;
  // push_back may move the buffer, so both values are recorded again; otherwise the next lookup
  // would rebuild the whole index.
  indexedCount_ = tiles_.size();
  indexedData_ = tiles_.data();
  // Grow the bounds to hold the new cell.
  if (size_.x <= 0 || size_.y <= 0) {
    origin_ = Vector3Int(cell.x, cell.y, 0);
    size_ = Vector3Int(1, 1, 1);
    return;
  }
  // The far edge is exclusive, hence the + 1. With origin (2, 3) and size (1, 1), painting (0, 5)
  // gives origin (0, 3) and size (3, 3).
  int x0 = std::min(origin_.x, cell.x), y0 = std::min(origin_.y, cell.y);
  int x1 = std::max(origin_.x + size_.x, cell.x + 1),
      y1 = std::max(origin_.y + size_.y, cell.y + 1);
  origin_ = Vector3Int(x0, y0, 0);
  size_ = Vector3Int(x1 - x0, y1 - y0, 1);
}

Sprite* Tilemap::GetTile(Vector3Int cell) const {
  SyncIndex();
  auto it = index_.find(Key(cell.x, cell.y));
  return it == index_.end() ? nullptr : tiles_[it->second].sprite.Get();
}

// A listed cell whose sprite reference is null counts as empty, as it does in tileCount().
bool Tilemap::HasTile(Vector3Int cell) const { return GetTile(cell) != nullptr; }

void Tilemap::ClearAllTiles() {
  tiles_.clear();
  index_.clear();
  indexedCount_ = 0;
  indexedData_ = tiles_.data();
  origin_ = Vector3Int();
  size_ = Vector3Int();
}

int Tilemap::tileCount() const {
  int n = 0;
  for (const TileCell& t : tiles_) n += t.sprite ? 1 : 0;
  return n;
}

void Tilemap::CompressBounds() {
  int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
  for (const TileCell& t : tiles_) {
    if (!t.sprite) continue;
    x0 = std::min(x0, t.x);
    y0 = std::min(y0, t.y);
    x1 = std::max(x1, t.x + 1);
    y1 = std::max(y1, t.y + 1);
  }
  // x0 still at its starting value means no cell had a sprite, so the bounds become empty.
  if (x0 == INT_MAX) {
    origin_ = Vector3Int();
    size_ = Vector3Int();
    return;
  }
  origin_ = Vector3Int(x0, y0, 0);
  size_ = Vector3Int(x1 - x0, y1 - y0, 1);
}

// Takes fractions so that centres and anchors work in both layouts. Isometric cell (2, 1) with
// cell size (1, 0.5) lands at (0.5, 0.75).
Vector3 Tilemap::LocalOf(float x, float y) const {
  if (layout_ == Layout::Isometric)
    return Vector3((x - y) * cellSize_.x * 0.5f, (x + y) * cellSize_.y * 0.5f, 0);
  return Vector3(x * cellSize_.x, y * cellSize_.y, 0);
}

Vector3 Tilemap::CellToLocal(Vector3Int cell) const {
  return LocalOf(static_cast<float>(cell.x), static_cast<float>(cell.y));
}

Vector3Int Tilemap::LocalToCell(Vector3 local) const {
  // A zero cell size is replaced by 1 to avoid dividing by zero.
  float cx = cellSize_.x != 0 ? cellSize_.x : 1, cy = cellSize_.y != 0 ? cellSize_.y : 1;
  float fx, fy;
  if (layout_ == Layout::Isometric) {
    // Undoes the isometric formula: a is x - y and b is x + y. For (0.5, 0.75) with cell size (1,
    // 0.5), a = 1 and b = 3, giving cell (2, 1). The floor below matters for negatives: -0.3
    // belongs to cell -1, while a plain cast would give 0.
    float a = local.x / (cx * 0.5f), b = local.y / (cy * 0.5f);
    fx = (a + b) * 0.5f;
    fy = (b - a) * 0.5f;
  } else {
    fx = local.x / cx;
    fy = local.y / cy;
  }
  // A tiny allowance so points computed from a cell's own corner land in that cell.
  return Vector3Int(static_cast<int>(std::floor(fx + 1e-5f)),
                    static_cast<int>(std::floor(fy + 1e-5f)), 0);
}

Vector3 Tilemap::CellToWorld(Vector3Int cell) const {
  return transform() ? transform()->TransformPoint(CellToLocal(cell)) : CellToLocal(cell);
}

Vector3Int Tilemap::WorldToCell(Vector3 world) const {
  return LocalToCell(transform() ? transform()->InverseTransformPoint(world) : world);
}

// Half a cell is added in grid units before conversion, which finds the middle of a rectangle and
// of a diamond alike.
Vector3 Tilemap::GetCellCenterWorld(Vector3Int cell) const {
  Vector3 local = LocalOf(cell.x + 0.5f, cell.y + 0.5f);
  return transform() ? transform()->TransformPoint(local) : local;
}

// Built from origin_ and size_ rather than the tiles, so erased cells still count until
// CompressBounds(). All four corners are converted because an isometric grid or a rotated
// transform turns the area away from the axes.
Bounds Tilemap::worldBounds() const {
  WorldPose pose = WorldPose::Of(transform());
  float x0 = static_cast<float>(origin_.x), y0 = static_cast<float>(origin_.y);
  float x1 = x0 + static_cast<float>(std::max(size_.x, 0));
  float y1 = y0 + static_cast<float>(std::max(size_.y, 0));
  // Tiles may overhang their cells (tall sprites): pad by one cell on each side.
  Vector3 corners[4] = {pose.Apply(LocalOf(x0 - 1, y0 - 1)), pose.Apply(LocalOf(x1 + 1, y0 - 1)),
                        pose.Apply(LocalOf(x1 + 1, y1 + 1)), pose.Apply(LocalOf(x0 - 1, y1 + 1))};
  return BoundsOfPoints(corners, 4);
}

void Tilemap::EmitWorld(DrawListBuilder& out, const CameraView& view) {
  WorldPose pose = WorldPose::Of(transform());
  Color light(color_.r * tintColor().r, color_.g * tintColor().g, color_.b * tintColor().b,
              color_.a * tintColor().a);
  // Back to front: higher rows first, so nearer rows overlap farther ones.
  std::vector<const TileCell*> order;
  // The pointers refer into tiles_, so the list must not change until drawing is done.
  order.reserve(tiles_.size());
  for (const TileCell& t : tiles_)
    if (t.sprite) order.push_back(&t);
  std::sort(order.begin(), order.end(), [&](const TileCell* a, const TileCell* b) {
    // Isometric depth is x + y: cell (1, 1) is emitted before (0, 0). Equal depths go by ascending
    // x, which keeps the order of distinct cells fixed.
    int da = layout_ == Layout::Isometric ? a->x + a->y : a->y;
    int db = layout_ == Layout::Isometric ? b->x + b->y : b->y;
    if (da != db) return da > db;
    return a->x < b->x;
  });
  for (const TileCell* t : order) {
    Sprite* s = t->sprite.Get();
    Vector3 anchor = LocalOf(t->x + tileAnchor_.x, t->y + tileAnchor_.y);
    Vector2 size = SpriteMetrics::WorldSize(*s), pivot = s->pivot;
    // Places the sprite's pivot on the anchor: anchor x 2.5, pivot 0.5 and width 1 span 2 to 3.
    float lx0 = anchor.x - pivot.x * size.x, lx1 = lx0 + size.x;
    float ly0 = anchor.y - pivot.y * size.y, ly1 = ly0 + size.y;
    Vector2 screen[4] = {view.WorldToScreen(pose.Apply(Vector3(lx0, ly0, 0))),
                         view.WorldToScreen(pose.Apply(Vector3(lx1, ly0, 0))),
                         view.WorldToScreen(pose.Apply(Vector3(lx1, ly1, 0))),
                         view.WorldToScreen(pose.Apply(Vector3(lx0, ly1, 0)))};
    if (SpriteMetrics::Missing(*s))
      out.AddPlaceholder(screen, light, s->name(), GetInstanceID());
    else
      out.AddQuad(screen, s, Rect(0, 0, 1, 1), light, blackColor(), GetInstanceID());
  }
}

}  // namespace engine
