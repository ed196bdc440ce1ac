/*
 * Adds a repeating skill cycle to the enemy: a countdown ends in ActiveSkillSet, the skill clip's
 * event raises ActiveSkillUsed, and the listener added in Awake answers that with the next
 * countdown.
 */
#include "battle/framework/NurseWithSkillBehaviour.h"

#include "battle/framework/ComingOut.h"
#include "battle/framework/MissileBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Vestrel {

VESTREL_TYPE(NurseWithSkillBehaviour) {
  type.Method("OnAnimationSkill", &NurseWithSkillBehaviour::OnAnimationSkill);
  type.Method("OnAnimationSkillNotTriggered",
              &NurseWithSkillBehaviour::OnAnimationSkillNotTriggered);
  type.Method("Smash", &NurseWithSkillBehaviour::Smash);
  type.Method("ShootSmash", &NurseWithSkillBehaviour::ShootSmash);
}

void NurseWithSkillBehaviour::Awake() {
  NurseBehaviour::Awake();
  if (!nurseReady()) return;
  ActiveSkillUsed.Add(this, &NurseWithSkillBehaviour::OnActiveSkillUsed);
  if (isSpecter) {
    SkillAnimationEnter.Add(static_cast<NurseBehaviour*>(this), &NurseBehaviour::UnCamouflage);
    SkillAnimationExit.Add(static_cast<NurseBehaviour*>(this), &NurseBehaviour::Camouflage);
  }
}

void NurseWithSkillBehaviour::OnInsideBattleGround() {
  NurseBehaviour::OnInsideBattleGround();
  cooldownTimer = StartRoutine(CooldownTimer(character->activeSkillStartCooldownTime));
}

engine::Routine NurseWithSkillBehaviour::CooldownTimer(float cooldownTime) {
  float remaining = cooldownTime;
  // A cooldown of zero or less skips the loop and raises ActiveSkillSet without waiting a frame.
  while (remaining > 0) {
    remaining -= engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  ActiveSkillSet.Invoke();
}

void NurseWithSkillBehaviour::OnActiveSkillUsed() {
  cooldownTimer = StartRoutine(CooldownTimer(character->activeSkillCooldownTime));
}

void NurseWithSkillBehaviour::OnAnimationSkill() {
  state = Vestrel::Common::EState::skillUsed;
  // State and flag change before the event, so its listeners already see the cast as over.
  skillSet = false;
  ActiveSkillUsed.Invoke();
  ReFight();
}

void NurseWithSkillBehaviour::Smash() {
  GiveDamage(AddBattleNumbers(fieldStat.attackPower, fieldStat.attackPower), 0);
}

void NurseWithSkillBehaviour::ShootSmash() {
  engine::GameObject* missile = comingOut ? comingOut->SkillMissile() : nullptr;
  MissileBehaviour* flight = missile ? missile->GetComponent<MissileBehaviour>() : nullptr;
  if (!flight) return;
  const BattleNumber power = AddBattleNumbers(fieldStat.attackPower, fieldStat.attackPower);
  // When the target is gone the missile still flies, toward the stored target position.
  if (HasTarget())
    StartRoutine(flight->Fire(this, target.Get(), power, 0));
  else
    StartRoutine(flight->Fire(this, originalTargetPosition, power, 0));
}

float NurseWithSkillBehaviour::AngelHitRate(UnitBehaviour* opponent) {
  if (!opponent) return 1.0f;
  float rate = 1.0f;
  if (fieldStat.agility > opponent->fieldStat.dexterity) {
    __extension__ typedef __int128 Wide;
    // The subtraction is done in 128 bits and converted afterwards, so the stat type cannot
    // overflow.
    const float d =
        static_cast<float>(static_cast<Wide>(fieldStat.agility) - opponent->fieldStat.dexterity);
    // The rate falls as the lead grows: d = 25 gives 1 − 1/5 = 0.8, d = 100 gives 0.5 and d = 300
    // gives 0.25.
    rate = 1.0f - 1.0f / (100.0f / d + 1.0f);
  }
  // An opponent without a character counts as non-melee, so a rate of 0.8 becomes 0.3 against it.
  const bool melee =
      opponent->character && opponent->character->attackType == Vestrel::Common::Attacktype::Melee;
  if (melee) return rate;
  return rate > 0.5f ? rate - 0.5f : 0.0f;
}

}  // namespace Vestrel
