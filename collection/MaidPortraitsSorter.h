#pragma once
// MaidPortraitsSorter: orders one list of portrait buttons (all children of one panel) and shows
// the order by setting each button's position among its siblings to its index in the list.
//
// The host hands its own list in (Set) and keeps sharing it: the sorter orders that very list, so
// the host sees the order. By criterion (every caller asks for descending):
//   level       larger EXP first (descending) / smaller first; equal EXP in no defined order
//   birthGrade  higher grade first / lower first; as level for equal grades
//   get         earlier acquisition first (descending: the longest owned first) / later first
//   abc         A to Z by translated name whatever the flag, stable; the sorter keeps the new
//               list from then on and the host's list keeps its previous order (same buttons)
// SelectedFirst moves the picked buttons (SelectionNumber >= 1, at most five, or at most the given
// number) to the front in number order; the others keep their order behind them.

#include <string>
#include <vector>

#include "collection/MaidPortraitButtonBehaviour.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Vestrel {

using MaidPortraitButtonList = std::vector<engine::Ref<MaidPortraitButtonBehaviour>>;

class MaidPortraitsSorter : public engine::Behaviour, public IMaidSortHandler {
  VESTREL_OBJECT(MaidPortraitsSorter, engine::Behaviour)
 public:
  static constexpr int DEFAULT_SELECTED_FIRST = 5;

  // The list ordered now: the host's until an abc sort, the sorter's own after it. Empty until Set.
  MaidPortraitButtonList& maidPortraitButtonBehaviours();
  MaidSortCriteria maidSortCriteria() const { return criteria_; }

  // Takes the host's list (the same object, not a copy).
  void Set(MaidPortraitButtonList& list);
  void Sort(MaidSortCriteria criteria, bool isDescendingOrder) override;
  void SortByLevel(bool isDescendingOrder);
  void SortByBirthGrade(bool isDescendingOrder);
  void SortByGotTime(bool isDescendingOrder);
  void SortByABC(bool isDescendingOrder);
  void SelectedFirst() { SelectedFirst(DEFAULT_SELECTED_FIRST); }
  void SelectedFirst(int maxSelectionNumber);

  // The order of two names in the name sort (a language-aware order: letters without regard to
  // case first, then the code points).
  static bool NameBefore(const std::string& a, const std::string& b);

 private:
  void ShowOrder();

  MaidPortraitButtonList* list_ = nullptr;
  MaidPortraitButtonList own_;  // after an abc sort
  MaidSortCriteria criteria_ = MaidSortCriteria::level;
};

}  // namespace Vestrel
