#pragma once
// The holders of the collection screens' tile lists (a scroll view's content, a panel): the tiles
// they hold now, and emptying them. A list made again within a frame still holds its old tiles
// until the frame ends (Destroy takes them away then); they are being destroyed and do not count.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Vestrel {

// The tiles of kind T among the children of `holder` from the child `first` on, in order, less
// those being destroyed; empty without a holder.
template <typename T>
std::vector<T*> LiveTiles(const engine::GameObject* holder, int first = 0) {
  std::vector<T*> tiles;
  if (!holder) return tiles;
  const engine::Transform* t = holder->transform();
  for (int i = first; i < t->childCount(); ++i) {
    engine::GameObject* child = t->GetChild(i)->gameObject();
    if (child->pendingDestroy()) continue;
    if (T* tile = child->GetComponent<T>()) tiles.push_back(tile);
  }
  return tiles;
}

// Destroys every child of `holder`, the last first; nothing without a holder.
inline void DestroyChildren(engine::GameObject* holder) {
  if (!holder) return;
  engine::Transform* t = holder->transform();
  for (int i = t->childCount(); i-- > 0;) engine::Destroy(t->GetChild(i)->gameObject());
}

}  // namespace Vestrel
