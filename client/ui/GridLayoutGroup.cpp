/*
 * Computes grid positions from the rectangle captured in OnEnable and applies them in OnReset,
 * which the base class calls from its per-frame check. ColumnCount never returns less than 1, so
 * CellPosition can divide by it.
 */
#include "client/ui/GridLayoutGroup.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace Vestrel {

namespace {
// 0 left, 1 centre, 2 right; 0 upper, 1 middle, 2 lower.
int Column(LayoutGroup::Alignment a) { return static_cast<int>(a) % 3; }
// Alignment values run three to a row: lowerCenter = 7 gives column 7 % 3 = 1 and row 7 / 3 = 2.
int Row(LayoutGroup::Alignment a) { return static_cast<int>(a) / 3; }
}  // namespace

void GridLayoutGroup::OnEnable() {
  if (auto* rt = dynamic_cast<engine::RectTransform*>(transform())) rect = rt->rect();
}

int GridLayoutGroup::ColumnCount() const {
  // Written as a negation so that NaN also ends up as one column.
  if (!(cellSize.x > 0)) return 1;
  float columns = std::trunc(rect.width / cellSize.x);
  // The cap keeps the conversion to int in range when cells are tiny.
  return columns >= 1 ? static_cast<int>(std::fmin(columns, 1e6f)) : 1;
}

engine::Vector2 GridLayoutGroup::CellPosition(int index, int count) const {
  int m = ColumnCount();
  int c = index % m;
  int r = index / m;
  float x = 0;
  switch (Column(childAlignment)) {
    case 0: x = paddingLeft + c * (cellSize.x + spacing.x); break;
    case 2: x = -(paddingRight + c * (cellSize.x + spacing.x)); break;
    // Whole-number division: 5 children in 3 columns give (5 % 3) / 2 = 1, so 100-wide cells
    // without spacing sit at -100, 0 and 100.
    default: x = spacing.x * c + cellSize.x * (c - (count % m) / 2);
  }
  float y = 0;
  switch (Row(childAlignment)) {
    case 0: y = -(paddingTop + r * (cellSize.y + spacing.y)); break;
    case 2: y = paddingBottom + r * (cellSize.y + spacing.y); break;
    default: y = -(spacing.y * r + cellSize.y * (r - (count / m) / 2));
  }
  return {x, y};
}

void GridLayoutGroup::OnReset() {
  childTransforms.clear();
  engine::Transform* own = transform();
  // Children without a RectTransform are left out and do not use up a cell.
  for (int i = 0; i < own->childCount(); ++i)
    if (auto* rt = dynamic_cast<engine::RectTransform*>(own->GetChild(i)))
      childTransforms.emplace_back(rt);
  if (!(cellSize.x > 0)) return;  // no columns to place into
  bool sized = cellSize.x > 0 && cellSize.y > 0;
  float ax = Column(childAlignment) * 0.5f;
  // Anchor y grows upward, so the upper row maps to 1 and the lower row to 0.
  float ay = 1 - Row(childAlignment) * 0.5f;
  engine::Vector2 anchor{ax, ay};
  int n = static_cast<int>(childTransforms.size());
  for (int i = 0; i < n; ++i) {
    engine::RectTransform* child = childTransforms[static_cast<size_t>(i)].Get();
    if (sized) child->SetSizeDelta(cellSize);
    child->SetAnchors(anchor, anchor);
    // With the pivot on the anchor point, an upper-left child with no padding sits flush in the
    // corner.
    child->SetPivot(anchor);
    child->SetAnchoredPosition(CellPosition(i, n));
  }
}

VESTREL_TYPE(GridLayoutGroup) {
  type.Field("cellSize", &GridLayoutGroup::cellSize);
  type.Field("childAlignment", &GridLayoutGroup::childAlignment);
  type.Field("rect", &GridLayoutGroup::rect);
  type.Field("childTransforms", &GridLayoutGroup::childTransforms);
}

}  // namespace Vestrel
