#include "engine/core/Object.h"

#include <vector>

#include "engine/core/Reflection.h"

namespace engine {
namespace {

using Slot = detail::ObjectSlot;

// The process-wide slot table. Generations start at 1, so a default Ref (generation 0) never
// matches; a freed slot's generation moves on, so old handles stop matching.
struct SlotTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used
  std::vector<uint32_t> freeList;
  int32_t nextSceneId = -2;
  int32_t nextAssetId = 2;
};

SlotTable& Table() {
  static SlotTable* table = new SlotTable();  // outlives every static object that holds Objects
  return *table;
}

int32_t NextSceneId() {
  SlotTable& t = Table();
  if (t.nextSceneId == -77777) --t.nextSceneId;
  return t.nextSceneId--;
}

int32_t NextAssetId() {
  SlotTable& t = Table();
  if (t.nextAssetId == 77777) ++t.nextAssetId;
  return t.nextAssetId++;
}

}  // namespace

Object::Object() {
  SlotTable& t = Table();
  if (!t.freeList.empty()) {
    slot_ = t.freeList.back();
    t.freeList.pop_back();
  } else {
    slot_ = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
    detail::objectSlots = {t.slots.data(), static_cast<uint32_t>(t.slots.size())};
  }
  Slot& slot = t.slots[slot_];
  if (++slot.generation == 0) slot.generation = 1;
  slot.object = this;
  generation_ = slot.generation;
  instanceId_ = NextSceneId();
}

Object::~Object() {
  SlotTable& t = Table();
  Slot& slot = t.slots[slot_];
  slot.object = nullptr;
  if (++slot.generation == 0) slot.generation = 1;
  t.freeList.push_back(slot_);
}

void Object::UseAssetInstanceId() {
  if (instanceId_ < 0) instanceId_ = NextAssetId();
}

const TypeInfo& Object::GetType() const { return StaticType(); }

VESTREL_TYPE(Object) {}

}  // namespace engine
