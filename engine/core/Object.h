#pragma once
// Object: the base of everything the engine tracks by identity (game objects, components, assets).
//
// Every Object owns one slot in a process-wide table of (pointer, generation) pairs; Ref<T>
// (Ref.h) names an Object by slot index and generation, so a handle kept after the object is freed
// reads as gone and never reaches a later object that reuses the slot.
//
// Instance ids are stable signed 32-bit numbers: negative for scene objects (game objects and
// components that live in a scene), positive for assets (data assets, clips, and the objects of
// templates). The id 77777 (and -77777) is never handed out.

#include <cstdint>
#include <string>

namespace engine {

class TypeInfo;
class Object;

namespace detail {
struct ObjectSlot {
  Object* object = nullptr;
  uint32_t generation = 0;
};
// The slot table's entries as the handle lookup reads them; Object.cpp keeps this current
// whenever the table grows.
struct ObjectSlotView {
  const ObjectSlot* data = nullptr;
  uint32_t size = 0;
};
inline ObjectSlotView objectSlots;
}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  int32_t GetInstanceID() const { return instanceId_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // The reflected type of the most-derived class (Reflection.h). Classes declare theirs with
  // VESTREL_OBJECT in the class body and VESTREL_TYPE in their .cpp.
  virtual const TypeInfo& GetType() const;
  static const TypeInfo& StaticType();

  uint32_t slotIndex() const { return slot_; }
  uint32_t slotGeneration() const { return generation_; }

  // Looks up a live object by slot; null when the slot was freed or reused since. Inline: every
  // handle lookup goes through it.
  static Object* FromSlot(uint32_t index, uint32_t generation);

  // Gives this object a positive (asset) instance id instead of its scene id. Used for assets
  // and the objects of templates, when they are made.
  void UseAssetInstanceId();

 private:
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
  int32_t instanceId_ = 0;
  std::string name_;
};

inline Object* Object::FromSlot(uint32_t index, uint32_t generation) {
  const detail::ObjectSlotView& table = detail::objectSlots;
  if (index == 0 || index >= table.size) return nullptr;
  const detail::ObjectSlot& slot = table.data[index];
  return slot.generation == generation ? slot.object : nullptr;
}

}  // namespace engine
