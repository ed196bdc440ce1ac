#include "battle/flow/StageManager.h"

#include <algorithm>

#include "engine/core/EngineContext.h"
#include "engine/core/Random.h"

namespace Vestrel {

engine::Event<> StageManager::BattleStart;
engine::Event<> StageManager::Win;
engine::Event<> StageManager::Lose;
engine::Event<> StageManager::PhaseClear;
engine::Event<> StageManager::LastPhase;
StageManager::Result StageManager::result = StageManager::Result::notYet;
uint32_t StageManager::currentPhaseUnitLevel = 1;
engine::Bounds StageManager::deploymentBounds;

VESTREL_ENGINE_STATE(StageManager::BattleStart, StageManager::Win, StageManager::Lose,
                     StageManager::PhaseClear, StageManager::LastPhase, StageManager::result,
                     StageManager::currentPhaseUnitLevel, StageManager::deploymentBounds);

namespace {

constexpr engine::Vector3 P0 = StageManager::bounds[0];
constexpr engine::Vector3 P1 = StageManager::bounds[1];
constexpr engine::Vector3 P2 = StageManager::bounds[2];
constexpr engine::Vector3 P3 = StageManager::bounds[3];

// Positive when the point lies beyond the left edge (P1 to P0).
bool OutsideLeftEdge(float x, float y) {
  const float cross = (x - P1.x) * (P0.y - P1.y) - (y - P1.y) * (P0.x - P1.x);
  return cross > 0;
}

// Positive when the point lies beyond the right edge (P3 to P2).
bool OutsideRightEdge(float x, float y) {
  const float cross = (x - P3.x) * (P2.y - P3.y) - (y - P3.y) * (P2.x - P3.x);
  return cross > 0;
}

}  // namespace

engine::Vector3 StageManager::RandomPositionInsideBattleGround() {
  const float x = engine::Random::Range(-14.0f, 14.0f);
  const float y = engine::Random::Range(-6.0f, 6.0f);
  return {x, y, 0.0f};
}

engine::Vector3 StageManager::RandomPositionInsideDeploymentGround() {
  const engine::Vector3 lo = deploymentBounds.min();
  const engine::Vector3 hi = deploymentBounds.max();
  const float x = engine::Random::Range(lo.x, hi.x);
  const float y = engine::Random::Range(lo.y, hi.y);
  return {x, y, 0.0f};
}

engine::Vector3 StageManager::RandomPositionInsideMirrorDeploymentGround() {
  engine::Vector3 p = RandomPositionInsideDeploymentGround();
  p.x = -p.x;
  return p;
}

bool StageManager::InsideBattleGround(engine::Vector3 p) {
  if (p.x < min.x || p.x > max.x || p.y < min.y || p.y > max.y) return false;
  if (OutsideLeftEdge(p.x, p.y)) return false;
  if (OutsideRightEdge(p.x, p.y)) return false;
  return true;
}

engine::Vector3 StageManager::GetClosestBattleGroundPosition(engine::Vector3 p) {
  const float y = std::clamp(p.y, min.y, max.y);
  float x = p.x;
  if (OutsideLeftEdge(p.x, y))
    x = (y - P1.y) * (P0.x - P1.x) / (P0.y - P1.y) + P1.x;
  else if (OutsideRightEdge(p.x, y))
    x = (y - P3.y) * (P2.x - P3.x) / (P2.y - P3.y) + P3.x;
  return {x, y, p.z};
}

bool StageManager::InsideDeploymentGround(engine::Vector3 p) {
  return deploymentBounds.Contains(p);
}

bool StageManager::InsideMirrorDeploymentGround(engine::Vector3 p) {
  return InsideDeploymentGround({-p.x, p.y, p.z});
}

}  // namespace Vestrel
