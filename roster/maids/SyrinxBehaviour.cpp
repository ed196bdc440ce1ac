/*
 * Spreads the damage a maid takes over her living summons and builds those summons from her own
 * full HP. Awake raises that HP first, so the doll and the golem, which read it when they are
 * initialised, gain from the raise too. Both pass through CountReplica, which keeps replicaCount
 * in step with their lives, and CalculateDamage reads the count at each hit.
 */
#include "roster/maids/SyrinxBehaviour.h"

#include "battle/framework/ComingOut.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "roster/maids/MaidKit.h"

namespace Vestrel {

VESTREL_TYPE(SyrinxBehaviour) {
  type.Field("dollTemplate", &SyrinxBehaviour::dollTemplate);
  type.Field("golemTemplate", &SyrinxBehaviour::golemTemplate);
}
VESTREL_TYPE(SyrinxDollBehaviour) {}
VESTREL_TYPE(GolemBehaviour) {}

namespace {
constexpr const char* NOT_SYRINX = "syrinx summon: its summoner is not Syrinx";
}

SyrinxBehaviour::SyrinxBehaviour() = default;
SyrinxBehaviour::~SyrinxBehaviour() = default;

void SyrinxBehaviour::Awake() {
  MaidBehaviour::Awake();
  // Leaving here keeps summoner null; the skill and the ultimate then make no summon but still run
  // the base step.
  if (!ready() || !isAlive) return;
  passiveConst = MaidKit::Constant(0.2f, 0.02f, PassiveLevel());
  // Example: PL 5 gives 0.3; of 1005 full HP, 301.5 is cut to 301, so she has 1306. The current HP
  // must be set after this, or she would start below full.
  runtimeStat.hp = AddBattleNumbers(runtimeStat.hp, MaidKit::Amount(passiveConst, runtimeStat.hp));
  fieldStat.hp = runtimeStat.hp;
  summoner = std::make_unique<Summoner>(this);
}

// The critical doubling comes before the split, so the truncation happens once. Example: 100
// damage, critical, with two summons alive: 200 × 1/3 = 66.
BattleNumber SyrinxBehaviour::CalculateDamage(BattleNumber attackPower,
                                              BattleNumber magicAttackPower, bool isCritical) {
  BattleNumber damage =
      AddBattleNumbers(PhysicalDamage(attackPower), MagicalDamage(magicAttackPower));
  if (isCritical) damage = AddBattleNumbers(damage, damage);
  const float share = 1.0f / static_cast<float>(replicaCount + 1);
  return MaidKit::Amount(share, damage);
}

engine::Routine SyrinxBehaviour::ActiveSkill() { return MaidKit::SkillOnTarget(*this); }

// Must run once for each summon made: a second call would count it twice and lower her damage too
// far. The count falls when the summon's Dead event is raised.
void SyrinxBehaviour::CountReplica(UnitBehaviour& summon) {
  ++replicaCount;
  summon.Dead.Add(engine::Ref<engine::Object>(this), [this] { --replicaCount; });
}

void SyrinxBehaviour::OnAnimationSkill() {
  if (SyrinxDollBehaviour* current = doll.Get(); current && current->isAlive) {
    // The amount is the doll's full HP, enough to cover whatever it has lost.
    current->Healed(current->runtimeStat.hp);
    MaidBehaviour::OnAnimationSkill();
    return;
  }
  if (summoner) {
    if (auto* made = MaidKit::MakeSummon<SyrinxDollBehaviour>(*this, dollTemplate.Get(), "doll")) {
      doll = made;
      made->InitializeFromSummoner(this, MaidKit::LevelOf(*this), SUMMON_LIFE_SPAN);
      CountReplica(*made);
      summoner->Summon(made->gameObject(), MaidKit::TargetOrRemembered(*this));
    }
  }
  MaidBehaviour::OnAnimationSkill();
}

void SyrinxBehaviour::OnAnimationUltimate() {
  if (summoner) {
    if (auto* golem = MaidKit::MakeSummon<GolemBehaviour>(*this, golemTemplate.Get(), "golem")) {
      // Read once, so that the golem and the hit effect share one point.
      const engine::Vector3 at = MaidKit::TargetOrRemembered(*this);
      // Summoned before it is initialised, unlike the doll: the initialisation makes the other
      // side retarget, and the golem should be in place by then.
      summoner->Summon(golem->gameObject(), at);
      if (comingOut) comingOut->ShowUltimateHitEffect(at);
      golem->InitializeFromSummoner(this, MaidKit::LevelOf(*this), SUMMON_LIFE_SPAN);
      CountReplica(*golem);
    }
  }
  MaidBehaviour::OnAnimationUltimate();
}

void SyrinxDollBehaviour::Awake() {
  animatorControllerPath = "AnimatorControllers/SyrinxDoll";
  SummonedMaidBehaviour::Awake();
}

void SyrinxDollBehaviour::InitializeFromSummoner(UnitBehaviour* summoner, uint32_t level,
                                                 float lifeSpan) {
  SummonedMaidBehaviour::InitializeFromSummoner(summoner, level, lifeSpan);
  SyrinxBehaviour* maid = MaidKit::SummonerAs<SyrinxBehaviour>(summoner, NOT_SYRINX);
  if (!maid) return;
  syrinx = maid;
  activeConst = MaidKit::Constant(0.3f, 0.03f, maid->ActiveLevel());
  // Added on top of the HP the base call has set. Example: AL 5 gives 0.45; of Syrinx's 1306,
  // 587.7 is cut to 587, so a doll of 400 gets 987.
  runtimeStat.hp =
      AddBattleNumbers(runtimeStat.hp, MaidKit::Amount(activeConst, maid->runtimeStat.hp));
  fieldStat.hp = runtimeStat.hp;
}

bool SyrinxDollBehaviour::CheckDeath() {
  const bool died = SummonedMaidBehaviour::CheckDeath();
  if (died && character) MaidKit::PlayOnce(*this, character->ultimateAudio);
  return died;
}

void GolemBehaviour::Awake() {
  animatorControllerPath = "AnimatorControllers/Golem";
  SummonedMaidBehaviour::Awake();
}

void GolemBehaviour::InitializeFromSummoner(UnitBehaviour* summoner, uint32_t level,
                                            float lifeSpan) {
  SummonedMaidBehaviour::InitializeFromSummoner(summoner, level, lifeSpan);
  SyrinxBehaviour* maid = MaidKit::SummonerAs<SyrinxBehaviour>(summoner, NOT_SYRINX);
  if (!maid) return;
  syrinx = maid;
  ultimateConst = MaidKit::Constant(1.0f, 0.1f, maid->UltimateLevel());
  const BattleNumber before = runtimeStat.hp;
  // Replaces the golem's own HP instead of adding to it. Example: UL 3 gives 1.3, and 1.3 × 1306
  // is cut to 1697.
  runtimeStat.hp = MaidKit::Amount(ultimateConst, maid->runtimeStat.hp);
  fieldStat.hp = runtimeStat.hp;
  engine::Log::Debug("golem HP " + std::to_string(before) + " -> " +
                     std::to_string(runtimeStat.hp));
  StartRoutine(Attrition());
  // Set before the retargeting below, so that the search already sees the golem as aggro.
  targetability = Vestrel::Common::Targetability::aggro;
  MaidKit::RetargetOpposite(*this);
}

// The loss is a share of the full HP, not of what is left, so it stays even: a golem of 1697 loses
// 169 a second and, unhealed, has 7 left after ten seconds.
engine::Routine GolemBehaviour::Attrition() {
  while (isAlive) {
    co_await second;
    // No death check: the golem falls at the next hit that lands.
    ReduceHP(MaidKit::Amount(ATTRITION_SHARE, runtimeStat.hp));
  }
}

bool GolemBehaviour::CheckDeath() {
  const bool died = SummonedMaidBehaviour::CheckDeath();
  if (died && character) MaidKit::PlayOnce(*this, character->ultimateAudio);
  return died;
}

}  // namespace Vestrel
