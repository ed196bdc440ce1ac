/*
 * Sets a summoned unit up in two stages and runs its skill cycle. Awake settles the side, joins
 * the roster and starts the fight; the stats and side buffs follow in InitializeFromSummoner, or
 * Start gives the buffs alone when that call has not come by then. The skill cycle runs through
 * events: CooldownTimer raises ActiveSkillSet, and OnAnimationSkill raises ActiveSkillUsed, whose
 * listener here starts the next countdown. The end of the life span and the end of the battle both
 * go through SummonerDead.
 */
#include "battle/framework/SummonedMaidBehaviour.h"

#include "battle/flow/StageManager.h"
#include "battle/framework/Party.h"
#include "battle/framework/UnitAnimatorControllers.h"
#include "data/StatMethods.h"
#include "data/catalogue/LoadedData.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Vestrel {

VESTREL_TYPE(SummonedMaidBehaviour) {
  type.Field("animatorControllerPath", &SummonedMaidBehaviour::animatorControllerPath);
  type.Method("OnAnimationSkill", &SummonedMaidBehaviour::OnAnimationSkill);
  type.Method("OnAnimationSkillNotTriggered", &SummonedMaidBehaviour::OnAnimationSkillNotTriggered);
}

namespace {

// Looks in the UI prefabs first, then in the unit bundle. Returns null when neither has the bar,
// and Awake then leaves hpBar empty.
engine::GameObject* BarTemplate(const char* name) {
  if (engine::GameObject* found = LoadedData::FindUIPrefab(name)) return found;
  engine::AssetBundle* units = LoadedData::unitBundle;
  if (!units || !units->Contains(name)) return nullptr;
  engine::Result<engine::GameObject*> found = units->LoadAsset<engine::GameObject>(name);
  return found ? found.value() : nullptr;
}

}  // namespace

void SummonedMaidBehaviour::Awake() {
  SetIsSummonedMaid(true);
  if (character && character->initialStat) {
    // The parent is read only here, so the summon must already be under its side's object when
    // Awake runs.
    engine::GameObject* parent = gameObject()->parent();
    const std::string side = parent ? parent->name() : std::string();
    if (side == "MyUnits")
      faction = true;
    else if (side == "EnemyUnits")
      faction = false;
    else
      engine::Log::Error(NO_SIDE_MESSAGE);
    if (faction) {
      if (!hpBar) hpBar = BarTemplate("MaidHPbarCanvas");
      Log("MyUnitBirth " + character->unitKey);
    } else {
      if (!hpBar) hpBar = BarTemplate("NurseHPbarCanvas");
      Log("EnemyUnitBirth " + character->unitKey);
    }
  }
  // The base set-up comes after the side and the bar are chosen, so it runs with both in place.
  AttackingUnitBehaviour::Awake();
  if (!ready()) return;
  if (!animatorControllerPath.empty() && animator) {
    engine::Result<engine::Ref<engine::AnimatorController>> controller =
        UnitAnimatorControllers::Find(animatorControllerPath);
    if (controller)
      animator->SetController(controller.value().Get());
    else
      engine::Log::Error("summon " + TemplateName() + ": " + controller.errorMessage());
  }
  if (Party* roster = party.Get()) {
    // The flag starts out true, so a summon without a roster never asks for buffs. Clearing it
    // here allows one call, from InitializeFromSummoner or Start, whichever comes first.
    sideBuffsGiven_ = false;
    roster->RegisterUnit(this, false);
    if (!faction) roster->RegisterAsTotalEnemy(this);
  }
  StageManager::Win.Add(this, &SummonedMaidBehaviour::OnGameEnd);
  StageManager::Lose.Add(this, &SummonedMaidBehaviour::OnGameEnd);
  ActiveSkillUsed.Add(this, &SummonedMaidBehaviour::OnActiveSkillUsed);
  FightReference = StartRoutine(Fight());
  // Only the first countdown uses the start cooldown; OnActiveSkillUsed uses the regular one from
  // then on.
  cooldownTimer = StartRoutine(CooldownTimer(character->activeSkillStartCooldownTime));
}

void SummonedMaidBehaviour::Start() {
  // Not initialised by a summoner in its first frame: the side's buffs on the template's stats.
  GiveSideBuffsOnce();
}

void SummonedMaidBehaviour::GiveSideBuffsOnce() {
  if (sideBuffsGiven_) return;
  // Set before the roster and life checks, so a summon that is dead at this moment is not offered
  // the buffs again.
  sideBuffsGiven_ = true;
  if (Party* roster = party.Get(); roster && isAlive) roster->GiveSideBuffs(this);
}

void SummonedMaidBehaviour::InitializeFromSummoner(UnitBehaviour*, uint32_t level, float lifeSpan) {
  if (!ready()) return;
  engine::Result<Stat> stat =
      StatMethods::CalculateRunTimeStat(character->initialStat.get(), level);
  if (stat) {
    // Both stats are replaced whole, so this must come before GiveSideBuffsOnce, or the buffs
    // would be overwritten. If the calculation fails, the earlier stats stay and the rest of the
    // set-up still runs.
    runtimeStat = stat.value();
    fieldStat = runtimeStat;
  } else {
    engine::Log::Error("summon " + TemplateName() + ": " + stat.errorMessage());
  }
  Log("SetLevel " + std::to_string(level));
  GiveSideBuffsOnce();
  // Filled before the routine starts, because DieAfterLifeSpan raises SummonerDead without waiting
  // when it is empty.
  waitForLifeSpan.emplace(lifeSpan);
  StartRoutine(DieAfterLifeSpan());
  ReFight();
}

engine::Routine SummonedMaidBehaviour::DieAfterLifeSpan() {
  if (waitForLifeSpan) co_await *waitForLifeSpan;
  SummonerDead.Invoke();
}

// Counts down in scaled frame time, subtracting before each wait. With 1.0 s and frames of 0.4 s,
// remaining goes 0.6, 0.2, −0.2, and the event comes after the third wait. A time of zero or less
// raises it at once.
engine::Routine SummonedMaidBehaviour::CooldownTimer(float cooldownTime) {
  float remaining = cooldownTime;
  while (remaining > 0) {
    remaining -= engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  ActiveSkillSet.Invoke();
}

void SummonedMaidBehaviour::OnActiveSkillUsed() {
  cooldownTimer = StartRoutine(CooldownTimer(character->activeSkillCooldownTime));
}

void SummonedMaidBehaviour::OnAnimationSkill() {
  // The state and skillSet change before the event, so its listeners see the skill as spent. The
  // next cooldown therefore starts here, at the animation's skill moment, before the fight is
  // restarted.
  state = Vestrel::Common::EState::skillUsed;
  skillSet = false;
  ActiveSkillUsed.Invoke();
  ReFight();
}

void SummonedMaidBehaviour::OnGameEnd() { SummonerDead.Invoke(); }

}  // namespace Vestrel
