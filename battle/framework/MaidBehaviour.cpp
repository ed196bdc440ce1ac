/*
 * Runs a maid in battle, on the player's side or as an enemy. Awake builds her in a fixed order:
 * set-up record, side and HP bar, base set-up, stats, chips, listeners and registration, then the
 * Fight routine. Damage and healing are settled by the base class and then reported to her button.
 * The button's events come back here and start the ultimate, which stops game time until an
 * animation event or the watchdog routine restores it. On victory a player's maid drops all
 * routines, runs to her place and celebrates.
 */
#include "battle/framework/MaidBehaviour.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "battle/flow/BattleInstantiationData.h"
#include "battle/flow/BattleVoiceManager.h"
#include "battle/flow/MyTimeScale.h"
#include "battle/flow/StageManager.h"
#include "battle/framework/ComingOut.h"
#include "battle/framework/MaidButtonBehaviour.h"
#include "battle/framework/MissingAssets.h"
#include "battle/framework/Party.h"
#include "battle/framework/TargetViewManager.h"
#include "client/state/MyInfo.h"
#include "client/state/MySkins.h"
#include "data/AlertBoxCreator.h"
#include "data/BattleNumber.h"
#include "data/StatMethods.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/ChipDataModel.h"
#include "data/definitions/MaidVoicePack.h"
#include "data/logics/Utility.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider2D.h"

namespace Vestrel {

// The two methods are registered by name because animation clips call them by name.
// CheckUltimateClip looks for the same string, so a rename has to reach the clips as well.
VESTREL_TYPE(MaidBehaviour) {
  type.Field("arrivedToForcedDestination", &MaidBehaviour::arrivedToForcedDestination);
  type.Field("speedBackup", &MaidBehaviour::speedBackup);
  type.Method("OnAnimationSkill", &MaidBehaviour::OnAnimationSkill);
  type.Method("OnAnimationUltimate", &MaidBehaviour::OnAnimationUltimate);
}

namespace {

using Vestrel::Common::EState;
using AffectedStatType = ChipDataModel::AffectedStatType;
using VoiceType = BattleVoiceManager::VoiceType;
// Wide enough for the product of two battle numbers, which 64 bits may not hold.
__extension__ typedef __int128 Wide;

constexpr const char* CHIP_NOT_FOUND = "Unable to find the chip of ";

BattleNumber SaturateWide(Wide value) {
  constexpr BattleNumber MAX = std::numeric_limits<BattleNumber>::max();
  constexpr BattleNumber MIN = std::numeric_limits<BattleNumber>::min();
  if (value > MAX) return MAX;
  if (value < MIN) return MIN;
  return static_cast<BattleNumber>(value);
}

// A 64-bit float truncated toward zero to a battle number (saturating).
BattleNumber TruncateDouble(double value) {
  // This limit, 2^63, is exact as a double while the largest battle number, 2^63 − 1, is not,
  // hence the >= below. Converting a value out of range would be undefined behaviour.
  constexpr double LIMIT = 9223372036854775808.0;
  // Only NaN differs from itself; it becomes 0.
  if (!(value == value)) return 0;
  if (value >= LIMIT) return std::numeric_limits<BattleNumber>::max();
  if (value <= -LIMIT) return std::numeric_limits<BattleNumber>::min();
  return static_cast<BattleNumber>(value);
}

std::string Upper(std::string text) {
  // The cast to unsigned char is needed because std::toupper is undefined for negative char values
  // other than EOF.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

void PlayVoice(UnitBehaviour& unit, const AudioClipRef& clip, VoiceType type) {
  if (BattleVoiceManager* voices = unit.battleVoiceManager.Get()) voices->Play(clip, type);
}

}  // namespace

MaidBehaviour::MaidBehaviour() = default;
MaidBehaviour::~MaidBehaviour() = default;

// Gives the amount that value percent of stat makes, which the caller then adds: stat 250 and
// value 12 give 3000, then 30. The product is taken in 128 bits and saturated. The step through
// float keeps about seven significant digits, so results for large stats are rounded.
BattleNumber MaidBehaviour::ChipPercent(BattleNumber stat, BattleNumber value) {
  const float product = static_cast<float>(SaturateWide(static_cast<Wide>(stat) * value));
  return ToBattleNumber(product * 0.01f);
}

void MaidBehaviour::Awake() {
  // 3. The battle set-up record: without it she is neither registered nor started.
  instantiationData = GetComponent<BattleInstantiationData>();
  if (!instantiationData) {
    engine::Log::Error("maid " + TemplateName() + ": no BattleInstantiationData on the template");
    isAlive = false;
    return;
  }
  // 9, first half: the side and the HP bar template, which the unit base's set-up needs.
  if (engine::GameObject* parent = gameObject()->parent()) {
    // Under a parent of another name, or under none, faction keeps the value it already had.
    if (parent->name() == "MyUnits") faction = true;
    if (parent->name() == "EnemyUnits") faction = false;
  }
  const char* barName = faction ? "MaidHPbarCanvas" : "NurseHPbarCanvas";
  engine::GameObject* barTemplate = nullptr;
  if (LoadedData::unitBundle) {
    engine::Result<engine::GameObject*> found =
        LoadedData::unitBundle->LoadAsset<engine::GameObject>(barName);
    if (found) barTemplate = found.value();
  }
  if (barTemplate)
    hpBar = barTemplate;
  else
    MissingAssets::Report(std::string("maid: no HP bar template ") + barName +
                          " in the unit bundle");

  // 1. and 13.: the own copy of the definition, the roster, bar, effects, voice manager.
  AttackingUnitBehaviour::Awake();
  if (!ready()) return;

  // 2.
  ultimateMentTextOnly =
      "MAID_VOICE_" +
      Upper(Vestrel::Common::Logics::Utility::ExtractMaidEnglishName(character->unitKey)) +
      "_ULTIMATE_";
  // 4.
  const BattleInstantiationData& data = *instantiationData;
  engine::Result<Stat> stat =
      StatMethods::CalculateRunTimeStat(character->initialStat.get(), data.level);
  if (!stat) {
    engine::Log::Error("maid " + TemplateName() + ": " + stat.errorMessage());
    isAlive = false;
    return;
  }
  runtimeStat = stat.value();
  // 5. - 8.
  speedBackup = character->speed;
  // Speed is saved before the chips, since a tower chip cuts it and the victory run is based on
  // the saved value. Chips also write into character, so they must come after the base Awake has
  // given her an own copy of the definition.
  ProcessChips(data.chips);
  // Copied after the chips, so she enters the fight with their bonuses in full: runtimeStat keeps
  // the maximum HP, fieldStat the HP she has left.
  fieldStat = runtimeStat;
  passiveLevel_ = data.passiveLevel;
  activeLevel_ = data.activeLevel;
  ultimateLevel_ = data.ultimateLevel;
  // 9. - 12.
  SetFaction();
  SetSkin();
  Log("SetLevel " + std::to_string(data.level));
  targetViewManager = std::make_unique<TargetViewManager>(this);
  // 14. - 17.
  if (Party* roster = party.Get()) {
    roster->RegisterUnit(this);
    if (!faction) roster->RegisterAsTotalEnemy(this);
  }
  RecordEquippedChips(data.chips);
  if (engine::GameObject* curtain = engine::GameObject::Find(ULTIMATE_CURTAIN))
    ultimateBlackCurtain = curtain->GetComponent<engine::SpriteRenderer>();
  if (!ultimateBlackCurtain)
    MissingAssets::Report(std::string("maid: no scene object ") + ULTIMATE_CURTAIN +
                          " with a sprite renderer");
  CheckUltimateClip();
  // Started last, when stats, side, skin and registration are in place.
  if (isAlive) FightReference = StartRoutine(Fight());
}

// Only reports and changes nothing. The ultimate stops game time and counts on the clip's event to
// restore it, so a clip without that event leaves the ending to the watchdog. An Ultimate state
// without a clip is reported too; a figure without a controller or without that state is passed
// over.
void MaidBehaviour::CheckUltimateClip() {
  const engine::Animator* figure = animator.Get();
  const engine::AnimatorController* controller = figure ? figure->controller() : nullptr;
  if (!controller) return;
  const int index = controller->FindState("Ultimate");
  if (index < 0) return;
  const engine::AnimationClip* clip = controller->states()[static_cast<size_t>(index)].clip;
  const bool calls = clip && std::any_of(clip->events().begin(), clip->events().end(),
                                         [](const engine::AnimationEvent& e) {
                                           return e.functionName == "OnAnimationUltimate";
                                         });
  if (!calls)
    engine::Log::Error("maid " + TemplateName() +
                       ": the Ultimate clip calls no OnAnimationUltimate; the watchdog ends it");
}

// Only a player's maid listens for dragging, selection and victory; an enemy instead has the
// sprite of Ambient switched off and that of EnemyAmbient switched on. Win belongs to StageManager
// and not to her, so winListening_ records that OnAnimationDead has to take her off it.
void MaidBehaviour::SetFaction() {
  if (faction) {
    Hang.Add(this, &MaidBehaviour::OnHang);
    Put.Add(this, &MaidBehaviour::OnPut);
    StageManager::Win.Add(this, &MaidBehaviour::OnStageClear);
    winListening_ = true;
    Selected.Add(this, &MaidBehaviour::OnSelected);
    Unselected.Add(this, &MaidBehaviour::OnUnselected);
    Log("MyUnitBirth " + character->unitKey);
    return;
  }
  for (const char* name : {"Ambient", "EnemyAmbient"}) {
    engine::Transform* child = transform()->Find(name);
    engine::SpriteRenderer* sprite =
        child ? child->gameObject()->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (sprite)
      sprite->SetEnabled(std::string_view(name) == "EnemyAmbient");
    else
      MissingAssets::Report(std::string("maid: no child ") + name + " with a sprite");
  }
  Log("EnemyUnitBirth " + character->unitKey);
}

// The skin list, the pack, the cast to a skeleton asset and her own figure may each be null; a gap
// in this chain is logged with the skin's name.
void MaidBehaviour::SetSkin() {
  if (!instantiationData || !instantiationData->WearsSkin()) return;
  const std::string& skinName = instantiationData->skinName;
  const Client::MySkins* skins = Client::MyInfo::MySkins.get();
  SkinPackDataModel* pack = skins ? skins->GetSkinPackDataModel(skinName) : nullptr;
  auto* data =
      pack ? dynamic_cast<engine::SkeletonDataAsset*>(pack->skeletonDataAsset.Get()) : nullptr;
  engine::SkeletonAnimation* figure = skeleton.Get();
  if (!data || !figure) {
    engine::Log::Error("maid " + TemplateName() + ": unknown skin " + skinName +
                       "; the default figure stays");
    return;
  }
  figure->SetSkeletonData(data);
}

// Chips act one after another on the running totals, so their order counts: with attack power 100,
// a flat 50 followed by a strength chip of 20 percent gives 180, the other way round 170. The
// result of ProcessChip is ignored, so a chip that cannot be applied is skipped and the rest still
// count.
void MaidBehaviour::ProcessChips(const std::vector<Chip>& chips) {
  for (const Chip& chip : chips) ProcessChip(chip);
}

bool MaidBehaviour::ProcessChip(const Chip& chip) {
  const ChipDataModel* definition = LoadedData::FindChipData(chip.type);
  if (!definition) {
    AlertBoxCreator::CreateErrorAlertBox("", CHIP_NOT_FOUND + chip.type);
    return false;
  }
  // The chip's value: constant 5, coefficient 2 and 3 upgrades give 11. Depending on the type it
  // serves below as a flat amount, as a percentage or, for splashRadius, as tenths.
  const BattleNumber v = static_cast<BattleNumber>(definition->constant) +
                         static_cast<BattleNumber>(definition->coefficient) *
                             static_cast<BattleNumber>(chip.upgradeCount);
  Stat& s = runtimeStat;
  Unit& unit = *character;
  auto add = [](BattleNumber& stat, BattleNumber amount) { stat = AddBattleNumbers(stat, amount); };
  switch (definition->affectedStatType) {
    case AffectedStatType::hp: add(s.hp, v); break;
    case AffectedStatType::attackRange: s.attackRange += static_cast<float>(v); break;
    case AffectedStatType::attackPower: add(s.attackPower, v); break;
    case AffectedStatType::magicAttackPower: add(s.magicAttackPower, v); break;
    case AffectedStatType::defense: add(s.defense, v); break;
    case AffectedStatType::magicDefense: add(s.magicDefense, v); break;
    case AffectedStatType::dexterity: add(s.dexterity, v); break;
    case AffectedStatType::agility: add(s.agility, v); break;
    case AffectedStatType::all:
      // attackRange is not in this list, nor are the values kept in unit, such as speed and
      // cooldowns.
      for (BattleNumber* stat : {&s.hp, &s.attackPower, &s.magicAttackPower, &s.defense,
                                 &s.magicDefense, &s.dexterity, &s.agility})
        add(*stat, v);
      break;
    case AffectedStatType::devil:
      // HP falls to a fifth, cut to a whole number: 1003 becomes 200. In return both attack powers
      // rise by v percent.
      s.hp = TruncateDouble(static_cast<double>(s.hp) * 0.2);
      add(s.attackPower, ChipPercent(s.attackPower, v));
      add(s.magicAttackPower, ChipPercent(s.magicAttackPower, v));
      break;
    case AffectedStatType::tower:
      // Speed drops to a tenth while range grows by v percent: range 5 with v 40 becomes 7.
      unit.speed = unit.speed * 0.1f;
      s.attackRange = s.attackRange + (s.attackRange * static_cast<float>(v)) * 0.01f;
      break;
    case AffectedStatType::splashRadius: unit.splashRadius += static_cast<float>(v) * 0.1f; break;
    case AffectedStatType::hermit:
      // A fifth of dexterity is given up for v percent more agility.
      s.dexterity -= ToBattleNumber(static_cast<float>(s.dexterity) * 0.2f);
      add(s.agility, ChipPercent(s.agility, v));
      break;
    case AffectedStatType::magician:
      // A longer cooldown means slower attacks: 2 s become 2.6 s, in exchange for v percent more
      // magic attack power.
      unit.baseNormalAttackCooldown += unit.baseNormalAttackCooldown * 0.3f;
      add(s.magicAttackPower, ChipPercent(s.magicAttackPower, v));
      break;
    case AffectedStatType::strength:
      unit.baseNormalAttackCooldown += unit.baseNormalAttackCooldown * 0.25f;
      add(s.attackPower, ChipPercent(s.attackPower, v));
      break;
    // The factor is negative, so the skill's cooldown shrinks by v percent: 10 s with v 20 become
    // 8 s.
    case AffectedStatType::highpriestess:
      unit.activeSkillCooldownTime +=
          unit.activeSkillCooldownTime * (static_cast<float>(v) * -0.01f);
      break;
    // Normal attacks come faster, their cooldown cut by v percent, at the price of 15 percent of
    // dexterity.
    case AffectedStatType::fool:
      unit.baseNormalAttackCooldown +=
          (unit.baseNormalAttackCooldown * static_cast<float>(v)) * -0.01f;
      s.dexterity -= ToBattleNumber(static_cast<float>(s.dexterity) * 0.15f);
      break;
    case AffectedStatType::lovers:
      // Agility keeps 70 percent, cut to a whole number, so 55 becomes 38; HP then rises by v
      // percent.
      s.agility = TruncateDouble(static_cast<double>(s.agility) * 0.7);
      add(s.hp, ChipPercent(s.hp, v));
      break;
    default:
      engine::Log::Debug(std::to_string(static_cast<int32_t>(definition->affectedStatType)) +
                         "은 처리되지 않음");
      return false;
  }
  return true;
}

void MaidBehaviour::RecordEquippedChips(const std::vector<Chip>& chips) {
  for (const Chip& chip : chips) Log("Chip " + std::to_string(chip.id));
}

// ---- the button

void MaidBehaviour::SetMaidButton(engine::GameObject* button) {
  MaidButtonBehaviour* behaviour = button ? button->GetComponent<MaidButtonBehaviour>() : nullptr;
  if (!behaviour) {
    engine::Log::Error("maid " + TemplateName() + ": the button " +
                       (button ? button->name() : std::string("(none)")) +
                       " has no MaidButtonBehaviour");
    return;
  }
  // The ids of both listeners are kept so that CheckDeath can take her off the button's events
  // again.
  maidButton = behaviour;
  behaviour->SetMaid(this);
  mpFullListener_ = behaviour->mpBarFullEvent.Add(this, &MaidBehaviour::OnMpFull);
  ultimateListener_ =
      behaviour->ultimateButtonPressed.Add(this, &MaidBehaviour::OnUltimateButtonPressed);
}

void MaidBehaviour::GainMP(int32_t value) {
  // Without a button the gain is dropped, since the MP count lives in the button's bar and not in
  // the maid.
  if (MaidButtonBehaviour* button = maidButton.Get()) button->MPupdate(value);
}

void MaidBehaviour::ChargeMP(int32_t value) { GainMP(value); }

float MaidBehaviour::MpSliderValue() const {
  const MaidButtonBehaviour* button = maidButton.Get();
  return button && button->mpBar ? button->mpBar->SliderValue() : 0.0f;
}

void MaidBehaviour::SendHPToButton() {
  // Both values are cast before dividing, because whole-number division would give 0 for HP below
  // the maximum. 250 of 1000 HP sends 0.25.
  if (MaidButtonBehaviour* button = maidButton.Get())
    button->HPupdate(static_cast<float>(fieldStat.hp) / static_cast<float>(runtimeStat.hp));
}

void MaidBehaviour::OnMpFull() { state = EState::ultimateSet; }

// The base settles the damage first, so that the button receives the HP left after it. HP is sent
// even when the attack misses, while MP is gained only on a hit.
bool MaidBehaviour::Attacked(BattleNumber attackPower, BattleNumber magicAttackPower,
                             UnitBehaviour* attacker, bool isCritical) {
  const bool hit =
      AttackingUnitBehaviour::Attacked(attackPower, magicAttackPower, attacker, isCritical);
  SendHPToButton();
  if (hit && character) GainMP(character->mpGainOnDamaged);
  return hit;
}

bool MaidBehaviour::Attacked(BattleNumber attackPower, BattleNumber magicAttackPower,
                             UnitBehaviour* attacker, bool isCritical, BattleNumber& damage) {
  const bool hit =
      AttackingUnitBehaviour::Attacked(attackPower, magicAttackPower, attacker, isCritical, damage);
  SendHPToButton();
  if (hit && character) GainMP(character->mpGainOnDamaged);
  return hit;
}

// True damage returns no hit or miss, so MP is gained on each call.
void MaidBehaviour::GetTrueDamage(UnitBehaviour* attacker, BattleNumber damage) {
  AttackingUnitBehaviour::GetTrueDamage(attacker, damage);
  SendHPToButton();
  if (character) GainMP(character->mpGainOnDamaged);
}

void MaidBehaviour::Healed(BattleNumber healedHP) {
  AttackingUnitBehaviour::Healed(healedHP);
  SendHPToButton();
}

void MaidBehaviour::OnTargetHit() {
  if (character) GainMP(character->mpGainOnAttack);
}

// The button's events are dropped at death, so that a press can no longer start the ultimate of a
// dead maid and a full gauge can no longer change her state.
bool MaidBehaviour::CheckDeath() {
  const bool died = AttackingUnitBehaviour::CheckDeath();
  if (died) {
    if (MaidButtonBehaviour* button = maidButton.Get()) {
      button->mpBarFullEvent.Remove(mpFullListener_);
      button->ultimateButtonPressed.Remove(ultimateListener_);
    }
    if (targetViewManager) targetViewManager->HideViews();
  }
  return died;
}

void MaidBehaviour::OnAnimationDead() {
  // The flag is false for enemies and makes a repeated call do nothing here.
  if (winListening_) {
    StageManager::Win.Remove(this, &MaidBehaviour::OnStageClear);
    winListening_ = false;
  }
  AttackingUnitBehaviour::OnAnimationDead();
}

// ---- skill and ultimate

void MaidBehaviour::OnAnimationSkill() {
  state = EState::skillUsed;
  // Cleared before ReFight: while it is set, ForcedTargeting does not restart the fight, and the
  // end of an ultimate goes back to the skill instead of to the fight.
  skillSet = false;
  if (character) GainMP(character->mpGainOnSkill);
  Log("Skill");
  if (comingOut) {
    comingOut->ShowSkillFireEffect();
    if (HasTarget()) comingOut->ShowSkillHitEffect(target->transform()->position());
  }
  ActiveSkillUsed.Invoke();
  ReFight();
}

// Interrupts what she is doing and plays the ultimate while game time stands still. skillSet is
// left as it is: if a skill was pending, the end of the ultimate sees the flag and sets that skill
// up again. Either OnAnimationUltimate or OnAnimationUltimateNotTriggered later undoes the look
// and the time scale set here.
void MaidBehaviour::OnUltimateButtonPressed() {
  // 1.
  if (!HasTarget()) {
    target = FindTarget();
    if (HasTarget()) originalTargetPosition = target->transform()->position();
  }
  // 2.
  StopFight();
  // The routines of a skill in preparation are separate from the fight; left running, they would
  // go on beside the ultimate.
  if (WaitForSkillConditionReference) StopRoutine(WaitForSkillConditionReference);
  if (ActiveSkillReference) StopRoutine(ActiveSkillReference);
  if (MoveToSkillAttackPosition) StopRoutine(MoveToSkillAttackPosition);
  // 3.
  state = EState::ultimate;
  if (engine::SpriteRenderer* curtain = ultimateBlackCurtain.Get()) curtain->SetEnabled(true);
  if (engine::Renderer* figure = meshRenderer.Get()) figure->SetSortingLayerName(ULTIMATE_LAYER);
  // 4.
  const MaidVoicePack* voices = character ? character->voicePack.Get() : nullptr;
  if (faction && voices) {
    // The upper bound is exclusive, so r is 0 to 2 and indexes lines, while the text names count
    // from 1: r = 1 pairs the text ending in _ULTIMATE_2 with the clip ultimate2.
    const int r = engine::Random::Range(0, 3);
    if (MaidButtonBehaviour* button = maidButton.Get())
      button->ShowUltimateMent(ultimateMentTextOnly + std::to_string(r + 1));
    const AudioClipRef* lines[] = {&voices->ultimate1, &voices->ultimate2, &voices->ultimate3};
    PlayVoice(*this, *lines[r], VoiceType::Ultimate);
  }
  // 5.
  if (engine::Animator* figure = animator.Get()) {
    // The animator has to run on unscaled time because the time scale becomes 0 below; on game
    // time the clip would stand still and never reach the event that ends the ultimate.
    figure->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    figure->Play("Ultimate");
  }
  // 6.
  MyTimeScale::unpausedTimeScale = engine::Time::timeScale();
  // The old scale has to be saved before this call, as it is what both endings put back.
  engine::Time::SetTimeScale(0);
  // 7.
  ++ultimateCast_;
  // The raised ultimateCast_ tells this cast's watchdog from those of earlier casts.
  // ultimateRunning_ stays true until one of the two endings clears it.
  ultimateRunning_ = true;
  ultimateEndFroze_ = false;
  StartRoutine(CheckUltimateFinishedInTwoSeconds());
}

// Shared by the normal ending and the watchdog's. someoneIsUsingUltimate is one flag for all
// buttons, not one per maid, so both ways out have to clear it.
void MaidBehaviour::EndUltimateLook() {
  if (engine::Animator* figure = animator.Get())
    figure->updateMode = engine::AnimatorUpdateMode::Normal;
  if (engine::SpriteRenderer* curtain = ultimateBlackCurtain.Get()) curtain->SetEnabled(false);
  if (engine::Renderer* figure = meshRenderer.Get()) figure->SetSortingLayerName(FIGURE_LAYER);
  MaidButtonBehaviour::someoneIsUsingUltimate = false;
}

void MaidBehaviour::OnAnimationUltimate() {
  // Time scale and look are restored first, and only then does the skill or the fight go on.
  OnAnimationUltimateBase1();
  OnAnimationUltimateBase2();
}

void MaidBehaviour::OnAnimationUltimateBase1() {
  // 1. - 2.
  engine::Time::SetTimeScale(MyTimeScale::unpausedTimeScale);
  EndUltimateLook();
  ultimateRunning_ = false;
  // True when the scale just put back was itself 0, that is, when time already stood still as the
  // cast began. The watchdog may then still step in although ultimateRunning_ is false.
  ultimateEndFroze_ = engine::Time::timeScale() == 0;
}

void MaidBehaviour::OnAnimationUltimateBase2() {
  // 3.
  if (skillSet) {
    // The button press overwrote state with ultimate, so the pending skill's state is put back
    // before the skill is set up again.
    state = EState::skillSet;
    OnActiveSkillSet();
  } else {
    ReFight();
  }
  // 4.
  if (comingOut) comingOut->ShowUltimateFireEffect();
  Log("Ultimate");
}

engine::Routine MaidBehaviour::CheckUltimateFinishedInTwoSeconds() {
  // Copied before the wait, while it still names this cast: if cast 1 ends and cast 2 begins
  // during the wait, the first watchdog compares 1 with 2 and quits.
  const uint64_t cast = ultimateCast_;
  co_await twoSeconds;
  // Another cast has its own watchdog; a paused battle and a scale set after a normal end are
  // someone else's.
  if (cast != ultimateCast_ || BattlePause::IsPauseOn()) co_return;
  // A scale other than 0 means game time runs again, so there is nothing to rescue.
  if (engine::Time::timeScale() != 0) co_return;
  if (!ultimateRunning_ && !ultimateEndFroze_) co_return;
  const std::string name = character ? character->name() : TemplateName();
  engine::Log::Debug(name + " 문제 있니? 왜 얼티밋 끝나고 안 돌아오니? 너 쫌 이상하다?");
  if (animator && animator->currentStateName() == "Ultimate")
    engine::Log::Debug(name + "아직 얼티밋 중이네?");
  OnAnimationUltimateNotTriggered();
}

void MaidBehaviour::OnAnimationUltimateNotTriggered() {
  // A saved scale of 0 would leave the battle standing still, so 1 takes its place. Unlike the
  // normal ending, this one shows no ultimate fire effect.
  if (MyTimeScale::unpausedTimeScale == 0) {
    engine::Log::Error("UnpausedTimeScale is 0");
    MyTimeScale::unpausedTimeScale = 1;
  }
  engine::Time::SetTimeScale(MyTimeScale::unpausedTimeScale);
  EndUltimateLook();
  ultimateRunning_ = false;
  ultimateEndFroze_ = false;
  if (skillSet)
    OnActiveSkillSet();
  else
    ReFight();
}

// ---- the player's hand

void MaidBehaviour::ForcedTargeting(UnitBehaviour* forcedTarget) {
  // Orders are ignored while game time stands still, which includes the time another maid's
  // ultimate is playing.
  if (!isAlive || engine::Time::timeScale() == 0) return;
  if (!forcedTarget || !forcedTarget->isAlive) return;
  StopFight();
  target = forcedTarget;
  if (targetViewManager) targetViewManager->ShowTargetView(forcedTarget->transform());
  // With a skill pending the fight is not restarted here; OnAnimationSkill clears skillSet and
  // calls ReFight itself.
  if (!skillSet) ReFight();
  if (const MaidVoicePack* voices = character ? character->voicePack.Get() : nullptr)
    PlayVoice(*this, engine::Random::Range(0, 2) == 0 ? voices->command1 : voices->command2,
              VoiceType::None);
}

void MaidBehaviour::OnSelected() {
  const MaidVoicePack* voices = character ? character->voicePack.Get() : nullptr;
  if (!faction || !voices) return;
  PlayVoice(*this, engine::Random::Range(0, 2) == 0 ? voices->battleSelect1 : voices->battleSelect2,
            VoiceType::None);
}

void MaidBehaviour::OnUnselected() {
  if (targetViewManager) targetViewManager->HideViews();
}

void MaidBehaviour::OnHang() {
  if (const MaidVoicePack* voices = character ? character->voicePack.Get() : nullptr)
    PlayVoice(*this, engine::Random::Range(0, 2) == 0 ? voices->drag1 : voices->drag2,
              VoiceType::None);
  if (engine::Animator* figure = animator.Get()) {
    // Hanging and putting each clear the other's trigger first, so quick dragging and dropping
    // cannot leave both pending.
    figure->ResetTrigger("put");
    figure->SetTrigger("hang");
  }
}

void MaidBehaviour::OnPut() {
  if (engine::Animator* figure = animator.Get()) {
    figure->ResetTrigger("hang");
    figure->SetTrigger("put");
  }
}

// ---- victory

void MaidBehaviour::OnStageClear() {
  // A controlled maid would keep the control's speed for the run: end it first.
  if (IsCrowdControlled()) OnCrowdControlOver("victory");
  // Ends the fight and skill routines too, so that none of them moves her or changes her animation
  // during the run.
  StopAllRoutines();
  if (engine::Animator* figure = animator.Get()) figure->Rebind();
  if (auto* capsule = GetComponent<engine::CapsuleCollider2D>()) capsule->SetEnabled(false);
  // A maid whose death animation has not finished still hears Win, but she holds no ceremony.
  if (isAlive) StartRoutine(WinCeremony());
}

engine::Routine MaidBehaviour::WinCeremony() {
  arrivedToForcedDestination = false;
  // Based on the saved speed and not on the current one, so a tower chip's cut to a tenth does not
  // slow the run.
  if (character) character->speed = speedBackup * WIN_RUN_SPEED_FACTOR;
  StartRoutine(SetSortingLayer());
  Party* roster = party.Get();
  const engine::Vector3 destination = roster ? roster->GetMaidWinPosition(this) : engine::Vector3{};
  StartRoutine(RunToDestination(destination));
  // RunToDestination raises this flag. It is lowered before that routine starts, because lowering
  // it afterwards could erase an arrival and leave this wait without an end.
  co_await engine::WaitUntil([this] { return arrivedToForcedDestination; });
  if (engine::Animator* figure = animator.Get()) figure->Play("IdleToWin");
}

engine::Routine MaidBehaviour::RunToDestination(engine::Vector3 destination) {
  target = nullptr;
  LookAt(destination.x);
  // Compares squared distances, which makes ARRIVAL_SQR_DISTANCE a square as well. A maid who
  // already stands close enough skips the run and arrives at once.
  while ((transform()->position() - destination).sqrMagnitude() > ARRIVAL_SQR_DISTANCE) {
    if (engine::Animator* figure = animator.Get()) figure->Play("Run");
    transform()->SetPosition(engine::Vector3::MoveTowards(transform()->position(), destination,
                                                          MoveSpeed() * engine::Time::deltaTime()));
    co_await engine::NextFrame{};
  }
  if (engine::Animator* figure = animator.Get()) figure->Play("Idle");
  // Set only after Idle has been played, because WinCeremony answers the flag with IdleToWin,
  // which a later Idle would replace.
  arrivedToForcedDestination = true;
  if (targetViewManager) targetViewManager->HideViews();
}

}  // namespace Vestrel
