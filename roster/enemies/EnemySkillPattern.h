#pragma once
// The skill pattern of the regular enemies, on NurseWithSkillBehaviour: the cooldown raises
// ActiveSkillSet, the fighting unit waits for the end of an attack and a living target, stops its
// fight and runs the class's ActiveSkill, which starts the cast in one of three ways:
// - PlainStart: state `skill`, the "Skill" clip, one frame;
// - WalkFirstStart: the walk into attack range first (kept in MoveToSkillAttackPosition); then
//   "Skill" on the living target, or, when the target died meanwhile, the skill stays due
//   (`skillSet`) and WaitForSkillCondition looks for a target again;
// - WalkFirstStartWithRetargeting: the same, but after the walk without a target the unit asks its
//   own FindTarget every 0.1 s and casts on the first unit it gets.
// The "Skill" clip's event (OnAnimationSkill) performs the class's effect, then the common end of
// NurseWithSkillBehaviour (`skillUsed`, the cooldown anew, the fight restarted).
//
// The routines run on the unit and take it by reference: they stop with its routines.

#include "battle/framework/NurseWithSkillBehaviour.h"
#include "engine/core/Routine.h"

namespace Vestrel::EnemySkill {

engine::Routine PlainStart(NurseWithSkillBehaviour& unit);
engine::Routine WalkFirstStart(NurseWithSkillBehaviour& unit);
engine::Routine WalkFirstStartWithRetargeting(NurseWithSkillBehaviour& unit);

// Plays "Skill" in state `skill`.
void CastSkillClip(NurseWithSkillBehaviour& unit);

}  // namespace Vestrel::EnemySkill
