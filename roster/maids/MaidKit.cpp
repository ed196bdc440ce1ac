/*
 * Carries out the steps the maid and summon classes share: finding sides and aim, hitting an area,
 * placing zones, making summons and starting skills. The MaidKit functions keep no state and work
 * on the unit passed in; the skill routines set its state and either play the clip, call the skill
 * step directly or go back to waiting for a target. A zone or summon that cannot be made is logged
 * and comes back as null, so callers must check. MissilePool does keep state: Make has to fill it
 * before Next can hand out copies.
 */
#include "roster/maids/MaidKit.h"

#include <cmath>

#include "battle/flow/BattleInstantiationData.h"
#include "battle/framework/ComingOut.h"
#include "battle/framework/Party.h"
#include "battle/framework/Splash.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/ColorUtility.h"
#include "engine/render/Renderer.h"

namespace Vestrel {

using Vestrel::Common::EState;

float MaidKit::Facing(const UnitBehaviour& unit) {
  // Only the sign counts: a scale of -0.5 gives -1, and 0 gives +1.
  if (const engine::SkeletonAnimation* figure = unit.skeleton.Get())
    return figure->skeleton().scaleX < 0 ? -1.0f : 1.0f;
  return 1.0f;
}

engine::Vector3 MaidKit::TargetOrRemembered(const AttackingUnitBehaviour& unit) {
  if (unit.HasTarget()) return unit.target->transform()->position();
  return unit.originalTargetPosition;
}

// The result points at the roster's own list, not a copy, so changes to the list show through it.
// It is null for a unit without a party.
std::vector<engine::Ref<UnitBehaviour>>* MaidKit::OwnSide(const UnitBehaviour& unit) {
  Party* roster = unit.party.Get();
  if (!roster) return nullptr;
  return unit.faction ? &roster->myUnits : &roster->enemyUnits;
}

std::vector<engine::Ref<UnitBehaviour>>* MaidKit::OppositeSide(const UnitBehaviour& unit) {
  Party* roster = unit.party.Get();
  if (!roster) return nullptr;
  // The mirror of OwnSide: faction true stands with myUnits and so faces enemyUnits. The two must
  // stay in step.
  return unit.faction ? &roster->enemyUnits : &roster->myUnits;
}

void MaidKit::RetargetOpposite(const UnitBehaviour& unit) {
  // The argument is the faction flag of the side that has to choose again: false for a unit whose
  // own flag is true.
  if (Party* roster = unit.party.Get()) roster->Retarget.Invoke(!unit.faction);
}

int MaidKit::AttackAround(AttackingUnitBehaviour& attacker, engine::Vector3 centre, float radius,
                          BattleNumber attackPower, BattleNumber magicAttackPower) {
  // Kept as references: a hit may end other units (a summon's death reaction).
  std::vector<engine::Ref<UnitBehaviour>> victims;
  // The search is flat, as z is dropped. All victims are gathered before the first hit, so deaths
  // cannot disturb the search result while it is walked.
  for (UnitBehaviour* unit : Splash::FindSplash(!attacker.faction, {centre.x, centre.y}, radius))
    victims.emplace_back(unit);
  int landed = 0;
  // A unit destroyed by an earlier hit yields null and is skipped. Only attacks for which Attacked
  // returns true are counted.
  for (const engine::Ref<UnitBehaviour>& ref : victims)
    if (UnitBehaviour* unit = ref.Get())
      if (unit->Attacked(attackPower, magicAttackPower, &attacker, attacker.IsCritical())) ++landed;
  return landed;
}

void MaidKit::PlayOnce(UnitBehaviour& unit, const AudioClipRef& clip) {
  if (unit.comingOut && clip) unit.comingOut->PlayOneShot(clip);
}

// The caller's block is changed even when there is no renderer, and other properties already on it
// are applied along with the colours.
void MaidKit::Tint(UnitBehaviour& unit, engine::MaterialPropertyBlock& block, engine::Color color,
                   engine::Color black) {
  block.SetColor("_Color", color);
  block.SetColor("_Black", black);
  if (engine::Renderer* figure = unit.meshRenderer.Get()) figure->SetPropertyBlock(block);
}

engine::Color MaidKit::HtmlColor(const char* text) {
  engine::Color color = engine::Color::white();
  // White is set again because a failed parse may have left something else in `color`.
  if (!engine::TryParseHtmlColor(text, color)) color = engine::Color::white();
  return color;
}

AOEBehaviour* MaidKit::PlaceZone(UnitBehaviour& caster, const engine::GameObject* original,
                                 engine::Vector3 at, const char* what) {
  if (!original) {
    engine::Log::Error(std::string("maid ") + caster.gameObject()->name() + ": no " + what +
                       " template");
    return nullptr;
  }
  engine::GameObject* made = engine::Instantiate(*original, at, engine::Quaternion{}, nullptr);
  AOEBehaviour* zone = made ? made->GetComponent<AOEBehaviour>() : nullptr;
  if (!zone) {
    engine::Log::Error(std::string("maid ") + caster.gameObject()->name() + ": the " + what +
                       " template " + original->name() + " holds no zone");
    return nullptr;
  }
  // Reached only with a zone in hand, so a non-null result has already been initialised with the
  // caster.
  zone->Initialize(&caster);
  return zone;
}

void MaidKit::PlaySkillOrWaitAgain(AttackingUnitBehaviour& unit) {
  if (unit.HasTarget()) {
    unit.state = EState::skill;
    if (engine::Animator* figure = unit.animator.Get()) figure->Play("Skill");
  } else {
    // The skill stays pending: the new wait can start ActiveSkill again once a target is found,
    // and its handle is kept on the unit.
    unit.state = EState::skillSet;
    unit.WaitForSkillConditionReference = unit.StartRoutine(unit.WaitForSkillCondition());
  }
}

engine::Routine MaidKit::SkillOnTarget(AttackingUnitBehaviour& unit) {
  PlaySkillOrWaitAgain(unit);
  co_await engine::NextFrame{};
}

engine::Routine MaidKit::SkillAtOnce(AttackingUnitBehaviour& unit) {
  unit.state = EState::skill;
  if (engine::Animator* figure = unit.animator.Get()) figure->Play("Skill");
  co_await engine::NextFrame{};
}

// `walk` is written after the routine starts, so it must refer to something that lives as long as
// the unit.
engine::Routine MaidKit::SkillAfterWalk(AttackingUnitBehaviour& unit, engine::RoutineHandle& walk) {
  // Cleared before the walk starts, so that a true left from an earlier walk does not end the wait
  // below at once.
  unit.movedToAttackPosition = false;
  walk = unit.StartRoutine(unit.MoveToAttackPosition());
  co_await unit.waitUntilMovedToAttackPosition;
  // The target is tested only now, as it may have been lost on the way.
  PlaySkillOrWaitAgain(unit);
  co_await engine::NextFrame{};
}

engine::Routine MaidKit::SkillWithoutClip(MaidBehaviour& maid) {
  maid.state = EState::skill;
  // No clip will raise the event, so the handler is called directly, with the state already set to
  // skill.
  maid.OnAnimationSkill();
  co_await engine::NextFrame{};
}

engine::Routine MaidKit::EmptySummonSkill(SummonedMaidBehaviour& summon) {
  // Unlike SkillWithoutClip, this leaves the summon's state untouched.
  summon.OnAnimationSkill();
  co_await engine::NextFrame{};
}

uint32_t MaidKit::LevelOf(const UnitBehaviour& summoner) {
  const engine::GameObject* object = summoner.gameObject();
  const auto* data = object ? object->GetComponent<BattleInstantiationData>() : nullptr;
  return data ? data->level : 1;
}

void MaidKit::TakeLocalRotation(const UnitBehaviour& from, UnitBehaviour& to) {
  to.transform()->SetLocalRotation(from.transform()->localRotation());
}

engine::GameObject* MaidKit::MakeSummonObject(UnitBehaviour& summoner,
                                              const engine::GameObject* original,
                                              const char* what) {
  if (!original) {
    engine::Log::Error(std::string("maid ") + summoner.gameObject()->name() + ": no " + what +
                       " template");
    return nullptr;
  }
  // The summoner's parent becomes the parent of the summon too, making them siblings: the summon
  // does not move along with its summoner.
  engine::Transform* container = summoner.transform()->parent();
  return engine::Instantiate(*original, summoner.transform()->position(), engine::Quaternion{},
                             container);
}

void MaidKit::ReportWrongSummon(UnitBehaviour& summoner, engine::GameObject* made,
                                const char* what) {
  engine::Log::Error(std::string("maid ") + summoner.gameObject()->name() + ": the " + what +
                     " template " + made->name() + " holds no unit of its class");
  // Hidden first, so it stops showing at once, whenever the removal itself takes place.
  made->SetActive(false);
  engine::Destroy(made);
}

void MaidKit::ReportWrongSummoner(const char* message) { engine::Log::Error(message); }

void MissilePool::Make(UnitBehaviour& owner, const engine::GameObject* original, int count) {
  owner_ = &owner;
  missiles_.clear();
  index_ = 0;
  // The pool is left empty without a template, and Next then returns null.
  if (!original) return;
  for (engine::GameObject* copy : owner.Clone(original, count)) {
    if (owner.character)
      copy->transform()->SetPosition(owner.transform()->position() +
                                     owner.character->missileOffset);
    copy->SetActive(false);
    missiles_.emplace_back(copy);
  }
}

engine::GameObject* MissilePool::Next() {
  if (missiles_.empty()) return nullptr;
  // A pool of three hands out copies 1, 2, 0, 1; a pool of one keeps giving copy 0. Nothing checks
  // whether a copy is still flying, so the pool's size must cover the shots in the air at once.
  index_ = index_ + 1 >= missiles_.size() ? 0 : index_ + 1;
  engine::GameObject* missile = missiles_[index_].Get();
  UnitBehaviour* owner = owner_.Get();
  if (!missile || !owner) return nullptr;
  missile->SetActive(true);
  // Worked out anew for each shot, since the owner may have moved since Make placed the copies.
  engine::Vector3 at = owner->transform()->position();
  if (owner->character) at = at + owner->character->missileOffset;
  missile->transform()->SetPosition(at);
  return missile;
}

}  // namespace Vestrel
