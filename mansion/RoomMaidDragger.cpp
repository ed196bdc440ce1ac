/*
 * Turns a single touch into either a maid drag or a click on furniture. Update stores the current
 * touch in a field and, when it begins, looks for a collider under it; a maid starts the DragMaid
 * routine, which then follows that same field frame by frame. The maid hears of the drag through
 * her Hang and Put events, while this code moves her transform. A flag shared through the engine
 * context marks a drag in progress and keeps a second one from starting.
 */
#include "mansion/RoomMaidDragger.h"

#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "mansion/FurniturePlaceBehaviour.h"
#include "mansion/MansionUtility.h"
#include "mansion/RoomFurnitureBehaviour.h"
#include "mansion/RoomMaidBehaviour.h"
#include "mansion/RoomManager.h"

namespace Vestrel {

namespace {
struct DraggerState {
  bool maidDragging = false;
};
}  // namespace

bool& RoomMaidDragger::maidDragging() {
  return engine::EngineContext::Get<DraggerState>().maidDragging;
}

// Prefers the camera's ground point, then falls back to the ray's origin flattened to z = 0.
// Without a camera the screen coordinates are returned unchanged.
engine::Vector3 RoomMaidDragger::WorldPointUnder(engine::Vector2 screen) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return {screen.x, screen.y, 0};
  engine::Vector3 ground;
  if (camera->ScreenToGround(screen, ground)) return ground;
  engine::Vector3 origin = camera->ScreenPointToRay(screen).origin;
  origin.z = 0;
  return origin;
}

// The collider may sit on a child of the maid, so the parents are searched when its own object has
// no maid.
RoomMaidBehaviour* RoomMaidDragger::MaidOf(engine::Collider2D* collider) {
  if (!collider) return nullptr;
  engine::GameObject* object = collider->gameObject();
  if (auto* maid = object->GetComponent<RoomMaidBehaviour>()) return maid;
  return object->GetComponentInParent<RoomMaidBehaviour>();
}

void RoomMaidDragger::Start() {
  // Update looks layers up by name, so they have to be defined first.
  RoomManager::DefineLayers();
  if (!roomManager) roomManager = engine::Ref<RoomManager>(RoomManager::Find());
  // The flag lives in the context and not in this object, so one left over from an unfinished drag
  // would block new ones.
  maidDragging() = false;
}

bool RoomMaidDragger::OverInterface(int fingerId) const {
  engine::EventSystem* events = engine::EventSystem::current();
  return events && events->IsPointerOverGameObject(fingerId);
}

bool RoomMaidDragger::PlacementMode() const {
  const FurniturePlaceBehaviour* mode = engine::FindObjectOfType<FurniturePlaceBehaviour>();
  return mode && mode->isActiveAndEnabled();
}

void RoomMaidDragger::Update() {
  if (engine::Input::touchCount() != 1) return;
  const engine::Touch first = engine::Input::GetTouch(0);
  if (OverInterface(first.fingerId)) return;
  // Stored before the phase check because DragMaid needs the later phases too, not just the
  // beginning.
  touch = first;
  if (touch.phase != engine::TouchPhase::Began || maidDragging()) return;
  touchPosWorld = WorldPointUnder(touch.position);
  const engine::Vector2 point{touchPosWorld.x, touchPosWorld.y};
  // Maids are queried separately and first, so one standing in front of a piece of furniture is
  // picked instead of it.
  engine::Collider2D* hit =
      engine::Physics2D::OverlapPoint(point, engine::Layers::GetMask({MAIDS_LAYER}));
  if (!hit)
    hit = engine::Physics2D::OverlapPoint(point,
                                          engine::Layers::GetMask({RoomManager::FURNITURE_LAYER}));
  collide = engine::Ref<engine::Collider2D>(hit);
  if (!hit) return;
  const int layer = hit->gameObject()->layer();
  if (layer == engine::Layers::NameToLayer(MAIDS_LAYER)) {
    if (RoomMaidBehaviour* maid = MaidOf(hit))
      StartRoutine(DragMaid(engine::Ref<RoomMaidBehaviour>(maid)));
  } else if (layer == engine::Layers::NameToLayer(RoomManager::FURNITURE_LAYER)) {
    if (PlacementMode()) return;  // the placement drag takes this touch
    auto* piece = hit->gameObject()->GetComponent<RoomFurnitureBehaviour>();
    if (!piece) piece = hit->gameObject()->GetComponentInParent<RoomFurnitureBehaviour>();
    if (piece) piece->clickEvent.Invoke();
  }
}

engine::Routine RoomMaidDragger::DragMaid(engine::Ref<RoomMaidBehaviour> maid) {
  if (!maid) co_return;
  maid->Hang.Invoke();
  // Keeps the grabbed spot under the finger. With the finger at (2, 1.5) and her at (1.8, 1) the
  // offset is (0.2, 0.5), so moving to (3, 2) puts her at (2.8, 1.5). Without it her origin would
  // jump to the finger.
  const engine::Vector3 offset =
      WorldPointUnder(engine::Input::touchCount() > 0 ? engine::Input::GetTouch(0).position
                                                      : touch.position) -
      maid->transform()->position();
  maidDragging() = true;
  while (true) {
    RoomMaidBehaviour* held = maid.Get();
    if (!held) break;  // respawned meanwhile
    // A cancelled touch puts her down as well, so that she does not stay hanging.
    if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) {
      held->Put.Invoke();
      break;
    }
    engine::Vector3 target = WorldPointUnder(touch.position) - offset;
    target.z = held->transform()->position().z;
    const RoomManager* manager = roomManager.Get();
    // A target outside the room or on an occupied cell is skipped, not adjusted: she waits at her
    // last valid place and is put down there if the touch ends.
    if (manager && manager->InsideRoom(target) &&
        !MansionUtility::OverlapVectorExists(manager->WorldToCell(target),
                                             manager->roomFurnitureOccupyingPositions) &&
        !OverInterface(0))
      held->transform()->SetPosition(target);
    co_await engine::NextFrame{};
  }
  // Both ways out of the loop pass here, including the one where the maid has gone.
  maidDragging() = false;
}

// A manager set through this field is kept; Start searches for one when it is empty.
VESTREL_TYPE(RoomMaidDragger) { type.Field("roomManager", &RoomMaidDragger::roomManager); }

}  // namespace Vestrel
