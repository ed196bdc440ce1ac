/*
 * Keeps one process-wide pointer list per kind of drawable, which all() exposes and the register
 * and unregister calls edit. World and overlay drawables remember their own slot, so removal needs
 * no search; frame preparers keep only a flag and stay in registration order. Repeating either
 * call does nothing.
 */
#include "engine/render/Drawables.h"

#include <algorithm>

namespace engine {
namespace {

// Shared by world and overlay drawables. Registering again takes a new number, so a re-enabled
// object counts as the latest.
uint64_t nextSequence = 1;

// Never destroyed, so drawables that are freed during process exit can still unregister.
template <typename T>
std::vector<T*>& List() {
  static std::vector<T*>* list = new std::vector<T*>();
  return *list;
}

// Swap-removal keeps unregistering O(1); drawing order comes from the sequence, not the slot.
template <typename T>
void Add(T* self, int32_t& index, uint64_t& sequence) {
  if (index >= 0) return;
  auto& list = List<T>();
  index = static_cast<int32_t>(list.size());
  sequence = nextSequence++;
  list.push_back(self);
}

// Moves the last element into the freed slot and corrects its stored index through indexOf:
// removing slot 0 from [A, B, C] leaves [C, B], with C's index now 0.
template <typename T, typename GetIndex>
void Remove(int32_t& index, GetIndex indexOf) {
  if (index < 0) return;
  auto& list = List<T>();
  size_t i = static_cast<size_t>(index);
  if (i + 1 != list.size()) {
    list[i] = list.back();
    indexOf(list[i]) = index;
  }
  list.pop_back();
  index = -1;
}

}  // namespace

WorldDrawable::~WorldDrawable() { UnregisterDrawable(); }
const std::vector<WorldDrawable*>& WorldDrawable::all() { return List<WorldDrawable>(); }
void WorldDrawable::RegisterDrawable() { Add<WorldDrawable>(this, index_, sequence_); }
void WorldDrawable::UnregisterDrawable() {
  Remove<WorldDrawable>(index_, [](WorldDrawable* d) -> int32_t& { return d->index_; });
}

OverlayDrawable::~OverlayDrawable() { UnregisterOverlay(); }
const std::vector<OverlayDrawable*>& OverlayDrawable::all() { return List<OverlayDrawable>(); }
void OverlayDrawable::RegisterOverlay() { Add<OverlayDrawable>(this, index_, sequence_); }
void OverlayDrawable::UnregisterOverlay() {
  Remove<OverlayDrawable>(index_, [](OverlayDrawable* d) -> int32_t& { return d->index_; });
}

FramePreparer::~FramePreparer() { UnregisterPreparer(); }
const std::vector<FramePreparer*>& FramePreparer::all() { return List<FramePreparer>(); }
void FramePreparer::RegisterPreparer() {
  if (registered_) return;
  registered_ = true;
  List<FramePreparer>().push_back(this);
}
void FramePreparer::UnregisterPreparer() {
  if (!registered_) return;
  registered_ = false;
  auto& list = List<FramePreparer>();
  // Erasing this way keeps the remaining preparers in order.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace engine
