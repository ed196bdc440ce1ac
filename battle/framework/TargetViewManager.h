#pragma once
// TargetViewManager: the marker over a maid's forced target, one per maid, made in her set-up.
// Player-side maids get a copy of the unit bundle's "TargetView" (its animator plays
// "AnimatorControllers/TargetView"); enemy-side maids get none and both operations do nothing.
//
// The marker is attached to its target as a child so that it follows it; when the target's object
// is destroyed the marker goes with it, and the next ShowTargetView makes a new one.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Vestrel {

class MaidBehaviour;

class TargetViewManager {
 public:
  static constexpr const char* TEMPLATE = "TargetView";
  static constexpr const char* CONTROLLER = "AnimatorControllers/TargetView";

  explicit TargetViewManager(MaidBehaviour* owner);

  engine::Ref<MaidBehaviour> owner;
  engine::Ref<engine::GameObject> targetView;

  void ShowTargetView(engine::Transform* targetTransform);
  void HideViews();

 private:
  void MakeMarker();
  bool forPlayer_ = false;
};

}  // namespace Vestrel
