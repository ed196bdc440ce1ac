#pragma once
// GridLayoutGroup: places the element's children in a grid of `cellSize` cells, row by row, with
// the placement rules of the game's screens (they differ from the engine's
// UniformGridLayoutGroup: centred alignments centre on the last row's count, and the rectangle is
// the one the element had when it was enabled).
//
// Columns: the width of `rect` divided by the cell width, truncated, and at least one (a cell wider
// than the element, or an element without a width yet, gives one column). With a cell width of
// zero or less nothing is placed. Child i of n sits in column c = i mod m, row r = i div m, at:
//   x  left:   paddingLeft + c (cell.x + spacing.x)      right:  -(paddingRight + c (cell.x +
//   spacing.x))
//      centre: spacing.x c + cell.x (c - (n mod m) div 2)
//   y  upper:  -(paddingTop + r (cell.y + spacing.y))    lower:  paddingBottom + r (cell.y +
//   spacing.y)
//      middle: -(spacing.y r + cell.y (r - (n div m) div 2))
// anchored (anchors and pivot) at the corner, edge centre or centre the alignment names. When both
// cell sizes are positive every child is given the cell size.

#include <vector>

#include "client/ui/LayoutGroup.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace Vestrel {

class GridLayoutGroup : public LayoutGroup {
  VESTREL_OBJECT(GridLayoutGroup, LayoutGroup)
 public:
  engine::Vector2 cellSize{100, 100};
  Alignment childAlignment = Alignment::upperLeft;
  // The element's rectangle, taken when enabled.
  engine::Rect rect;
  std::vector<engine::Ref<engine::RectTransform>> childTransforms;

  void OnEnable() override;
  void OnReset() override;

  // Columns for the current rectangle and cell size; at least 1.
  int ColumnCount() const;
  // Where child `index` of `count` goes (its anchored position).
  engine::Vector2 CellPosition(int index, int count) const;
};

}  // namespace Vestrel
