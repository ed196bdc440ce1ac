#pragma once
// Splash: the area queries of every area attack (normal-attack splash, projectiles, skills),
// through the 2D physics world. Each returns the units of the target side (their `faction`
// equals `targetFaction`) whose colliders the area touches, each unit once, in the physics
// engine's order; units marked neverTargeted are left out, cloaked ones are found. Dead units
// are never found: death takes their body out of the simulation.
//
// The wedge compares each unit's direction, atan2 in degrees from −180 to 180 (0 along +x, 90
// along +y, 32-bit floats), strictly between angleMin and angleMax: a wedge that crosses ±180
// cannot be expressed in one query (aim it as two).
//
// The result is a new list the caller owns; FindSplashInto fills a caller's list instead, so a
// caller that splashes often keeps one list and allocates nothing once it has grown.

#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RaycastHit2D.h"

namespace Vestrel {

class UnitBehaviour;

class Splash {
 public:
  static std::vector<UnitBehaviour*> FindSplash(bool targetFaction, engine::Vector2 from,
                                                float radius);
  static std::vector<UnitBehaviour*> FindSplash(bool targetFaction, engine::Vector2 from,
                                                engine::Vector2 size, engine::Vector2 direction,
                                                float distance);
  static std::vector<UnitBehaviour*> FindSplash(bool targetFaction, engine::Vector2 from,
                                                float radius, float angleMax, float angleMin);
  static void FindSplashInto(std::vector<UnitBehaviour*>& result, bool targetFaction,
                             engine::Vector2 from, float radius);

  // Keeps the first entry of each scene object: for each entry, the first later entry of the same
  // object is removed (a unit with two colliders in the area is listed once).
  static void RemoveDuplication(std::vector<engine::Collider2D*>& colliders);
  static void RemoveDuplication(std::vector<engine::RaycastHit2D>& hits);

  // The angle of `to` seen from `from`, in degrees, as the wedge computes it.
  static float AngleDegrees(engine::Vector2 from, engine::Vector2 to);
};

}  // namespace Vestrel
