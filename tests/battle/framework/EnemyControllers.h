/*
 * Supplies the clip timings that the enemy tests count on, as two JSON controllers that one call
 * parses and puts into the engine's library. The fixtures make that call in SetUp, before a test
 * spawns anything. Birth lasts 0.5 s in both, which is why tests run 0.6 s before they treat an
 * enemy as registered. The grunt's clips fire their own events, so its attacks, casts and death
 * run by themselves. The boss's skill clips loop without events or a way out, so a cast lasts
 * until the test ends it.
 */
#pragma once
// Animator controllers of the test enemies (registered under "AnimatorControllers/Testgrunt" and
// "AnimatorControllers/Testboss", the paths of NURSE_TESTGRUNT and NURSE_TESTBOSS).

#include <gtest/gtest.h>

#include "engine/anim/AnimationJson.h"
#include "engine/anim/AnimatorControllerLibrary.h"

namespace enemytest {

// Birth (half a second), then the usual states; the skill clip ends the cast halfway.
inline constexpr const char* GRUNT_CONTROLLER = R"({
 "parameters": [{"name": "hit", "type": "trigger"}],
 "defaultState": "Birth",
 "states": [
  {"name": "Birth", "clip": {"name": "birth", "length": 0.5, "loop": false}},
  {"name": "Idle", "clip": {"name": "idle", "length": 1.0, "loop": true}},
  {"name": "Run", "clip": {"name": "run", "length": 0.8, "loop": true}},
  {"name": "Attack", "clip": {"name": "attack", "length": 0.6, "loop": false,
   "events": [{"time": 0.3, "function": "OnAnimationAttack"}]},
   "hooks": [{"type": "AttackAnimationStateMachineBehaviour"}]},
  {"name": "Hit", "clip": {"name": "hit", "length": 0.2, "loop": false}},
  {"name": "Skill", "clip": {"name": "skill", "length": 1.0, "loop": false,
   "events": [{"time": 0.5, "function": "OnAnimationSkill"}]}},
  {"name": "Die", "clip": {"name": "die", "length": 0.5, "loop": false,
   "events": [{"time": 0.45, "function": "OnAnimationDead"}]}}
 ],
 "transitions": [
  {"from": "Birth", "to": "Idle", "exitTime": 1.0},
  {"from": "Idle", "to": "Hit", "conditions": [{"parameter": "hit", "mode": "if"}]},
  {"from": "Hit", "to": "Idle", "exitTime": 1.0},
  {"from": "Attack", "to": "Idle", "exitTime": 1.0},
  {"from": "Skill", "to": "Idle", "exitTime": 1.0}
 ]
})";

// The skill clips carry no events: the tests call the boss's events themselves.
inline constexpr const char* BOSS_CONTROLLER = R"({
 "parameters": [{"name": "hit", "type": "trigger"}],
 "defaultState": "Birth",
 "states": [
  {"name": "Birth", "clip": {"name": "birth", "length": 0.5, "loop": false}},
  {"name": "Idle", "clip": {"name": "idle", "length": 1.0, "loop": true}},
  {"name": "Run", "clip": {"name": "run", "length": 0.8, "loop": true}},
  {"name": "Attack", "clip": {"name": "attack", "length": 0.6, "loop": false}},
  {"name": "Skill", "clip": {"name": "skill", "length": 9.0, "loop": true}},
  {"name": "Skill2", "clip": {"name": "skill2", "length": 9.0, "loop": true}},
  {"name": "Skill3", "clip": {"name": "skill3", "length": 9.0, "loop": true}},
  {"name": "Skill4", "clip": {"name": "skill4", "length": 9.0, "loop": true}},
  {"name": "Die", "clip": {"name": "die", "length": 0.5, "loop": false}}
 ],
 "transitions": [{"from": "Birth", "to": "Idle", "exitTime": 1.0}]
})";

// Parses both texts anew on each call. ASSERT_TRUE leaves this function at the first text that
// fails, so neither that controller nor a later one is registered, and the failure message names
// the parse error.
inline void RegisterEnemyControllers() {
  for (auto [json, name] :
       {std::pair{GRUNT_CONTROLLER, "Testgrunt"}, std::pair{BOSS_CONTROLLER, "Testboss"}}) {
    auto controller = engine::ReadAnimatorController(json, name);
    ASSERT_TRUE(controller.ok()) << controller.errorMessage();
    // The controller is moved into the library, so the local result must not be used afterwards.
    // The key has to equal the path the enemy's definition gives, for example
    // "AnimatorControllers/Testgrunt".
    engine::AnimatorControllerLibrary::Register(std::string("AnimatorControllers/") + name,
                                                std::move(controller.value()));
  }
}

}  // namespace enemytest
