#pragma once
// UserControlHandler: the battle scene's touch input, on the roster's object. The first touch
// (the left mouse button is touch 0 on the desktop; multi-touch is switched off) is read in two
// phases:
// - before BattleStart a touch that begins on a unit of the layer "Maids" drags her: she follows
//   the finger minus the grab offset while the finger is inside the deployment area and off the
//   user interface, and stays where she is otherwise; her Hang event starts the drag, Put ends it;
// - from BattleStart on, a touch that begins on a unit of the layer "Nurses" or "Maids" (and off
//   the user interface) is handed to the roster (NurseTouched, MaidTouched), which gives it to the
//   selected maid as her forced target.
// A drag ends on the touch's end, and also when the touch is cancelled or gone without one (a
// lost window focus cancels touches): she is put down as on a release.

#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Geometry.h"

namespace Vestrel {

class Party;

class UserControlHandler : public engine::Behaviour {
  VESTREL_OBJECT(UserControlHandler, engine::Behaviour)
 public:
  engine::Plane plane;
  engine::Ray ray;
  float rayDistance = 0;
  engine::Ref<engine::Collider2D> collide;
  bool battleStarted = false;
  engine::Vector3 touchPosWorld;
  engine::Vector3 mousePosWorld;
  engine::Ref<Party> party;

  void Start() override;
  void Update() override;
  void OnBattleStart() { battleStarted = true; }
  engine::Routine DragMaid(engine::Ref<engine::GameObject> maid);
  // A user-interface ray cast at the first touch's position hits something.
  bool IsPointerOverUIObject() const;
  bool dragging() const { return dragging_; }

 private:
  // The point of the ground plane under a screen point; none without a main camera.
  std::optional<engine::Vector3> GroundPoint(engine::Vector2 screen);
  bool dragging_ = false;
};

}  // namespace Vestrel
