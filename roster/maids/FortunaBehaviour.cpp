/*
 * Turns Fortuna's animation and button events into a piercing shot, a press sound and two summoned
 * doubles, and gives each double its own critical odds and a blast at death. Awake must finish
 * before the constants and the summoner exist; until then the critical rate is 0 and the ultimate
 * summons nothing. A double gets its levels from Fortuna when it is initialised, but keeps a
 * reference to her so that the blast uses the attack power she has at that moment.
 */
#include "roster/maids/FortunaBehaviour.h"

#include "battle/framework/ComingOut.h"
#include "battle/framework/PenetrationMissileBehaviour.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "roster/maids/MaidKit.h"

namespace Vestrel {

VESTREL_TYPE(FortunaBehaviour) {
  type.Field("ultimatePre", &FortunaBehaviour::ultimatePre);
  type.Field("summonedFortuna", &FortunaBehaviour::summonedFortuna);
}
VESTREL_TYPE(SummonedFortunaBehaviour) {}

FortunaBehaviour::FortunaBehaviour() = default;
FortunaBehaviour::~FortunaBehaviour() = default;

void FortunaBehaviour::Awake() {
  MaidBehaviour::Awake();
  if (!ready() || !isAlive) return;
  passiveConst = MaidKit::Constant(1.2f, 0.02f, PassiveLevel());
  activeConst = MaidKit::Constant(1.5f, 0.15f, ActiveLevel());
  summoner = std::make_unique<Summoner>(this);
}

bool FortunaBehaviour::IsCritical() {
  const float rate = CriticalRate(fieldStat.dexterity) * passiveConst;
  return engine::Random::value() < rate;
}

engine::Routine FortunaBehaviour::ActiveSkill() { return MaidKit::SkillOnTarget(*this); }

void FortunaBehaviour::OnAnimationSkill() {
  // The target is looked for again because the earlier one may be gone by the time this animation
  // event arrives.
  if (!HasTarget()) target = FindTarget();
  engine::GameObject* missile = comingOut ? comingOut->SkillMissile() : nullptr;
  // Without a missile, or without a flight component on it, no shot is fired, yet the base handler
  // below still runs.
  if (auto* flight = missile ? missile->GetComponent<PenetrationMissileBehaviour>() : nullptr) {
    const engine::Vector3 aim = MaidKit::TargetOrRemembered(*this);
    const engine::Vector3 from = transform()->position();
    StartRoutine(flight->Fire(this, engine::Vector2{aim.x - from.x, aim.y - from.y},
                              MaidKit::Amount(activeConst, fieldStat.attackPower), 0));
  }
  MaidBehaviour::OnAnimationSkill();
}

void FortunaBehaviour::OnUltimateButtonPressed() {
  MaidBehaviour::OnUltimateButtonPressed();
  MaidKit::PlayOnce(*this, ultimatePre);
}

// The doubles are all made before any is placed, and the centre is read once, so both share it
// even if the target moves later.
void FortunaBehaviour::OnAnimationUltimate() {
  if (summoner) {
    SummonedFortunaBehaviour* doubles[DOUBLE_COUNT] = {};
    for (auto*& made : doubles)
      made = MaidKit::MakeSummon<SummonedFortunaBehaviour>(*this, summonedFortuna.Get(), "double");
    const engine::Vector3 p =
        HasTarget() ? target->transform()->position() : transform()->position();
    for (int i = 0; i < DOUBLE_COUNT; ++i) {
      SummonedFortunaBehaviour* made = doubles[i];
      // A double that could not be made is skipped without shifting the other one, since the
      // offset comes from the index: i = 0 stands on the centre, i = 1 at (2, 2, 0) from it.
      if (!made) continue;
      MaidKit::TakeLocalRotation(*this, *made);
      // Levels, constants and the link to Fortuna are set before the double is handed to the
      // summoner.
      made->InitializeFromSummoner(this, MaidKit::LevelOf(*this), SUMMONED_FORTUNA_LIFESPAN);
      const float step = 2.0f * static_cast<float>(i);
      summoner->Summon(made->gameObject(), p + engine::Vector3{step, step, 0});
    }
  }
  MaidBehaviour::OnAnimationUltimate();
}

void SummonedFortunaBehaviour::Awake() {
  // The path has to be set before the base Awake, so that it is already in place during the base
  // set-up.
  animatorControllerPath = "AnimatorControllers/Fortuna";
  SummonedMaidBehaviour::Awake();
  if (!ready()) return;
  Dead.Add(this, &SummonedFortunaBehaviour::Explode);
}

void SummonedFortunaBehaviour::InitializeFromSummoner(UnitBehaviour* summoner, uint32_t level,
                                                      float lifeSpan) {
  SummonedMaidBehaviour::InitializeFromSummoner(summoner, level, lifeSpan);
  FortunaBehaviour* maid = MaidKit::SummonerAs<FortunaBehaviour>(
      summoner, "fortuna double: its summoner is not Fortuna");
  // With another kind of summoner the constants stay 0 and the link stays empty, so the blast
  // later deals no damage.
  if (!maid) return;
  fortuna = maid;
  passiveLevel = maid->PassiveLevel();
  ultimateLevel = maid->UltimateLevel();
  passiveConst = MaidKit::Constant(0.2f, 0.02f, passiveLevel);
  ultimateConst = MaidKit::Constant(1.5f, 0.15f, ultimateLevel);
}

bool SummonedFortunaBehaviour::IsCritical() {
  const float rate = CriticalRate(fieldStat.dexterity) * passiveConst;
  return engine::Random::value() < rate;
}

void SummonedFortunaBehaviour::Explode() {
  if (alreadyExploded) return;
  // If Fortuna no longer exists the damage is left out, but the effect is still shown and the
  // blast still counts as used. At UL 10 the factor is 1.5 + 0.15 × 10 = 3.
  if (FortunaBehaviour* maid = fortuna.Get())
    MaidKit::AttackAround(*this, transform()->position(), EXPLOSION_RADIUS, 0,
                          MaidKit::Amount(ultimateConst, maid->fieldStat.attackPower));
  if (comingOut) comingOut->ShowUltimateFireEffect();
  alreadyExploded = true;
}

}  // namespace Vestrel
