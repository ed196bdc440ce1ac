/*
 * Update acts only in the frame where touch 0 begins: it projects the screen point onto the ground
 * plane and looks up the collider there. The battleStarted flag, set through the BattleStart
 * event, then decides whether the touched object goes to the roster or a DragMaid routine starts.
 * That routine polls the touch itself once a frame, and dragging_ keeps Update from starting a
 * second one meanwhile. Start has to run first, because it sets up the plane and the roster
 * reference.
 */
#include "battle/framework/UserControlHandler.h"

#include <vector>

#include "battle/flow/StageManager.h"
#include "battle/framework/BattleLayers.h"
#include "battle/framework/MaidBehaviour.h"
#include "battle/framework/Party.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

namespace Vestrel {

VESTREL_TYPE(UserControlHandler) {
  type.Field("battleStarted", &UserControlHandler::battleStarted);
}

void UserControlHandler::Start() {
  plane = engine::Plane({0, 0, 1}, {0, 0, 0});
  StageManager::BattleStart.Add(this, &UserControlHandler::OnBattleStart);
  party = GetComponent<Party>();
  engine::Input::SetMultiTouchEnabled(false);
}

// Each call overwrites ray and rayDistance. The result is also empty when the ray misses the
// plane, so callers must test it before use.
std::optional<engine::Vector3> UserControlHandler::GroundPoint(engine::Vector2 screen) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return std::nullopt;
  ray = camera->ScreenPointToRay(screen);
  if (!plane.Raycast(ray, rayDistance)) return std::nullopt;
  return ray.GetPoint(rayDistance);
}

bool UserControlHandler::IsPointerOverUIObject() const {
  const engine::EventSystem* events = engine::EventSystem::current();
  // Without a touch there is no position to cast from, so the answer is false.
  if (!events || engine::Input::touchCount() == 0) return false;
  std::vector<engine::RaycastResult> hits;
  events->RaycastAll(engine::Input::GetTouch(0).position, hits);
  return !hits.empty();
}

void UserControlHandler::Update() {
  // 1. - 2.
  if (engine::Input::touchCount() == 0) return;
  const engine::Touch touch = engine::Input::GetTouch(0);
  if (touch.phase != engine::TouchPhase::Began) return;
  // Over the user interface (pointer 0, or the mouse driving touch 0): nothing.
  if (const engine::EventSystem* events = engine::EventSystem::current())
    if (events->IsPointerOverGameObject(0) || IsPointerOverUIObject()) return;
  // 3. - 4.
  std::optional<engine::Vector3> point = GroundPoint(touch.position);
  if (!point) return;
  touchPosWorld = *point;
  // The mask ~0u admits every layer, so the collider found may belong to no unit; the layer tests
  // below drop it.
  collide = engine::Physics2D::OverlapPoint({touchPosWorld.x, touchPosWorld.y}, ~0u);
  engine::GameObject* touched = collide ? collide->gameObject() : nullptr;
  // 5.
  if (battleStarted) {
    if (IsPointerOverUIObject() || !touched) return;
    Party* roster = party.Get();
    if (!roster) return;
    if (touched->layer() == BattleLayers::NURSES)
      roster->NurseTouched(touched);
    else if (touched->layer() == BattleLayers::MAIDS)
      roster->MaidTouched(touched);
    return;
  }
  // 6.
  if (touched && touched->layer() == BattleLayers::MAIDS && !dragging_)
    StartRoutine(DragMaid(engine::Ref<engine::GameObject>(touched)));
}

engine::Routine UserControlHandler::DragMaid(engine::Ref<engine::GameObject> maid) {
  engine::GameObject* object = maid.Get();
  MaidBehaviour* unit = object ? object->GetComponent<MaidBehaviour>() : nullptr;
  if (!unit || engine::Input::touchCount() == 0) co_return;
  engine::Ref<MaidBehaviour> dragged(unit);
  dragging_ = true;
  // 1.
  unit->Hang.Invoke();
  const std::optional<engine::Vector3> grabbed = GroundPoint(engine::Input::GetTouch(0).position);
  // Keeps the grabbed spot under the finger: grabbed at x 2.3 with the maid at x 2, the offset is
  // 0.3, and a finger at x 3.3 puts her at x 3.
  const engine::Vector3 offset =
      grabbed ? *grabbed - object->transform()->position() : engine::Vector3{};
  // The maid can be destroyed while the routine waits, so both references are tested on every
  // pass; in that case the loop ends without Put.
  while (true) {
    // 2. An ended, cancelled or vanished touch puts her down.
    if (!maid || !dragged) break;
    const bool touching = engine::Input::touchCount() > 0;
    const engine::Touch touch = touching ? engine::Input::GetTouch(0) : engine::Touch{};
    if (!touching || touch.phase == engine::TouchPhase::Ended ||
        touch.phase == engine::TouchPhase::Canceled) {
      dragged->Put.Invoke();
      break;
    }
    // 3. The area test is on the finger's point.
    if (std::optional<engine::Vector3> point = GroundPoint(touch.position)) {
      touchPosWorld = *point;
      if (StageManager::InsideDeploymentGround(touchPosWorld) && !IsPointerOverUIObject())
        maid->transform()->SetPosition(touchPosWorld - offset);
    }
    // 4.
    co_await engine::NextFrame{};
  }
  // Every way out of the loop arrives here, so the next touch can start a drag.
  dragging_ = false;
}

}  // namespace Vestrel
