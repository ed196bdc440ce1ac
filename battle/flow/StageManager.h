#pragma once
// StageManager: what the battle units use of the stage flow: the battle's process-wide events,
// its result flag, the level of the wave being spawned, and the battleground geometry.
//
// The events are created once for the whole run and never cleared; listeners bound to scene
// objects are skipped once their object is gone. `result` is `notYet` while a battle runs; the
// roster's end check raises Win or Lose only while it reads `notYet`.
//
// The battleground is the trapezoid (−14, −7.5), (−19, 7.5), (19, 7.5), (14, −7.5): its short
// edge at the bottom of the screen. Equivalently −7.5 ≤ y ≤ 7.5 and −16.5 − y/3 ≤ x ≤ 16.5 + y/3,
// edges included. Computed in 32-bit floats.

#include <array>
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/render/Geometry.h"

namespace Vestrel {

class StageManager {
 public:
  enum class Result : int32_t { win = 0, lose = 1, notYet = 2 };

  static engine::Event<> BattleStart;
  static engine::Event<> Win;
  static engine::Event<> Lose;
  static engine::Event<> PhaseClear;
  static engine::Event<> LastPhase;

  static Result result;
  // The level of the enemies of the wave being spawned; they read it in their set-up.
  static uint32_t currentPhaseUnitLevel;
  // The player's deployment area (the bounds of the map's green area).
  static engine::Bounds deploymentBounds;

  // Corners in this order: P0 (−14, −7.5), P1 (−19, 7.5), P2 (19, 7.5), P3 (14, −7.5).
  static constexpr std::array<engine::Vector3, 4> bounds{{
      {-14.0f, -7.5f, 0.0f},
      {-19.0f, 7.5f, 0.0f},
      {19.0f, 7.5f, 0.0f},
      {14.0f, -7.5f, 0.0f},
  }};
  static constexpr engine::Vector3 max{19.0f, 7.5f, 0.0f};
  static constexpr engine::Vector3 min{-19.0f, -7.5f, 0.0f};

  // x uniform in [−14, 14], then y uniform in [−6, 6] (engine::Random), z 0: always inside.
  static engine::Vector3 RandomPositionInsideBattleGround();
  // x, then y, uniform within deploymentBounds; z 0.
  static engine::Vector3 RandomPositionInsideDeploymentGround();
  // The same with x negated: the opponent's half of the mirrored arena field.
  static engine::Vector3 RandomPositionInsideMirrorDeploymentGround();
  static bool InsideBattleGround(engine::Vector3 point);
  // The nearest battleground point at the same height: y clamped to [−7.5, 7.5], then x moved
  // onto the side edge it lies beyond; z unchanged.
  static engine::Vector3 GetClosestBattleGroundPosition(engine::Vector3 point);
  // deploymentBounds contains the point, borders included, on all three axes.
  static bool InsideDeploymentGround(engine::Vector3 point);
  static bool InsideMirrorDeploymentGround(engine::Vector3 point);
};

}  // namespace Vestrel
