/*
 * Carries an enemy from set-up to the fight as a chain of routines: Awake starts the wait for the
 * birth clip, the wait starts the walk, and the walk ends by joining the roster and starting
 * Fight. The isRegistered flag gates the damage overrides and keeps the roster call from running
 * twice, while nurseReady_ tells that Awake ran to its end. Colour changes are written into one
 * property block and reach the renderer through ApplyBlock. A watcher routine runs beside the
 * fight and restarts it when the target moves off.
 */
#include "battle/framework/NurseBehaviour.h"

#include <string>

#include "battle/flow/StageManager.h"
#include "battle/framework/ComingOut.h"
#include "battle/framework/Party.h"
#include "data/StatMethods.h"
#include "data/catalogue/LoadedData.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ColorUtility.h"

namespace Vestrel {

VESTREL_TYPE(NurseBehaviour) { type.Field("isSpecter", &NurseBehaviour::isSpecter); }

namespace {

// The engine's colour comparison: equal when the difference is tiny.
bool NearlyEqual(engine::Color a, engine::Color b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  // The squared distance over all four channels is compared, so the limit is a distance of about
  // 0.00001. A difference of 0.001 in one channel gives 0.000001 and still counts as different.
  return dr * dr + dg * dg + db * db + da * da < 9.99999944e-11f;
}

engine::Color Html(const char* text) {
  engine::Color out;
  engine::TryParseHtmlColor(text, out);
  return out;
}

engine::GameObject* UnitBundleTemplate(const char* name) {
  engine::AssetBundle* bundle = LoadedData::unitBundle;
  // A bundle that is not loaded, a name it lacks and a failed load all come out as null.
  if (!bundle || !bundle->Contains(name)) return nullptr;
  engine::Result<engine::GameObject*> found = bundle->LoadAsset<engine::GameObject>(name);
  return found ? found.value() : nullptr;
}

}  // namespace

// Each early return leaves nurseReady_ false, and derived classes test that before they add their
// own listeners.
void NurseBehaviour::Awake() {
  // Without a definition or stats the base reports the template and leaves the unit unready:
  // it is never counted, so the wave can still be cleared.
  if (!character || !character->initialStat) {
    AttackingUnitBehaviour::Awake();
    return;
  }
  Log("EnemyUnitBirth " + character->unitKey);
  level_ = StageManager::currentPhaseUnitLevel;
  engine::Result<Stat> stat =
      StatMethods::CalculateRunTimeStat(character->initialStat.get(), level_);
  if (!stat) {
    engine::Log::Error("unit " + TemplateName() + ": " + stat.errorMessage());
    // Marked dead and left before RegisterAsTotalEnemy, so a unit without stats cannot hold up the
    // win.
    isAlive = false;
    return;
  }
  runtimeStat = stat.value();
  Log("SetLevel " + std::to_string(level_));
  fieldStat = runtimeStat;
  transform()->SetParent(nullptr);
  // RegisterUnit picks the list by this flag, so it must be set before the unit joins the roster.
  faction = false;
  hpBar = UnitBundleTemplate(HP_BAR_TEMPLATE);
  AttackingUnitBehaviour::Awake();
  if (!ready()) return;
  tintColor = Html("#84BEC1");
  blackColor = Html("#002C50");
  // Counted here and not on arrival, so the win check also waits for enemies that are still
  // walking in.
  if (Party* roster = party.Get()) roster->RegisterAsTotalEnemy(this);
  StartRoutine(WaitUntilBirthAnimation());
  if (isSpecter) {
    AttackAnimationEnter.Add(this, &NurseBehaviour::UnCamouflage);
    AttackAnimationExit.Add(this, &NurseBehaviour::Camouflage);
  }
  StageManager::Win.Add(this, &NurseBehaviour::OnNurseLose);
  Dead.Add(this, &NurseBehaviour::LowerAudioPriorityOnDeath);
  nurseReady_ = true;
}

engine::Routine NurseBehaviour::WaitUntilBirthAnimation() {
  while (animator && animator->currentStateName() == "Birth") co_await engine::NextFrame{};
  ToVector3ZeroReference = StartRoutine(ToVector3Zero());
}

engine::Routine NurseBehaviour::ToVector3Zero() {
  LookAt(0);
  bool darkened = false;
  if (!StageManager::InsideBattleGround(transform()->position())) {
    darkened = true;
    block.SetColor(colorProperty, color);
    ApplyBlock();
  }
  while (true) {
    // Tested before the step, so a unit that spawns inside registers without running a single
    // frame.
    if (StageManager::InsideBattleGround(transform()->position())) {
      if (darkened) StartRoutine(BeBright());
      OnInsideBattleGround();
      co_return;
    }
    if (animator) animator->Play("Run");
    // MoveTowards stops at its goal, so a long frame cannot carry the unit past the centre.
    transform()->SetPosition(engine::Vector3::MoveTowards(
        transform()->position(), engine::Vector3{}, MoveSpeed() * engine::Time::deltaTime()));
    co_await engine::NextFrame{};
  }
}

engine::Routine NurseBehaviour::BeBright() {
  float t = 0;
  while (!NearlyEqual(color, engine::Color::white())) {
    t += engine::Time::deltaTime();
    // The blend starts from the current colour, not from black, and its factor grows with t. With
    // frames of 0.1 s a black channel goes to 0.01, then to 0.01 + 0.99 × 0.02 = 0.0298.
    color = engine::Color::Lerp(color, engine::Color::white(), t * BRIGHTEN_RATE);
    block.SetColor(colorProperty, color);
    ApplyBlock();
    co_await engine::NextFrame{};
  }
}

void NurseBehaviour::RegisterWithRoster() {
  if (isRegistered) return;
  if (Party* roster = party.Get()) roster->RegisterUnit(this);
  isRegistered = true;
}

void NurseBehaviour::OnInsideBattleGround() {
  // Registration comes first: until isRegistered is set, the damage overrides turn every hit away.
  RegisterWithRoster();
  FightReference = StartRoutine(Fight());
  if (isSpecter) Camouflage();
}

bool NurseBehaviour::Attacked(BattleNumber attackPower, BattleNumber magicAttackPower,
                              UnitBehaviour* attacker, bool isCritical) {
  if (!isRegistered) return false;
  return AttackingUnitBehaviour::Attacked(attackPower, magicAttackPower, attacker, isCritical);
}

bool NurseBehaviour::Attacked(BattleNumber attackPower, BattleNumber magicAttackPower,
                              UnitBehaviour* attacker, bool isCritical, BattleNumber& damage) {
  if (!isRegistered) {
    // The caller's variable is zeroed so that a refused hit does not leave an older amount in it.
    damage = 0;
    return false;
  }
  return AttackingUnitBehaviour::Attacked(attackPower, magicAttackPower, attacker, isCritical,
                                          damage);
}

void NurseBehaviour::GetTrueDamage(UnitBehaviour* attacker, BattleNumber damage) {
  if (!isRegistered) return;
  AttackingUnitBehaviour::GetTrueDamage(attacker, damage);
}

void NurseBehaviour::Camouflage() {
  targetability = Vestrel::Common::Targetability::cloacked;
  // Targetability is changed before the event, because a listener that calls FindTarget at once
  // must already find this unit cloaked. An enemy's faction is false, so the argument is true: the
  // player's side picks again.
  if (Party* roster = party.Get()) roster->Retarget.Invoke(!faction);
  SetCamouflageColor();
}

void NurseBehaviour::UnCamouflage() {
  targetability = Vestrel::Common::Targetability::normal;
  if (Party* roster = party.Get()) roster->Retarget.Invoke(!faction);
  SetUncamouflageColor();
}

void NurseBehaviour::SetCamouflageColor() {
  block.SetColor(colorProperty, tintColor);
  block.SetColor(blackTintProperty, blackColor);
  ApplyBlock();
}

void NurseBehaviour::SetUncamouflageColor() {
  block.SetColor(colorProperty, engine::Color::white());
  block.SetColor(blackTintProperty, engine::Color::black());
  ApplyBlock();
}

void NurseBehaviour::ApplyBlock() {
  if (engine::Renderer* renderer = meshRenderer.Get()) renderer->SetPropertyBlock(block);
}

void NurseBehaviour::OnTargetFound() {
  AttackingUnitBehaviour::OnTargetFound();
  // The old watcher measures from the former target's position, so it is replaced with each new
  // target.
  if (CheckEnemyRunningReference) StopRoutine(CheckEnemyRunningReference);
  CheckEnemyRunningReference = StartRoutine(CheckEnemyRunning());
}

engine::Routine NurseBehaviour::CheckEnemyRunning() {
  if (!target) co_return;
  // The starting point stays fixed for the whole watch, so slow drift adds up. A target 1.5 units
  // from it gives 2.25 and is left alone; at 2.5 units the 6.25 exceeds 4 and the fight restarts.
  const engine::Vector3 from = target->transform()->position();
  while (UnitBehaviour* current = target.Get()) {
    if ((current->transform()->position() - from).sqrMagnitude() > RUN_AWAY_SQR_DISTANCE) {
      // This watcher ends here: StopFight must not stop the routine that calls it.
      CheckEnemyRunningReference = {};
      StopFight();
      FightReference = StartRoutine(Fight());
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

void NurseBehaviour::StopFight() {
  AttackingUnitBehaviour::StopFight();
  if (CheckEnemyRunningReference) StopRoutine(CheckEnemyRunningReference);
  CheckEnemyRunningReference = {};
}

void NurseBehaviour::OnNurseLose() {
  // A unit that is already dead is skipped, so the win does not put it through a second death.
  if (isAlive) OnSummonerDead();
}

void NurseBehaviour::OnSummonerDead() {
  // Registered first, so that its death is counted.
  if (!isRegistered && nurseReady_) RegisterWithRoster();
  AttackingUnitBehaviour::OnSummonerDead();
}

void NurseBehaviour::LowerAudioPriorityOnDeath() {
  if (comingOut) comingOut->SetAudioPriority(200);
}

}  // namespace Vestrel
