#pragma once
// Tilemap: a grid of cells, each holding a tile (a sprite) or nothing, drawn as a renderer.
//
// Cells are integer coordinates. The grid's own space: with the rectangular layout cell (x, y)
// has its bottom-left corner at (x * cellSize.x, y * cellSize.y); with the isometric layout the
// cells are diamonds and cell (x, y) has its bottom vertex at
// ((x - y) * cellSize.x / 2, (x + y) * cellSize.y / 2). CellToWorld gives that point in world
// space (through the object's transform); GetCellCenterWorld the cell's centre. The cell
// size lives on the tile map itself (there is no separate grid object).
//
// Bounds: `origin` and `size` span every cell painted since the last CompressBounds (painting
// grows them, erasing does not shrink them); CompressBounds shrinks them to the painted cells.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/render/Renderer.h"

namespace engine {

struct Vector3Int {
  VESTREL_RECORD(Vector3Int)
  int x = 0, y = 0, z = 0;
  constexpr Vector3Int() = default;
  constexpr Vector3Int(int x_, int y_, int z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vector3Int operator+(Vector3Int o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3Int operator-(Vector3Int o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr bool operator==(const Vector3Int&) const = default;
};

// Cells from `position` (inclusive) to position + size (exclusive) on each axis.
struct BoundsInt {
  Vector3Int position;
  Vector3Int size;
  constexpr Vector3Int min() const { return position; }
  constexpr Vector3Int max() const { return position + size; }
  constexpr bool Contains(Vector3Int p) const {
    return p.x >= position.x && p.x < position.x + size.x && p.y >= position.y &&
           p.y < position.y + size.y && p.z >= position.z && p.z < position.z + size.z;
  }
  constexpr bool operator==(const BoundsInt&) const = default;
};

// One painted cell, as templates list them.
struct TileCell {
  VESTREL_RECORD(TileCell)
  int x = 0;
  int y = 0;
  Ref<Sprite> sprite;
};

class Tilemap : public Renderer {
  VESTREL_OBJECT(Tilemap, Renderer)
 public:
  enum class Layout : int { Rectangle, Isometric };

  Vector3 cellSize() const { return cellSize_; }
  void SetCellSize(Vector3 size) { cellSize_ = size; }
  Layout layout() const { return layout_; }
  void SetLayout(Layout layout) { layout_ = layout; }
  // Where a tile's sprite pivot sits inside its cell, as a fraction of the cell.
  Vector2 tileAnchor() const { return tileAnchor_; }
  void SetTileAnchor(Vector2 anchor) { tileAnchor_ = anchor; }
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }

  // A null sprite erases the cell.
  void SetTile(Vector3Int cell, Sprite* tile);
  Sprite* GetTile(Vector3Int cell) const;
  bool HasTile(Vector3Int cell) const;
  void ClearAllTiles();
  int tileCount() const;

  Vector3Int origin() const { return origin_; }
  Vector3Int size() const { return size_; }
  BoundsInt cellBounds() const { return {origin_, size_}; }
  void CompressBounds();

  Vector3 CellToLocal(Vector3Int cell) const;
  Vector3Int LocalToCell(Vector3 local) const;
  Vector3 CellToWorld(Vector3Int cell) const;
  Vector3Int WorldToCell(Vector3 world) const;
  Vector3 GetCellCenterWorld(Vector3Int cell) const;

  bool hasContent() const override { return tileCount() > 0; }
  Bounds worldBounds() const override;
  void EmitWorld(DrawListBuilder& out, const CameraView& view) override;

 private:
  static uint64_t Key(int x, int y) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
  }
  // Rebuilds the cell index when the reflected list was replaced (template copies, loading).
  void SyncIndex() const;
  Vector3 LocalOf(float x, float y) const;

  Vector3 cellSize_{1, 1, 0};
  Layout layout_ = Layout::Rectangle;
  Vector2 tileAnchor_{0.5f, 0.5f};
  Color color_{1, 1, 1, 1};
  std::vector<TileCell> tiles_;
  Vector3Int origin_;
  Vector3Int size_;
  mutable std::unordered_map<uint64_t, size_t> index_;
  mutable size_t indexedCount_ = static_cast<size_t>(-1);
  mutable const TileCell* indexedData_ = nullptr;
};

}  // namespace engine
