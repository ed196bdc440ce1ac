/*
 * Arranges children in equal cells and reports the size the grid asks for. The horizontal pass
 * reports minimum and preferred widths, and the vertical pass derives the height from the row
 * count. SetLayoutVertical then places children on both axes, as SetLayoutHorizontal does nothing.
 * In Flexible mode the column count depends on the rect's current width, so that width must be
 * settled before the vertical passes run.
 */
#include "engine/ui/UniformGridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

VESTREL_TYPE(UniformGridLayoutGroup) {
  type.Field("cellSize", &UniformGridLayoutGroup::cellSize_);
  type.Field("spacing", &UniformGridLayoutGroup::spacing_);
  type.Field("constraint", &UniformGridLayoutGroup::constraint_);
  type.Field("constraintCount", &UniformGridLayoutGroup::constraintCount_);
}

int UniformGridLayoutGroup::ColumnCount() const {
  int n = static_cast<int>(rectChildren().size());
  if (constraint_ == Constraint::FixedColumnCount) return constraintCount_;
  if (constraint_ == Constraint::FixedRowCount)
    return std::max(1, (n + constraintCount_ - 1) / constraintCount_);
  RectTransform* rt = rectTransform();
  float width = rt ? rt->rect().width : 0;
  float step = cellSize_.x + spacing_.x;
  // A row has one gap fewer than cells, so one spacing is added before dividing: width 320 without
  // padding, cell 100 and spacing 10 give 330 / 110 = 3. The 0.001 keeps rounding from losing a
  // column that just fits.
  int fit = step > 0 ? static_cast<int>(std::floor(
                           (width - padding().horizontal() + spacing_.x + 0.001f) / step))
                     : 1;
  return std::max(1, fit);
}

int UniformGridLayoutGroup::RowCount() const {
  int n = static_cast<int>(rectChildren().size());
  if (constraint_ == Constraint::FixedRowCount) return constraintCount_;
  int columns = ColumnCount();
  return std::max(1, (n + columns - 1) / columns);
}

void UniformGridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroupBase::CalculateLayoutInputHorizontal();
  int n = static_cast<int>(rectChildren().size());
  int minColumns = 1, preferredColumns = 1;
  if (constraint_ == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = constraintCount_;
  } else if (constraint_ == Constraint::FixedRowCount) {
    minColumns = preferredColumns = std::max(1, (n + constraintCount_ - 1) / constraintCount_);
  } else {
    // Flexible prefers a roughly square grid: 10 children ask for 4 columns, while the minimum
    // stays at one.
    preferredColumns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
  }
  auto width = [&](int columns) {
    return padding().horizontal() + (cellSize_.x + spacing_.x) * columns - spacing_.x;
  };
  SetTotals(0, width(minColumns), width(preferredColumns), -1);
}

void UniformGridLayoutGroup::CalculateLayoutInputVertical() {
  int rows = RowCount();
  float height = padding().vertical() + (cellSize_.y + spacing_.y) * rows - spacing_.y;
  SetTotals(1, height, height, -1);
}

void UniformGridLayoutGroup::SetLayoutVertical() {
  const auto& children = rectChildren();
  if (children.empty()) return;
  int n = static_cast<int>(children.size());
  int columns = ColumnCount();
  // A single row that is not full is aligned by what it holds: 2 children in 5 columns of 100 with
  // spacing 10 span 210, not 540.
  int usedColumns = std::min(columns, n);
  int usedRows = (n + columns - 1) / columns;
  float requiredX = usedColumns * cellSize_.x + (usedColumns - 1) * spacing_.x;
  float requiredY = usedRows * cellSize_.y + (usedRows - 1) * spacing_.y;
  float startX = StartOffset(0, requiredX), startY = StartOffset(1, requiredY);
  for (int i = 0; i < n; ++i) {
    int column = i % columns, row = i / columns;
    SetChildAlongAxis(children[i], 0, startX + (cellSize_.x + spacing_.x) * column, cellSize_.x);
    SetChildAlongAxis(children[i], 1, startY + (cellSize_.y + spacing_.y) * row, cellSize_.y);
  }
}

}  // namespace engine
