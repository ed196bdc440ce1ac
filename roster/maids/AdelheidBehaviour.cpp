/*
 * Turns Adelheid's attack, skill and ultimate events into spawns and gives her two kinds of lamb
 * their own way to fight. Awake builds the summoner that both lamb events need; without it they
 * run only the base step. Each lamb finds its maid in InitializeFromSummoner and fixes its damage
 * constant from her level there, but reads her attack stats only when it strikes. The gentle lamb
 * also reports its death back to her, which lowers the count that limits new ones.
 */
#include "roster/maids/AdelheidBehaviour.h"

#include "battle/framework/ComingOut.h"
#include "battle/framework/Splash.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "roster/effects/ControlZones.h"
#include "roster/maids/MaidKit.h"

namespace Vestrel {

VESTREL_TYPE(AdelheidBehaviour) {
  type.Field("gentleLamb", &AdelheidBehaviour::gentleLamb);
  type.Field("fierceLamb", &AdelheidBehaviour::fierceLamb);
  type.Field("goatsObject", &AdelheidBehaviour::goatsObject);
  type.Field("ultimateSpawnPosition", &AdelheidBehaviour::ultimateSpawnPosition);
}
VESTREL_TYPE(GentleLambBehaviour) {}
VESTREL_TYPE(FierceLambBehaviour) {}

using Vestrel::Common::EState;

AdelheidBehaviour::AdelheidBehaviour() = default;
AdelheidBehaviour::~AdelheidBehaviour() = default;

void AdelheidBehaviour::Awake() {
  MaidBehaviour::Awake();
  // Stopping here leaves `summoner` null, which the attack and skill events test before they
  // summon.
  if (!ready() || !isAlive) return;
  summoner = std::make_unique<Summoner>(this);
}

void AdelheidBehaviour::OnAnimationAttack() {
  // With nine counted a tenth is still made; at ten the summon is skipped and the usual attack
  // goes on.
  if (summoner && gentleLambCount < MAX_GENTLE_LAMBS) {
    // The offset's x is -3, so facing right puts the lamb three units to her left, behind her.
    const engine::Vector3 at =
        transform()->position() + MaidKit::Offset(normalSpawnPosition, MaidKit::Facing(*this));
    // The count rises only when Summon reports a lamb, so a failed summon takes no place under the
    // cap.
    if (MaidKit::Summon<GentleLambBehaviour>(*this, *summoner, gentleLamb.Get(), "gentle lamb",
                                             LAMB_LIFE_SPAN, at, true))
      ++gentleLambCount;
  }
  MaidBehaviour::OnAnimationAttack();
}

void AdelheidBehaviour::GentleLambDeath() {
  // The count is unsigned: a decrement at 0 would wrap to a huge number and block every later
  // gentle lamb.
  if (gentleLambCount > 0) --gentleLambCount;
}

engine::Routine AdelheidBehaviour::ActiveSkill() { return MaidKit::SkillOnTarget(*this); }

void AdelheidBehaviour::OnAnimationSkill() {
  if (summoner) {
    // Subtracting the same offset mirrors it: facing right gives x - (-3) = x + 3, in front of
    // her.
    const engine::Vector3 at =
        transform()->position() - MaidKit::Offset(normalSpawnPosition, MaidKit::Facing(*this));
    MaidKit::Summon<FierceLambBehaviour>(*this, *summoner, fierceLamb.Get(), "fierce lamb",
                                         LAMB_LIFE_SPAN, at, true);
  }
  MaidBehaviour::OnAnimationSkill();
}

void AdelheidBehaviour::OnAnimationUltimate() {
  const float facing = MaidKit::Facing(*this);
  // Only x is chosen here, on the edge behind her, so the goats cross the whole field; y and z
  // keep the values of the registered field.
  ultimateSpawnPosition.x = facing > 0 ? -GOATS_EDGE_X : GOATS_EDGE_X;
  if (const engine::GameObject* original = goatsObject.Get()) {
    engine::GameObject* made =
        engine::Instantiate(*original, ultimateSpawnPosition, engine::Quaternion{}, nullptr);
    if (auto* goats = made->GetComponent<GoatBehaviour>())
      goats->Initialize(this, facing);
    else
      engine::Log::Error("maid " + gameObject()->name() + ": the goats template holds no goats");
  } else {
    engine::Log::Error("maid " + gameObject()->name() + ": no goats template");
  }
  MaidBehaviour::OnAnimationUltimate();
}

// ---- the gentle lamb

void GentleLambBehaviour::Awake() {
  animatorControllerPath = "AnimatorControllers/Cat";
  SummonedMaidBehaviour::Awake();
}

void GentleLambBehaviour::InitializeFromSummoner(UnitBehaviour* summoner, uint32_t level,
                                                 float lifeSpan) {
  SummonedMaidBehaviour::InitializeFromSummoner(summoner, level, lifeSpan);
  AdelheidBehaviour* maid =
      MaidKit::SummonerAs<AdelheidBehaviour>(summoner, AdelheidBehaviour::NO_ADELHEID);
  // Without an Adelheid the constant stays 0 and no death callback is added, so the lamb does not
  // touch the count.
  if (!maid) return;
  adelheid = maid;
  passiveConst = MaidKit::Constant(1.0f, 0.1f, maid->PassiveLevel());
  // Counted down once, at the death, whatever the cause.
  Dead.Add(engine::Ref<engine::Object>(this), [this] {
    // Looked up at the moment of death, since the reference may no longer lead to her by then.
    if (AdelheidBehaviour* owner = adelheid.Get()) owner->GentleLambDeath();
  });
}

// One idle frame replaces the fight, which leaves the explosion as the lamb's only way to deal
// damage.
engine::Routine GentleLambBehaviour::Fight() { co_await engine::NextFrame{}; }

engine::Routine GentleLambBehaviour::WaitForSkillCondition() {
  // An entry left from an earlier search would start the skill at once, before a new look around.
  nearbyEnemies.clear();
  while (skillSet) {
    if (state == EState::normalAttack || state == EState::ultimate) {
      co_await engine::NextFrame{};
      continue;
    }
    // Reads what the previous pass found, after the state check above, so a find made just before
    // an attack waits until that attack is over. Only emptiness matters; ActiveSkill picks the
    // target itself.
    if (!nearbyEnemies.empty()) {
      StopFight();
      ActiveSkillReference = StartRoutine(ActiveSkill());
      co_return;
    }
    co_await waitForTargetFrequency;
    const engine::Vector3 at = transform()->position();
    Splash::FindSplashInto(nearbyEnemies, !faction, {at.x, at.y}, DETECTION_RADIUS);
  }
}

engine::Routine GentleLambBehaviour::ActiveSkill() {
  // Cleared before the walk starts, or the wait below could accept the end of an earlier walk.
  movedToAttackPosition = false;
  target = FindTarget();
  MoveToSkillAttackPosition = StartRoutine(MoveToAttackPosition());
  co_await waitUntilMovedToAttackPosition;
  // The target can be lost on the way. The lamb then goes back to pending and starts a new search
  // instead of exploding at nothing.
  if (HasTarget()) {
    state = EState::skill;
    OnAnimationSkill();
  } else {
    state = EState::skillSet;
    WaitForSkillConditionReference = StartRoutine(WaitForSkillCondition());
  }
}

void GentleLambBehaviour::OnAnimationSkill() {
  if (AdelheidBehaviour* maid = adelheid.Get()) {
    // With a constant of 1.5 and an attack power of 101, the product 151.5 is cut to 151.
    const BattleNumber amount = MaidKit::Amount(passiveConst, maid->fieldStat.attackPower);
    const float radius = character ? character->splashRadius : 0.0f;
    MaidKit::AttackAround(*this, transform()->position(), radius, amount, 0);
  }
  // The blast goes out first; then the lamb gives up all the HP it has left and CheckDeath handles
  // its end. This also happens when Adelheid is gone and no damage was dealt.
  ReduceHP(fieldStat.hp);
  Log("SelfDestruct");
  CheckDeath();
  if (engine::Renderer* figure = meshRenderer.Get()) figure->SetEnabled(false);
  if (comingOut) comingOut->ShowSkillFireEffect();
  SummonedMaidBehaviour::OnAnimationSkill();
}

// ---- the fierce lamb

void FierceLambBehaviour::Awake() {
  animatorControllerPath = "AnimatorControllers/Cat";
  SummonedMaidBehaviour::Awake();
}

void FierceLambBehaviour::InitializeFromSummoner(UnitBehaviour* summoner, uint32_t level,
                                                 float lifeSpan) {
  SummonedMaidBehaviour::InitializeFromSummoner(summoner, level, lifeSpan);
  AdelheidBehaviour* maid =
      MaidKit::SummonerAs<AdelheidBehaviour>(summoner, AdelheidBehaviour::NO_ADELHEID);
  if (!maid) return;
  adelheid = maid;
  activeConst = MaidKit::Constant(2.0f, 0.2f, maid->ActiveLevel());
}

// The lamb's own attack values are ignored. At active level 4 the constant is 2.8, so her 101 ATK
// and 51 MATK become 282 physical and 142 magic.
void FierceLambBehaviour::GiveDamage(BattleNumber, BattleNumber) {
  if (!HasTarget()) target = FindTarget();
  if (HasTarget()) {
    originalTargetPosition = target->transform()->position();
    if (AdelheidBehaviour* maid = adelheid.Get())
      MaidKit::AttackAround(*this, originalTargetPosition, DETECTION_RADIUS,
                            MaidKit::Amount(activeConst, maid->fieldStat.attackPower),
                            MaidKit::Amount(activeConst, maid->fieldStat.magicAttackPower));
  }
  if (comingOut) comingOut->ShowSkillFireEffect();
  // Runs with or without a target, so one strike is all the lamb gets.
  SummonerDead.Invoke();
}

}  // namespace Vestrel
