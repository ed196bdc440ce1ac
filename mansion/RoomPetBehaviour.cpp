/*
 * Sets a room figure running after a sibling object and keeps its draw order in step with its
 * height. Start fills in the references that are still empty, then launches the depth routine and,
 * once a leader is found, TrackLeader. TrackLeader watches the distance each frame and hands
 * movement to Follow, which runs until the pet is close or the leader is gone. The two share
 * `following`: Follow sets and clears it, and TrackLeader reads it so that a second chase is not
 * started on top of the first.
 */
#include "mansion/RoomPetBehaviour.h"

#include "battle/framework/UnitAnimatorControllers.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace Vestrel {

void RoomPetBehaviour::Play(const char* state) {
  if (engine::Animator* a = animator.Get()) a->Play(state);
}

void RoomPetBehaviour::Start() {
  if (!animator) animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
  // A controller already on the animator is kept; the lookup only fills a gap, and a failed one is
  // logged while the rest of Start goes on.
  if (engine::Animator* a = animator.Get(); a && !a->controller()) {
    engine::Result<engine::Ref<engine::AnimatorController>> controller =
        UnitAnimatorControllers::Find(CONTROLLER);
    if (controller) {
      a->SetController(controller.value().Get());
    } else {
      engine::Log::Error("RoomPet: " + controller.errorMessage());
    }
  }
  Play("Idle");
  if (!meshRenderer)
    meshRenderer = engine::Ref<engine::Renderer>(
        gameObject()->GetComponentInChildren<engine::SpriteRenderer>(true));
  // Started before the leader search, because that search can return early and a pet without a
  // leader still needs its depth updated.
  StartRoutine(SetSortingLayer());
  if (!skeletonAnimation)
    skeletonAnimation = engine::Ref<engine::SkeletonAnimation>(
        gameObject()->GetComponentInChildren<engine::SkeletonAnimation>(true));
  leaderTransform = {};
  // An empty name part is ruled out here, since find("") matches at position 0 and the first
  // sibling would become leader.
  if (engine::Transform* parent = transform()->parent(); parent && !leaderNamePart.empty()) {
    for (int i = 0; i < parent->childCount(); ++i) {
      engine::Transform* child = parent->GetChild(i);
      // The pet is among its parent's children, so it must skip itself in case its own name
      // contains the part.
      if (child != transform() &&
          child->gameObject()->name().find(leaderNamePart) != std::string::npos) {
        leaderTransform = engine::Ref<engine::Transform>(child);
        break;
      }
    }
  }
  if (!leaderTransform) {
    engine::Log::Warning("RoomPet " + gameObject()->name() + ": no leader named like \"" +
                         leaderNamePart + "\"; it stays idle");
    return;
  }
  StartRoutine(TrackLeader());
}

// Faces the pet toward x: at 3 with x = 1 the scale is -1 and the sprite is flipped; an equal x
// gives 1.
void RoomPetBehaviour::LookAt(float x) {
  const float scaleX = transform()->position().x > x ? -1.0f : 1.0f;
  if (engine::SkeletonAnimation* figure = skeletonAnimation.Get())
    figure->skeleton().scaleX = scaleX;
  if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(meshRenderer.Get()))
    sprite->SetFlipX(scaleX < 0);
}

engine::Routine RoomPetBehaviour::SetSortingLayer() {
  while (gameObject()->activeInHierarchy()) {
    // A lower y gives a higher order: y = 1.25 becomes -125 and y = -0.5 becomes 50. The cast
    // drops fractions, so pets less than 0.01 apart can share an order.
    if (engine::Renderer* renderer = meshRenderer.Get())
      renderer->SetSortingOrder(-static_cast<int>(transform()->position().y * 100.0f));
    co_await engine::NextFrame{};
  }
}

engine::Routine RoomPetBehaviour::TrackLeader() {
  while (true) {
    const engine::Transform* leader = leaderTransform.Get();
    if (!leader) {
      following = false;
      Play("Idle");
      co_return;
    }
    // Squared lengths are compared with a squared limit, so no root is needed: 7 units away gives
    // 49 and waits, 8 gives 64 and starts the chase.
    if ((leader->position() - transform()->position()).sqrMagnitude() > followTriggerSqrMagnitude &&
        !following)
      StartRoutine(Follow());
    co_await engine::NextFrame{};
  }
}

engine::Routine RoomPetBehaviour::Follow() {
  following = true;
  while (true) {
    const engine::Transform* leader = leaderTransform.Get();
    // The stop limit lies well below the start limit, so a pet that has just stopped does not
    // start again at the leader's next small step. At 4 units (16) it runs on, at 3 (9) it stops.
    if (!leader || (leader->position() - transform()->position()).sqrMagnitude() <=
                       stopFollowTriggerSqrMagnitude) {
      following = false;
      Play("Idle");
      co_return;
    }
    Play("Run");
    LookAt(leader->position().x);
    // MoveTowards does not overshoot its target, and the step scales with frame time: a 0.02 s
    // frame moves the pet 0.06 units.
    transform()->SetPosition(engine::Vector3::MoveTowards(
        transform()->position(), leader->position(), walkingSpeed * engine::Time::deltaTime()));
    co_await engine::NextFrame{};
  }
}

VESTREL_TYPE(RoomPetBehaviour) {
  type.Field("leaderNamePart", &RoomPetBehaviour::leaderNamePart);
  type.Field("meshRenderer", &RoomPetBehaviour::meshRenderer);
}

}  // namespace Vestrel
