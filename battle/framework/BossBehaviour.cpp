/*
 * Runs a boss's skill cycle on top of the ordinary enemy's fight loop. Awake starts the skill
 * timer and the watch on half HP; the timer raises an event, the skill routine plays a clip, and
 * the clip's event ends the skill, rearms the timer and starts the fight again. The cycle
 * therefore depends on the clip reaching its event. The skill list, the index into it and the lost
 * flag are shared by these steps.
 */
#include "battle/framework/BossBehaviour.h"

#include <string>

#include "battle/flow/BossUIBehaviour.h"
#include "battle/flow/StageManager.h"
#include "battle/framework/ComingOut.h"
#include "data/catalogue/LoadedData.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Vestrel {

VESTREL_TYPE(BossBehaviour) {
  type.Field("skill1Audio", &BossBehaviour::skill1Audio);
  type.Field("skill2Audio", &BossBehaviour::skill2Audio);
  type.Field("skill3Audio", &BossBehaviour::skill3Audio);
  type.Field("skill4Audio", &BossBehaviour::skill4Audio);
  type.Method("OnAnimationSkill", &BossBehaviour::OnAnimationSkill);
  type.Method("OnAnimationSkill2", &BossBehaviour::OnAnimationSkill2);
  type.Method("OnAnimationSkill3", &BossBehaviour::OnAnimationSkill3);
  type.Method("OnAnimationSkill4", &BossBehaviour::OnAnimationSkill4);
}

namespace {

// The half-HP test doubles the current HP in this type, so that large values have room.
__extension__ typedef __int128 Wide;

// Gives null when the bundle is not loaded, lacks the template or fails to load it; Awake treats
// these cases alike.
engine::GameObject* PanelTemplate() {
  engine::AssetBundle* ui = LoadedData::uiBundle;
  if (!ui || !ui->Contains(BossBehaviour::PANEL_TEMPLATE)) return nullptr;
  engine::Result<engine::GameObject*> found =
      ui->LoadAsset<engine::GameObject>(BossBehaviour::PANEL_TEMPLATE);
  return found ? found.value() : nullptr;
}

}  // namespace

BossBehaviour::BossBehaviour() = default;
BossBehaviour::~BossBehaviour() = default;

void BossBehaviour::Awake() {
  NurseBehaviour::Awake();
  // What follows reads the definition and the runtime stats, so a boss whose base is not ready
  // gets no timer, panel or loss listener.
  if (!nurseReady()) return;
  summoner = std::make_unique<Summoner>(this);
  skillTimer = StartRoutine(SkillTimer(character->activeSkillStartCooldownTime));
  engine::GameObject* panel = PanelTemplate();
  engine::GameObject* canvas = engine::GameObject::Find(PANEL_PARENT);
  if (panel && canvas) {
    engine::GameObject* made = engine::Instantiate(*panel, canvas->transform());
    bossUI = made->GetComponentInChildren<BossUIBehaviour>(true);
  }
  if (BossUIBehaviour* ui = bossUI.Get())
    ui->Initialize(character->unitKey, runtimeStat.hp);
  else
    engine::Log::Error("boss " + TemplateName() + ": no " + PANEL_TEMPLATE +
                       (canvas ? "" : std::string(" or no ") + PANEL_PARENT) +
                       "; it fights without its HP panel");
  StartRoutine(IncreaseSpeedAndAttackSpeedWhenHPHalf());
  StageManager::Lose.Add(engine::Ref<engine::Object>(this), [this] { stageLost = true; });
}

// A cooldown of 1 s with frames of 0.25 s runs out after four frames. Zero or less skips the
// countdown and goes straight to the wait for registration.
engine::Routine BossBehaviour::SkillTimer(float cooldownTime) {
  float remaining = cooldownTime;
  while (remaining > 0) {
    remaining -= engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  // Due before it stands on the battleground: held until it does.
  while (!isRegistered) co_await engine::NextFrame{};
  ActiveSkillSet.Invoke();
}

void BossBehaviour::OnActiveSkillSet() {
  state = Vestrel::Common::EState::skillSet;
  skillSet = true;
  // The fight loop is stopped before the skill starts, so that the two do not drive the animator
  // together.
  StopFight();
  ActiveSkillReference = StartRoutine(ActiveSkill());
}

// Ends one frame after starting the clip and does not wait for it to finish.
// OnAnimationSkillCommon carries on from the clip's event.
engine::Routine BossBehaviour::ActiveSkill() {
  if (stageLost) co_return;  // idle: out of its fight loop for good
  // With no clip there will be no event to continue the cycle, so the timer is rearmed and the
  // fight resumed here.
  if (skillSequence.empty()) {
    engine::Log::Error("boss " + TemplateName() + ": no skill in its sequence");
    state = Vestrel::Common::EState::skillUsed;
    skillSet = false;
    skillTimer = StartRoutine(SkillTimer(character->activeSkillCooldownTime));
    ReFight();
    co_return;
  }
  // The list is public and may be filled or replaced between skills, so the index is checked again
  // before use.
  if (nextSkillIndex < 0 || static_cast<size_t>(nextSkillIndex) >= skillSequence.size())
    nextSkillIndex = 0;
  state = Vestrel::Common::EState::skill;
  const int32_t n = skillSequence[static_cast<size_t>(nextSkillIndex)];
  if (engine::Animator* a = animator.Get()) a->Play(n == 1 ? "Skill" : "Skill" + std::to_string(n));
  co_await engine::NextFrame{};
}

// Ends the running skill. The index moves on here and not when the clip starts, so a clip that
// never reaches its event leaves the same skill next. StopFight comes before the new Fight so that
// two fight loops do not run side by side.
void BossBehaviour::OnAnimationSkillCommon() {
  state = Vestrel::Common::EState::skillUsed;
  skillSet = false;
  skillTimer = StartRoutine(SkillTimer(character->activeSkillCooldownTime));
  ShiftNextSkillIndex();
  StopFight();
  FightReference = StartRoutine(Fight());
}

// With three skills the index goes 0, 1, 2 and back to 0. An empty list also gives 0.
void BossBehaviour::ShiftNextSkillIndex() {
  nextSkillIndex += 1;
  if (static_cast<size_t>(nextSkillIndex) >= skillSequence.size()) nextSkillIndex = 0;
}

void BossBehaviour::PlaySkillAudio(const AudioClipRef& clip) {
  if (comingOut && clip) comingOut->PlayOneShot(clip);
}

void BossBehaviour::OnAnimationSkill() {
  OnAnimationSkillCommon();
  PlaySkillAudio(skill1Audio);
}
void BossBehaviour::OnAnimationSkill2() {
  OnAnimationSkillCommon();
  PlaySkillAudio(skill2Audio);
}
void BossBehaviour::OnAnimationSkill3() {
  OnAnimationSkillCommon();
  PlaySkillAudio(skill3Audio);
}
void BossBehaviour::OnAnimationSkill4() {
  OnAnimationSkillCommon();
  PlaySkillAudio(skill4Audio);
}

// Checks once a frame and acts strictly below half: of 1000 HP, 500 does not trigger it but 499
// does, as 998 is less than 1000. A list of 1, 2, 3 becomes 4, 1, 2, 3, and the index is reset to
// point at the new first entry.
engine::Routine BossBehaviour::IncreaseSpeedAndAttackSpeedWhenHPHalf() {
  while (!(static_cast<Wide>(fieldStat.hp) * 2 < static_cast<Wide>(runtimeStat.hp)))
    co_await engine::NextFrame{};
  // The definition's own speed: a crowd control's imposed speed is kept apart by the unit.
  character->speed = character->speed * 1.5f;
  Log("ChangeAttackSpeed 0.66");
  character->baseNormalAttackCooldown = character->baseNormalAttackCooldown * 0.66f;
  skillSequence.insert(skillSequence.begin(), 4);
  nextSkillIndex = 0;
}

// Sends the HP both as a number and as a fraction of the full value; 250 of 1000 gives 0.25.
void BossBehaviour::UpdatePanel() {
  if (BossUIBehaviour* ui = bossUI.Get())
    ui->HPupdate(fieldStat.hp,
                 static_cast<float>(fieldStat.hp) / static_cast<float>(runtimeStat.hp));
}

// The panel is refreshed after the base has applied the attack, so it shows the HP that is left.
// This happens whatever the base returns.
bool BossBehaviour::Attacked(BattleNumber attackPower, BattleNumber magicAttackPower,
                             UnitBehaviour* attacker, bool isCritical) {
  const bool hit = NurseBehaviour::Attacked(attackPower, magicAttackPower, attacker, isCritical);
  UpdatePanel();
  return hit;
}

bool BossBehaviour::Attacked(BattleNumber attackPower, BattleNumber magicAttackPower,
                             UnitBehaviour* attacker, bool isCritical, BattleNumber& damage) {
  const bool hit =
      NurseBehaviour::Attacked(attackPower, magicAttackPower, attacker, isCritical, damage);
  UpdatePanel();
  return hit;
}

}  // namespace Vestrel
