/*
 * Holds no state: a query looks up the newest living world at the moment of the call, so worlds
 * may come and go between calls without leaving a stale pointer here. Arguments pass through
 * untouched, angles still in degrees, and the world checks them for bad numbers. The Collider2D
 * pointers in the answers are not the caller's to delete.
 */
#include "engine/physics/Physics2D.h"

#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius,
                                                     uint32_t layerMask, bool includeTriggers) {
  PhysicsWorld2D* world = PhysicsWorld2D::Current();
  return world ? world->OverlapCircleAll(center, radius, layerMask, includeTriggers)
               : std::vector<Collider2D*>{};
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, uint32_t layerMask, bool includeTriggers) {
  PhysicsWorld2D* world = PhysicsWorld2D::Current();
  // Null has two meanings a caller can't tell apart: there is no world, or no collider that passes
  // the mask lies under the point.
  return world ? world->OverlapPoint(point, layerMask, includeTriggers) : nullptr;
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 center, Vector2 size, float angleDegrees,
                                                  uint32_t layerMask, bool includeTriggers) {
  PhysicsWorld2D* world = PhysicsWorld2D::Current();
  return world ? world->OverlapBoxAll(center, size, angleDegrees, layerMask, includeTriggers)
               : std::vector<Collider2D*>{};
}

std::vector<RaycastHit2D> Physics2D::BoxCastAll(Vector2 origin, Vector2 size, float angleDegrees,
                                                Vector2 direction, float distance,
                                                uint32_t layerMask, bool includeTriggers) {
  PhysicsWorld2D* world = PhysicsWorld2D::Current();
  return world ? world->BoxCastAll(origin, size, angleDegrees, direction, distance, layerMask,
                                   includeTriggers)
               : std::vector<RaycastHit2D>{};
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance,
                                uint32_t layerMask, bool includeTriggers) {
  PhysicsWorld2D* world = PhysicsWorld2D::Current();
  // A default-made hit is also what the world's own Raycast returns for a miss, so one test covers
  // both cases.
  return world ? world->Raycast(origin, direction, distance, layerMask, includeTriggers)
               : RaycastHit2D{};
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                uint32_t layerMask, bool includeTriggers) {
  PhysicsWorld2D* world = PhysicsWorld2D::Current();
  return world ? world->RaycastAll(origin, direction, distance, layerMask, includeTriggers)
               : std::vector<RaycastHit2D>{};
}

}  // namespace engine
