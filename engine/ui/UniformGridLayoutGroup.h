#pragma once
// UniformGridLayoutGroup: children in cells of one size, filled row by row from the top-left
// corner, `spacing` apart. The number of columns comes from the constraint: as many as fit the
// width (Flexible), or a fixed number of columns or rows. The whole grid is aligned inside the
// padding by childAlignment. The group sets every child to the cell size.
//
// (The engine's grid; the game's own grid layout, with its own placement rules, is game code.)

#include "engine/ui/LayoutGroupBase.h"

namespace engine {

class UniformGridLayoutGroup : public LayoutGroupBase {
  VESTREL_OBJECT(UniformGridLayoutGroup, LayoutGroupBase)
 public:
  enum class Constraint : int { Flexible, FixedColumnCount, FixedRowCount };

  Vector2 cellSize() const { return cellSize_; }
  void SetCellSize(Vector2 s) { cellSize_ = s; }
  Vector2 spacing() const { return spacing_; }
  void SetSpacing(Vector2 s) { spacing_ = s; }
  Constraint constraint() const { return constraint_; }
  void SetConstraint(Constraint c) { constraint_ = c; }
  int constraintCount() const { return constraintCount_; }
  void SetConstraintCount(int n) { constraintCount_ = n < 1 ? 1 : n; }

  // Columns and rows for the current width and child count.
  int ColumnCount() const;
  int RowCount() const;

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override {}
  void SetLayoutVertical() override;

 private:
  Vector2 cellSize_{100, 100};
  Vector2 spacing_;
  Constraint constraint_ = Constraint::Flexible;
  int constraintCount_ = 2;
};

}  // namespace engine
