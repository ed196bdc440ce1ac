#pragma once
// Physics2D: the queries of the current PhysicsWorld2D, for game code that does not hold the
// world. Each call forwards to PhysicsWorld2D::Current() and gives an empty answer when there is
// no world. See PhysicsWorld2D.h for what each query finds.

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit2D.h"

namespace engine {

class Collider2D;

class Physics2D {
 public:
  static constexpr uint32_t ALL_LAYERS = 0xFFFFFFFFu;
  // Every layer but the built-in "Ignore Raycast" (2): the default mask of every query.
  static constexpr uint32_t DEFAULT_RAYCAST_LAYERS = ~(1u << 2);
  static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

  static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius,
                                                   uint32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                                                   bool includeTriggers = true);
  static Collider2D* OverlapPoint(Vector2 point, uint32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                                  bool includeTriggers = true);
  static std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size, float angleDegrees,
                                                uint32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                                                bool includeTriggers = true);
  static std::vector<RaycastHit2D> BoxCastAll(Vector2 origin, Vector2 size, float angleDegrees,
                                              Vector2 direction, float distance = INFINITE_DISTANCE,
                                              uint32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                                              bool includeTriggers = true);
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = INFINITE_DISTANCE,
                              uint32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                              bool includeTriggers = true);
  static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction,
                                              float distance = INFINITE_DISTANCE,
                                              uint32_t layerMask = DEFAULT_RAYCAST_LAYERS,
                                              bool includeTriggers = true);
};

}  // namespace engine
