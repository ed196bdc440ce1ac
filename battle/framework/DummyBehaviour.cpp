/*
 * Lets an enemy wander: one routine alternates walks to random points with idle waits, and one
 * timer covers each walk and the wait after it.
 */
#include "battle/framework/DummyBehaviour.h"

#include "battle/flow/StageManager.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Vestrel {

VESTREL_TYPE(DummyBehaviour) {}

engine::Routine DummyBehaviour::Fight() {
  float randomSeconds = engine::Random::Range(0.0f, FIRST_IDLE_MAX);
  engine::Vector3 destination = StageManager::RandomPositionInsideBattleGround();
  LookAt(destination.x);
  float t = 0;
  while (t < randomSeconds) {
    t += engine::Time::deltaTime();
    if (animator) animator->Play("Idle");
    co_await engine::NextFrame{};
  }
  // randomSeconds is not drawn again here, so the first walk counts against the first draw: with 6
  // s drawn and a 4 s walk, 2 s of idling follow.
  t = 0;
  while (isAlive) {
    while ((transform()->position() - destination).sqrMagnitude() > ARRIVAL_SQR_DISTANCE) {
      t += engine::Time::deltaTime();
      if (animator) animator->Play("Run");
      transform()->SetPosition(engine::Vector3::MoveTowards(
          transform()->position(), destination, engine::Time::deltaTime() * MoveSpeed()));
      LookAt(destination.x);
      co_await engine::NextFrame{};
    }
    while (t < randomSeconds) {
      t += engine::Time::deltaTime();
      if (animator) animator->Play("Idle");
      co_await engine::NextFrame{};
    }
    destination = StageManager::RandomPositionInsideBattleGround();
    t = 0;
    randomSeconds = engine::Random::Range(0.0f, IDLE_MAX);
    // Yields once per round even when the new point is near and the drawn time is 0; without it
    // such rounds would spin within one frame.
    co_await engine::NextFrame{};
  }
  co_await engine::NextFrame{};
}

}  // namespace Vestrel
