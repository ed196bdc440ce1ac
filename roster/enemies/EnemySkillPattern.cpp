/*
 * Starts the cast of a regular enemy's skill, either on the spot or after a walk into range. A
 * walk that ends without a target leaves the unit in skillSet, still looking for one.
 */
#include "roster/enemies/EnemySkillPattern.h"

#include "engine/anim/Animator.h"

namespace Vestrel::EnemySkill {

using Vestrel::Common::EState;

void CastSkillClip(NurseWithSkillBehaviour& unit) {
  unit.state = EState::skill;
  if (engine::Animator* a = unit.animator.Get()) a->Play("Skill");
}

engine::Routine PlainStart(NurseWithSkillBehaviour& unit) {
  CastSkillClip(unit);
  co_await engine::NextFrame{};
}

namespace {

engine::Routine WalkIntoRange(NurseWithSkillBehaviour& unit) {
  // Lowered before the walk starts, or a true left by an earlier walk could end the wait below at
  // once.
  unit.movedToAttackPosition = false;
  unit.MoveToSkillAttackPosition = unit.StartRoutine(unit.MoveToAttackPosition());
  co_await unit.waitUntilMovedToAttackPosition;
}

}  // namespace

engine::Routine WalkFirstStart(NurseWithSkillBehaviour& unit) {
  co_await WalkIntoRange(unit);
  if (unit.HasTarget()) {
    CastSkillClip(unit);
    co_return;
  }
  unit.state = EState::skillSet;
  unit.WaitForSkillConditionReference = unit.StartRoutine(unit.WaitForSkillCondition());
}

engine::Routine WalkFirstStartWithRetargeting(NurseWithSkillBehaviour& unit) {
  co_await WalkIntoRange(unit);
  if (unit.HasTarget()) {
    CastSkillClip(unit);
    co_return;
  }
  unit.state = EState::skillSet;
  while (true) {
    unit.target = unit.FindTarget();
    if (unit.target) {
      CastSkillClip(unit);
      co_return;
    }
    // Gives control back between searches; without it, a search that finds nobody would never
    // leave the loop.
    co_await unit.waitForTargetFrequency;
  }
}

}  // namespace Vestrel::EnemySkill
