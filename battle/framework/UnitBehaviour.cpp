#include "battle/framework/UnitBehaviour.h"

#include <algorithm>
#include <limits>

#include "battle/flow/BattleLogger.h"
#include "battle/flow/BattleVoiceManager.h"
#include "battle/framework/ComingOut.h"
#include "battle/framework/DamagePopupManager.h"
#include "battle/framework/HPbarBehaviour.h"
#include "battle/framework/Party.h"
#include "battle/framework/UnitAnimatorControllers.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Vestrel {

VESTREL_TYPE(UnitBehaviour) {
  type.Field("character", &UnitBehaviour::character);
  type.Field("hpBar", &UnitBehaviour::hpBar);
  type.Field("runtimeStat", &UnitBehaviour::runtimeStat);
  type.Field("fieldStat", &UnitBehaviour::fieldStat);
  type.Field("isAlive", &UnitBehaviour::isAlive);
  type.Field("state", &UnitBehaviour::state);
  type.Field("targetability", &UnitBehaviour::targetability);
  type.Field("faction", &UnitBehaviour::faction);
  type.Method("OnAnimationDead", &UnitBehaviour::OnAnimationDead);
}

namespace {

using Vestrel::Common::EState;
// Wide enough for any product or difference of two battle numbers.
__extension__ typedef __int128 Wide;

constexpr BattleNumber MAX_NUMBER = std::numeric_limits<BattleNumber>::max();
constexpr BattleNumber MIN_NUMBER = std::numeric_limits<BattleNumber>::min();

BattleNumber Saturate(Wide value) {
  if (value > MAX_NUMBER) return MAX_NUMBER;
  if (value < MIN_NUMBER) return MIN_NUMBER;
  return static_cast<BattleNumber>(value);
}

BattleNumber SubtractBattleNumbers(BattleNumber a, BattleNumber b) {
  return Saturate(static_cast<Wide>(a) - b);
}

}  // namespace

UnitBehaviour::UnitBehaviour() = default;
UnitBehaviour::~UnitBehaviour() = default;

std::string UnitBehaviour::TemplateName() const {
  std::string name = gameObject() ? gameObject()->name() : std::string();
  constexpr std::string_view CLONE = "(Clone)";
  if (name.size() >= CLONE.size() &&
      name.compare(name.size() - CLONE.size(), CLONE.size(), CLONE.data(), CLONE.size()) == 0)
    name.resize(name.size() - CLONE.size());
  return name;
}

void UnitBehaviour::Awake() {
  if (!character || !character->initialStat) {
    engine::Log::Error("unit " + TemplateName() +
                       (character ? ": its definition has no stat record"
                                  : ": the template names no unit definition"));
    isAlive = false;
    return;
  }
  ownCharacter_ = character->CreateUnitInstance();
  character = ownCharacter_.get();
  ready_ = true;

  // 1. The animator plays the unit's controller.
  animator = gameObject()->GetComponentInChildren<engine::Animator>(true);
  const std::string controllerPath = UnitAnimatorControllers::PathFor(character->unitKey);
  if (animator) {
    engine::Result<engine::Ref<engine::AnimatorController>> controller =
        UnitAnimatorControllers::Find(controllerPath);
    if (controller)
      animator->SetController(controller.value().Get());
    else
      engine::Log::Error("unit " + TemplateName() + ": " + controller.errorMessage());
  } else {
    engine::Log::Error("unit " + TemplateName() + ": no animator to play " + controllerPath);
  }

  // 2. The roster.
  party = engine::FindObjectOfType<Party>();

  // 3. The HP bar, 4 units above the unit.
  if (engine::GameObject* barTemplate = hpBar.Get()) {
    engine::GameObject* bar = Clone(barTemplate);
    bar->transform()->SetPosition(transform()->position() + engine::Vector3{0, HP_BAR_HEIGHT, 0});
    hpBar = bar;
    hpBarBehaviour = bar->GetComponentInChildren<HPbarBehaviour>(true);
    if (!hpBarBehaviour)
      engine::Log::Error("unit " + TemplateName() + ": the HP bar " + barTemplate->name() +
                         " has no HPbarBehaviour");
  } else {
    hpBar = nullptr;
    engine::Log::Error("unit " + TemplateName() + ": no HP bar template");
  }

  // 4. Damage numbers, effects and sounds.
  damagePopupManager = std::make_unique<DamagePopupManager>(this);
  comingOut = std::make_unique<ComingOut>(this, character.Get());

  // 5. The figure.
  skeleton = gameObject()->GetComponentInChildren<engine::SkeletonAnimation>(true);
  engine::Renderer* renderer = skeleton ? skeleton->GetComponent<engine::Renderer>() : nullptr;
  if (!renderer) renderer = GetComponent<engine::Renderer>();
  meshRenderer = renderer;
  originalDirection = character->species == Vestrel::Common::Species::maid ? 1 : -1;

  // 6. Drawing order.
  StartRoutine(SetSortingLayer());

  // 7. Crowd control and a summoner's death.
  ccListener_ = CCEvent.Add(this, &UnitBehaviour::OnCrowdControlled);
  summonerDeadListener_ =
      SummonerDead.Add(engine::Ref<engine::Object>(this), [this] { OnSummonerDead(); });

  // 8. The voice player and the body.
  if (engine::GameObject* manager = engine::GameObject::Find("GameManager"))
    battleVoiceManager = manager->GetComponent<BattleVoiceManager>();
  rgbody2D = GetComponent<engine::Rigidbody2D>();
}

int32_t UnitBehaviour::InstanceID() {
  if (instanceID_ == 0) instanceID_ = GetInstanceID();
  return instanceID_;
}

void UnitBehaviour::Log(const std::string& what) { BattleLogger::Log(InstanceID(), what); }

float UnitBehaviour::HitRateOf(BattleNumber opponentDexterity, BattleNumber agility) {
  if (opponentDexterity >= agility) return 1.0f;
  const float d = static_cast<float>(static_cast<Wide>(agility) - opponentDexterity);
  return 1.0f - 1.0f / (200.0f / d + 1.0f);
}

float UnitBehaviour::HitRate(UnitBehaviour* opponent) {
  if (!opponent) return 1.0f;
  return HitRateOf(opponent->fieldStat.dexterity, fieldStat.agility);
}

BattleNumber UnitBehaviour::DamageAfterDefense(BattleNumber power, BattleNumber defense) {
  if (power <= 0) return 0;
  // For any negative defense the inner quotient 100 / (100 − defense) is 0: exactly twice.
  if (defense < 0) return Saturate(static_cast<Wide>(power) * 2);
  return Saturate(static_cast<Wide>(power) * 100 / (static_cast<Wide>(defense) + 100));
}

BattleNumber UnitBehaviour::PhysicalDamage(BattleNumber attackPower) const {
  return DamageAfterDefense(attackPower, fieldStat.defense);
}

BattleNumber UnitBehaviour::MagicalDamage(BattleNumber magicAttackPower) const {
  return DamageAfterDefense(magicAttackPower, fieldStat.magicDefense);
}

BattleNumber UnitBehaviour::CalculateDamage(BattleNumber attackPower, BattleNumber magicAttackPower,
                                            bool isCritical) {
  const BattleNumber sum =
      AddBattleNumbers(PhysicalDamage(attackPower), MagicalDamage(magicAttackPower));
  return isCritical ? AddBattleNumbers(sum, sum) : sum;
}

float UnitBehaviour::HPRatio() const {
  return static_cast<float>(fieldStat.hp) / static_cast<float>(runtimeStat.hp);
}

void UnitBehaviour::ShowHPDecrease() {
  if (HPbarBehaviour* bar = hpBarBehaviour.Get()) StartRoutine(bar->ShowDecrease(HPRatio()));
}

void UnitBehaviour::ShowHPIncrease() {
  if (HPbarBehaviour* bar = hpBarBehaviour.Get()) StartRoutine(bar->ShowIncrease(HPRatio()));
}

bool UnitBehaviour::Attacked(BattleNumber attackPower, BattleNumber magicAttackPower,
                             UnitBehaviour* attacker, bool isCritical) {
  if (!isAlive || state == EState::ultimate) return false;
  const int32_t attackerId = IdOf(attacker);
  if (engine::Random::value() < HitRate(attacker)) {
    StartRoutine(ShowCommonHitEffect());
    Hit.Invoke();
    const BattleNumber damage = CalculateDamage(attackPower, magicAttackPower, isCritical);
    if (animator && animator->currentStateName() == "Idle") animator->SetTrigger("hit");
    ReduceHP(damage);
    CheckDeath();
    ShowHPDecrease();
    if (damagePopupManager)
      damagePopupManager->CreateDamagePopup(std::to_string(damage), isCritical);
    Log("Hit " + std::to_string(damage) + " By " + std::to_string(attackerId) +
        (isCritical ? " True" : " False"));
    return true;
  }
  if (damagePopupManager) damagePopupManager->CreateDamagePopup("MISS", isCritical);
  Log("Dodge By " + std::to_string(attackerId));
  return false;
}

bool UnitBehaviour::Attacked(BattleNumber attackPower, BattleNumber magicAttackPower,
                             UnitBehaviour* attacker, bool isCritical, BattleNumber& damage) {
  StartRoutine(ShowCommonHitEffect());
  if (!isAlive || state == EState::ultimate) {
    damage = 0;
    return false;
  }
  const int32_t attackerId = IdOf(attacker);
  if (engine::Random::value() < HitRate(attacker)) {
    Hit.Invoke();
    damage = CalculateDamage(attackPower, magicAttackPower, isCritical);
    if (animator && animator->currentStateName() == "Idle") animator->SetTrigger("hit");
    ReduceHP(damage);
    CheckDeath();
    ShowHPDecrease();
    if (damagePopupManager)
      damagePopupManager->CreateDamagePopup(std::to_string(damage), isCritical);
    Log("Hit " + std::to_string(damage) + " By " + std::to_string(attackerId));
    return true;
  }
  if (damagePopupManager) damagePopupManager->CreateDamagePopup("MISS", isCritical);
  damage = 0;
  // No blank after "By" in this form: the checker reads only the first word.
  Log("Dodge By" + std::to_string(attackerId));
  return false;
}

void UnitBehaviour::GetTrueDamage(UnitBehaviour* attacker, BattleNumber damage) {
  if (!isAlive) return;
  const int32_t attackerId = IdOf(attacker);
  ReduceHP(damage);
  CheckDeath();
  ShowHPDecrease();
  if (damagePopupManager) damagePopupManager->CreateDamagePopup(std::to_string(damage), false);
  Log("Hit " + std::to_string(damage) + " By " + std::to_string(attackerId) + " False");
}

void UnitBehaviour::Healed(BattleNumber healedHP) {
  IncreaseHP(healedHP);
  if (comingOut) comingOut->ShowCommonHealEffect();
  ShowHPIncrease();
  Log("Heal " + std::to_string(healedHP));
}

void UnitBehaviour::ReduceHP(BattleNumber damage) {
  fieldStat.hp = SubtractBattleNumbers(fieldStat.hp, damage);
}

void UnitBehaviour::IncreaseHP(BattleNumber increment) {
  fieldStat.hp = std::min(AddBattleNumbers(fieldStat.hp, increment), runtimeStat.hp);
}

bool UnitBehaviour::CheckDeath() {
  // Once dead a unit never dies again (no second "Dead", no second Dead event).
  if (!isAlive) return false;
  if (fieldStat.hp > 0) return false;
  isAlive = false;
  fieldStat.hp = 0;
  StopAllRoutines();
  OnCrowdControlOver("death");
  RemoveBuffsOnDeath();
  SetFigureColor({1, 1, 1, 1});
  state = EState::dead;
  if (animator) animator->Play("Die");
  CCEvent.Remove(ccListener_);
  SummonerDead.Remove(summonerDeadListener_);
  Dead.Invoke();
  Log("Dead");
  if (rgbody2D) rgbody2D->SetSimulated(false);
  return true;
}

void UnitBehaviour::OnAnimationDead() {
  if (gameObject()) gameObject()->SetActive(false);
}

void UnitBehaviour::OnSummonerDead() {
  StopAllRoutines();
  StartRoutine(Suicide());
}

engine::Routine UnitBehaviour::Suicide() {
  co_await engine::NextFrame{};
  ReduceHP(fieldStat.hp);
  Log("SummonerDead");
  CheckDeath();
}

void UnitBehaviour::OnCrowdControlled(const CC& cc) {
  if (!isAlive || state == EState::ultimate) return;
  std::unique_ptr<CC> copy = cc.Copy();
  if (crowdControl) {
    StopRoutine(BreakCCAfterDurationReference);
    OnCrowdControlOver("new cc");
  }
  float speed = 0;
  float animatorSpeed = 0;
  copy->Effect(this, speed, animatorSpeed);
  // An override: the unit's own speed stays as it is and keeps later changes.
  speedOverridden_ = true;
  overrideSpeed_ = speed;
  if (animator) animator->speed = animatorSpeed;
  crowdControl = std::move(copy);
  BreakCCAfterDurationReference = StartRoutine(BreakCCAfterDuration());
}

engine::Routine UnitBehaviour::BreakCCAfterDuration() {
  float remaining = crowdControl ? crowdControl->duration : 0.0f;
  while (true) {
    if (!(remaining > 0)) {
      OnCrowdControlOver("timeout");
      co_return;
    }
    remaining -= engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
}

void UnitBehaviour::OnCrowdControlOver(const std::string& reason) {
  if (BreakCCAfterDurationReference) StopRoutine(BreakCCAfterDurationReference);
  if (!crowdControl) return;
  std::unique_ptr<CC> ended = std::move(crowdControl);
  if (ended->effectInstance) engine::Destroy(ended->effectInstance.Get());
  ended->DisEffect();
  speedOverridden_ = false;
  overrideSpeed_ = 0;
  if (animator) animator->speed = 1;
  state = EState::idle;
  Log("CC Removed By " + reason);
}

float UnitBehaviour::MoveSpeed() const {
  if (speedOverridden_) return overrideSpeed_;
  return character ? character->speed : 0.0f;
}

engine::Routine UnitBehaviour::RunBuffExit(std::shared_ptr<Buff> buff) {
  co_await buff->ExitConditionChecker();
}

void UnitBehaviour::AddBuff(const std::shared_ptr<Buff>& buffTemplate) {
  if (!buffTemplate) return;
  std::shared_ptr<Buff> copy = buffTemplate->InstantiateBuff();
  if (!isAlive || !copy) return;
  buffs.push_back(copy);
  copy->Effect(this);
  StartRoutine(RunBuffExit(copy));
}

void UnitBehaviour::RemoveBuffsOnDeath() {
  // DisEffect takes each buff off the list; walk the list as it stood.
  const std::vector<std::shared_ptr<Buff>> held = buffs;
  for (const std::shared_ptr<Buff>& buff : held) buff->DisEffect();
}

void UnitBehaviour::SetFigureColor(engine::Color color) {
  if (engine::Renderer* renderer = meshRenderer.Get())
    renderer->SetTint(color, renderer->blackColor());
}

engine::Routine UnitBehaviour::ShowCommonHitEffect() {
  SetFigureColor({1, 0, 0, 1});
  if (comingOut) comingOut->ShowCommonHitEffect();
  for (int i = 0; i < HIT_FLASH_FRAMES; ++i) co_await engine::NextFrame{};
  SetFigureColor({1, 1, 1, 1});
}

void UnitBehaviour::LookAt(float x) {
  const float scaleX = x < transform()->position().x ? static_cast<float>(-originalDirection)
                                                     : static_cast<float>(originalDirection);
  if (engine::SkeletonAnimation* figure = skeleton.Get()) figure->skeleton().scaleX = scaleX;
  if (comingOut) comingOut->LookAt(scaleX);
}

engine::Routine UnitBehaviour::SetSortingLayer() {
  while (isAlive) {
    if (engine::Renderer* renderer = meshRenderer.Get())
      renderer->SetSortingOrder(-static_cast<int>(transform()->position().y * 100.0f));
    co_await engine::NextFrame{};
  }
}

std::vector<engine::GameObject*> UnitBehaviour::Clone(const engine::GameObject* original,
                                                      int count) {
  std::vector<engine::GameObject*> copies;
  if (!original) return copies;
  for (int i = 0; i < count; ++i) copies.push_back(Clone(original));
  return copies;
}

engine::GameObject* UnitBehaviour::Clone(const engine::GameObject* original) {
  if (!original) return nullptr;
  return engine::Instantiate(*original, transform());
}

float UnitBehaviour::NormalAttackCooldown() const {
  const float base = character ? character->baseNormalAttackCooldown : 0.0f;
  return base / (static_cast<float>(fieldStat.agility) / 1000.0f + 1.0f);
}

}  // namespace Vestrel
