#pragma once
// RoomPetBehaviour: a small figure that follows its leader (the first sibling whose name contains
// `leaderNamePart`) about the room in a straight line, through furniture. It starts running when
// the leader is more than sqrt(50) away and stops within sqrt(10), at 3 units a second of game
// time; in between it keeps what it does. Without a leader, or once the leader is gone, it stands
// idle. Depth follows its y every frame while its object is active.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class Renderer;
class SkeletonAnimation;
class Transform;
}  // namespace engine

namespace Vestrel {

class RoomPetBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(RoomPetBehaviour, engine::Behaviour)
 public:
  static constexpr float followTriggerSqrMagnitude = 50;
  static constexpr float stopFollowTriggerSqrMagnitude = 10;
  static constexpr float walkingSpeed = 3;
  // The states "Idle" and "Run", when the template's animator has no controller of its own.
  static constexpr const char* CONTROLLER = "AnimatorControllers/RoomPet";

  std::string leaderNamePart;
  engine::Ref<engine::Transform> leaderTransform;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
  engine::Ref<engine::Renderer> meshRenderer;
  bool following = false;

  void Start() override;
  void LookAt(float x);

 private:
  engine::Routine SetSortingLayer();
  engine::Routine TrackLeader();
  engine::Routine Follow();
  void Play(const char* state);
};

}  // namespace Vestrel
