#pragma once
// PhysicsSettings2D: the project-wide settings of the 2D physics world, given to PhysicsWorld2D
// when it is made: gravity, solver iterations and the layer collision matrix.
//
// The collision matrix says which layers' colliders touch each other. It applies to solid
// collisions and to triggers alike, and it is symmetric: allowing or forbidding (a, b) also sets
// (b, a). Every layer touches every layer by default. Queries do not use it; they take a layer
// mask of their own.

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Result.h"

namespace engine {

struct PhysicsSettings2D {
  // The battlefield is seen from above: nothing falls unless the game asks for it.
  Vector2 gravity{0, 0};
  int velocityIterations = 8;
  int positionIterations = 3;

  // Row a, bit b: colliders on layer a touch colliders on layer b.
  std::array<uint32_t, Layers::COUNT> collisionMatrix = AllLayersTouch();

  // Out-of-range layers are ignored (with a log line); false then.
  bool SetLayerCollision(int a, int b, bool collide);
  // By layer name (Layers::Define); an error for a name no layer has.
  Result<void> SetLayerCollision(std::string_view a, std::string_view b, bool collide);
  // False for out-of-range layers.
  bool LayersCollide(int a, int b) const;
  // The layers that layer `layer` touches, as a mask.
  uint32_t CollisionMask(int layer) const;

  static std::array<uint32_t, Layers::COUNT> AllLayersTouch();
};

}  // namespace engine
