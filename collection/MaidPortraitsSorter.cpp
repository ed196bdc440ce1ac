/*
 * Orders a list of portrait buttons reached through a pointer, then moves the buttons on screen to
 * match. The host calls Set first; until then the sorts change nothing. Sort notes the criterion,
 * orders the list and applies the order, while a SortBy method called directly changes the list
 * alone. SelectedFirst belongs after Sort, which takes no account of picks. The name sort turns
 * the pointer to a list held here, so later sorts reach the host's list again only after another
 * Set.
 */
#include "collection/MaidPortraitsSorter.h"

#include <algorithm>
#include <cctype>

#include "client/ui/Localizer.h"
#include "data/definitions/Unit.h"
#include "engine/core/Transform.h"

namespace Vestrel {

namespace {

// Stands in for the list before Set. It is shared by the sorters and handed out by plain
// reference, so callers must not add to it.
MaidPortraitButtonList empty;

// Reads EXP rather than the level shown. A button that is gone or has no record counts as 0, as it
// does for Grade.
int64_t Exp(const engine::Ref<MaidPortraitButtonBehaviour>& b) {
  const MaidPortraitButtonBehaviour* button = b.Get();
  return button && button->maidInstantiationData ? button->maidInstantiationData->exp : 0;
}

int32_t Grade(const engine::Ref<MaidPortraitButtonBehaviour>& b) {
  const MaidPortraitButtonBehaviour* button = b.Get();
  if (!button || !button->maidInstantiationData) return 0;
  const Unit* unit = button->maidInstantiationData->unit.Get();
  return unit ? unit->birthGrade : 0;
}

engine::DateTime Acquired(const engine::Ref<MaidPortraitButtonBehaviour>& b) {
  const MaidPortraitButtonBehaviour* button = b.Get();
  return button && button->maidInstantiationData ? button->maidInstantiationData->acquisitionTime
                                                 : engine::DateTime();
}

template <typename Key>
void SortBy(MaidPortraitButtonList& list, bool descending, Key key) {
  // Descending swaps the two arguments instead of negating the test. A negated "less" would be
  // true for equal keys, which std::sort does not allow. With EXP 300 and 100, descending asks 100
  // < 300 and puts 300 first.
  std::sort(list.begin(), list.end(), [&](const auto& a, const auto& b) {
    return descending ? key(b) < key(a) : key(a) < key(b);
  });
}

}  // namespace

MaidPortraitButtonList& MaidPortraitsSorter::maidPortraitButtonBehaviours() {
  return list_ ? *list_ : empty;
}

// Keeps the address, so the list must outlive its use here. Buttons the host adds later are seen
// at the next sort, unless a name sort has come between.
void MaidPortraitsSorter::Set(MaidPortraitButtonList& list) {
  list_ = &list;
  own_.clear();
}

void MaidPortraitsSorter::Sort(MaidSortCriteria criteria, bool isDescendingOrder) {
  criteria_ = criteria;
  switch (criteria) {
    case MaidSortCriteria::level: SortByLevel(isDescendingOrder); break;
    case MaidSortCriteria::birthGrade: SortByBirthGrade(isDescendingOrder); break;
    case MaidSortCriteria::get: SortByGotTime(isDescendingOrder); break;
    case MaidSortCriteria::abc: SortByABC(isDescendingOrder); break;
  }
  ShowOrder();
}

void MaidPortraitsSorter::SortByLevel(bool isDescendingOrder) {
  if (list_) SortBy(*list_, isDescendingOrder, Exp);
}

void MaidPortraitsSorter::SortByBirthGrade(bool isDescendingOrder) {
  if (list_) SortBy(*list_, isDescendingOrder, Grade);
}

void MaidPortraitsSorter::SortByGotTime(bool isDescendingOrder) {
  // Descending puts the earliest acquisition first.
  if (list_) SortBy(*list_, !isDescendingOrder, Acquired);
}

// Looks each name up once before sorting, not at every comparison. A button that is gone gets an
// empty name and so comes first.
void MaidPortraitsSorter::SortByABC(bool) {
  if (!list_) return;
  std::vector<std::pair<std::string, engine::Ref<MaidPortraitButtonBehaviour>>> named;
  named.reserve(list_->size());
  for (const auto& button : *list_) {
    std::string name;
    if (const MaidPortraitButtonBehaviour* b = button.Get())
      name = Localizer::KeyToTerm(b->MaidKey()).value_or(b->MaidKey());
    named.emplace_back(std::move(name), button);
  }
  std::stable_sort(named.begin(), named.end(),
                   [](const auto& a, const auto& b) { return NameBefore(a.first, b.first); });
  MaidPortraitButtonList sorted;
  sorted.reserve(named.size());
  for (auto& [name, button] : named) sorted.push_back(button);
  // The list being read may be own_ itself after an earlier name sort. It is replaced only now,
  // when the new order is complete.
  own_ = std::move(sorted);
  list_ = &own_;
}

// Compares byte by byte in lower case; if one name begins the other, the shorter comes first,
// "Ann" before "Anna". The unsigned char casts matter, since std::tolower is undefined for
// negative values other than EOF.
bool MaidPortraitsSorter::NameBefore(const std::string& a, const std::string& b) {
  auto lower = [](unsigned char c) { return static_cast<unsigned char>(std::tolower(c)); };
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char ca = lower(static_cast<unsigned char>(a[i]));
    unsigned char cb = lower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;  // equal but for case: the code points decide
}

void MaidPortraitsSorter::SelectedFirst(int maxSelectionNumber) {
  if (!list_) return;
  MaidPortraitButtonList& list = *list_;
  MaidPortraitButtonList picked;
  for (const auto& button : list) {
    // The limit counts picks in list order, before their numbers are compared.
    if (static_cast<int>(picked.size()) >= maxSelectionNumber) break;
    if (button && button->SelectionNumber() >= 1) picked.push_back(button);
  }
  std::stable_sort(picked.begin(), picked.end(), [](const auto& a, const auto& b) {
    return a->SelectionNumber() < b->SelectionNumber();
  });
  // Puts pick k at index k. The handle is copied before erase, which invalidates the iterator. For
  // A, B(2), C, D(1), the first round gives D, A, B, C and the second D, B, A, C.
  for (size_t k = 0; k < picked.size(); ++k) {
    auto at = std::find(list.begin(), list.end(), picked[k]);
    engine::Ref<MaidPortraitButtonBehaviour> moved = *at;
    list.erase(at);
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(k), moved);
  }
  ShowOrder();
}

void MaidPortraitsSorter::ShowOrder() {
  if (!list_) return;
  for (size_t i = 0; i < list_->size(); ++i)
    if (MaidPortraitButtonBehaviour* button = (*list_)[i].Get())
      button->transform()->SetSiblingIndex(static_cast<int>(i));
}

VESTREL_TYPE(MaidPortraitsSorter) {}

}  // namespace Vestrel
