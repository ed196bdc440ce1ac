/*
 * Edits and reads the layer matrix, one 32-bit row per layer. Changes go through the integer
 * SetLayerCollision, which writes both halves so that the matrix stays symmetric; the named
 * overload turns names into indices first. Reads treat an out-of-range layer as touching nothing.
 */
#include "engine/physics/PhysicsSettings2D.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {
bool InRange(int layer) { return layer >= 0 && layer < Layers::COUNT; }
}  // namespace

std::array<uint32_t, Layers::COUNT> PhysicsSettings2D::AllLayersTouch() {
  std::array<uint32_t, Layers::COUNT> matrix;
  matrix.fill(0xFFFFFFFFu);
  return matrix;
}

bool PhysicsSettings2D::SetLayerCollision(int a, int b, bool collide) {
  if (!InRange(a) || !InRange(b)) {
    Log::Error(Str("SetLayerCollision: layer out of range (", a, ", ", b, ")"));
    return false;
  }
  // Forbidding (3, 5) clears bit 5 in row 3, then bit 3 in row 5. With a == b the second write
  // changes nothing.
  auto set = [&](int row, int column) {
    uint32_t bit = 1u << column;
    uint32_t& entry = collisionMatrix[static_cast<size_t>(row)];
    entry = collide ? (entry | bit) : (entry & ~bit);
  };
  set(a, b);
  set(b, a);
  return true;
}

Result<void> PhysicsSettings2D::SetLayerCollision(std::string_view a, std::string_view b,
                                                  bool collide) {
  int la = Layers::NameToLayer(a);
  int lb = Layers::NameToLayer(b);
  // Both names are checked before anything is written, so a failed call leaves the matrix as it
  // was.
  if (la < 0) return Fail(Str("SetLayerCollision: no layer named \"", a, "\""));
  if (lb < 0) return Fail(Str("SetLayerCollision: no layer named \"", b, "\""));
  SetLayerCollision(la, lb, collide);
  return Ok();
}

bool PhysicsSettings2D::LayersCollide(int a, int b) const {
  if (!InRange(a) || !InRange(b)) return false;
  return (collisionMatrix[static_cast<size_t>(a)] >> b) & 1u;
}

uint32_t PhysicsSettings2D::CollisionMask(int layer) const {
  return InRange(layer) ? collisionMatrix[static_cast<size_t>(layer)] : 0u;
}

}  // namespace engine
