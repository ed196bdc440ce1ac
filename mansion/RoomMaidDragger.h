#pragma once
// RoomMaidDragger: picks room maids up and carries them, and passes taps to furniture.
//
// Every frame with exactly one touch that is not over the interface, the touch is copied. When it
// has just begun, the collider under it (maids first, then furniture) decides: a maid (layer
// "Maids", her pick collider or her capsule) is picked up: Hang, then while the copied touch has
// not ended (or been cancelled) she follows the finger minus the grab offset, moving only to a
// point whose cell has a floor tile, no furniture, and with the finger off the interface; the
// end raises Put. A piece (layer "Furniture") gets its clickEvent, except in placement mode,
// where the same touch drags the piece (the drag wins; the info bar stays shut).
//
// maidDragging is true from the pick-up to the put-down; the mansion camera stands still meanwhile.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/Touch.h"

namespace engine {
class Collider2D;
class GameObject;
}  // namespace engine

namespace Vestrel {

class RoomManager;
class RoomMaidBehaviour;

class RoomMaidDragger : public engine::Behaviour {
  VESTREL_OBJECT(RoomMaidDragger, engine::Behaviour)
 public:
  static constexpr const char* MAIDS_LAYER = "Maids";
  static constexpr int MAIDS_LAYER_INDEX = 8;

  static bool& maidDragging();

  engine::Ref<RoomManager> roomManager;
  engine::Ref<engine::Collider2D> collide;
  engine::Vector3 touchPosWorld;
  engine::Touch touch;

  void Start() override;
  void Update() override;

  // The world point of the plane z = 0 under a screen point.
  static engine::Vector3 WorldPointUnder(engine::Vector2 screen);
  // The maid whose collider this is (her own or her pick collider's), or null.
  static RoomMaidBehaviour* MaidOf(engine::Collider2D* collider);

 private:
  engine::Routine DragMaid(engine::Ref<RoomMaidBehaviour> maid);
  bool OverInterface(int fingerId) const;
  bool PlacementMode() const;
};

}  // namespace Vestrel
