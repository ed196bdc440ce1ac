/*
 * Turns physics queries into lists of units that an area attack may hit. Each search collects
 * colliders in a circle or along a box cast, passes them through RemoveDuplication, and keeps
 * those whose object carries a unit of the wanted side that may be targeted. The sector search
 * adds an angle test on top of the circle. No state is kept between calls.
 */
#include "battle/framework/Splash.h"

#include <cmath>

#include "battle/framework/UnitBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"

namespace Vestrel {

namespace {

using Vestrel::Common::Targetability;

engine::GameObject* ObjectOf(engine::Collider2D* collider) {
  return collider ? collider->gameObject() : nullptr;
}

// The unit on the collider's object when it belongs to the target side and may be targeted.
UnitBehaviour* Eligible(engine::Collider2D* collider, bool targetFaction) {
  engine::GameObject* go = ObjectOf(collider);
  if (!go) return nullptr;
  // Only the collider's own object is searched, so a collider on a child object without a unit
  // does not count. Whether the unit is alive is not tested here; callers that care must check.
  UnitBehaviour* unit = go->GetComponent<UnitBehaviour>();
  if (!unit || unit->faction != targetFaction) return nullptr;
  if (unit->targetability == Targetability::neverTargeted) return nullptr;
  return unit;
}

// objectOf maps an entry to its game object, which lets one template serve both colliders and cast
// hits.
template <typename T, typename ObjectOfEntry>
void RemoveDuplicates(std::vector<T>& entries, ObjectOfEntry objectOf) {
  for (size_t i = 0; i + 1 < entries.size(); ++i) {
    engine::GameObject* go = objectOf(entries[i]);
    for (size_t j = i + 1; j < entries.size(); ++j) {
      if (objectOf(entries[j]) == go) {
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(j));
        break;
      }
    }
  }
}

}  // namespace

void Splash::RemoveDuplication(std::vector<engine::Collider2D*>& colliders) {
  RemoveDuplicates(colliders, ObjectOf);
}

void Splash::RemoveDuplication(std::vector<engine::RaycastHit2D>& hits) {
  RemoveDuplicates(hits, [](const engine::RaycastHit2D& hit) { return ObjectOf(hit.collider); });
}

void Splash::FindSplashInto(std::vector<UnitBehaviour*>& result, bool targetFaction,
                            engine::Vector2 from, float radius) {
  // Whatever the caller left in the vector is discarded, so one vector can be reused across
  // searches.
  result.clear();
  std::vector<engine::Collider2D*> colliders = engine::Physics2D::OverlapCircleAll(from, radius);
  RemoveDuplication(colliders);
  for (engine::Collider2D* collider : colliders)
    if (UnitBehaviour* unit = Eligible(collider, targetFaction)) result.push_back(unit);
}

std::vector<UnitBehaviour*> Splash::FindSplash(bool targetFaction, engine::Vector2 from,
                                               float radius) {
  std::vector<UnitBehaviour*> result;
  FindSplashInto(result, targetFaction, from, radius);
  return result;
}

std::vector<UnitBehaviour*> Splash::FindSplash(bool targetFaction, engine::Vector2 from,
                                               engine::Vector2 size, engine::Vector2 direction,
                                               float distance) {
  // The angle of 0 keeps the box aligned with the axes whatever the direction of the cast.
  std::vector<engine::RaycastHit2D> hits =
      engine::Physics2D::BoxCastAll(from, size, 0.0f, direction, distance);
  RemoveDuplication(hits);
  std::vector<UnitBehaviour*> result;
  for (const engine::RaycastHit2D& hit : hits)
    if (UnitBehaviour* unit = Eligible(hit.collider, targetFaction)) result.push_back(unit);
  return result;
}

float Splash::AngleDegrees(engine::Vector2 from, engine::Vector2 to) {
  // The result lies between -180 and 180, with 0 along positive x and positive values turning
  // towards positive y: from (1, 1) to (1, 3) is 90. Equal points give 0.
  const float radians = std::atan2(to.y - from.y, to.x - from.x);
  return radians * 180.0f / 3.1415927f;
}

std::vector<UnitBehaviour*> Splash::FindSplash(bool targetFaction, engine::Vector2 from,
                                               float radius, float angleMax, float angleMin) {
  std::vector<engine::Collider2D*> colliders = engine::Physics2D::OverlapCircleAll(from, radius);
  RemoveDuplication(colliders);
  std::vector<UnitBehaviour*> result;
  for (engine::Collider2D* collider : colliders) {
    UnitBehaviour* unit = Eligible(collider, targetFaction);
    if (!unit) continue;
    // The angle is taken to the object's position, not to the nearest edge of its collider, so a
    // unit that merely reaches into the sector is left out.
    const engine::Vector3 p = collider->transform()->position();
    const float angle = AngleDegrees(from, {p.x, p.y});
    // Both bounds are exclusive and nothing wraps around, so they must fit the -180 to 180 range
    // with the minimum below the maximum. For -45 to 45 seen from the origin, a unit at (2, 1) is
    // at about 26.6 and is kept, while one at (0, 2) is at 90 and is dropped. Note that the
    // maximum comes first in the parameters.
    if (angleMin < angle && angle < angleMax) result.push_back(unit);
  }
  return result;
}

}  // namespace Vestrel
