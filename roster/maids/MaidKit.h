#pragma once
// MaidKit: what every maid class and every summon class of the roster shares, in one place.
//
// - Skill constants k = a + b × L in single precision (b × L rounded to a float, then a added);
//   level 0 gives a. Amounts trunc(k × stat): the stat as a float, times k, truncated toward zero
//   (ToBattleNumber). Stats are read from `fieldStat` unless a maid says `runtimeStat`.
// - The four ways an active skill starts (a: on a living target, else wait again; b: at once;
//   c: walk into range first, the walk's handle in MoveToSkillAttackPosition so that the ultimate
//   can stop it; d: no clip, the skill's event at once). Each routine does its step and ends one
//   frame later.
// - Facing (the skeleton's x scale, +1 or -1; +1 without a figure), offsets × facing, and the
//   target's position or else the remembered `originalTargetPosition`.
// - Summons in three steps: made from a template as a child of the summoner's side container
//   (its own set-up runs at once), InitializeFromSummoner, then Summoner::Summon at a field
//   position. A summon class checks its summoner's class with SummonerAs.
// - Area hits with a fresh critical roll of the attacker for each unit hit.
// - Missile pools that advance their index first.

#include <cstdint>
#include <string>
#include <vector>

#include "battle/framework/AOEBehaviour.h"
#include "battle/framework/AttackingUnitBehaviour.h"
#include "battle/framework/MaidBehaviour.h"
#include "battle/framework/SummonedMaidBehaviour.h"
#include "battle/framework/Summoner.h"
#include "data/BattleNumber.h"
#include "data/definitions/AssetRefs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace Vestrel {

class MaidKit {
 public:
  // a + b × level in single precision.
  static float Constant(float a, float b, uint32_t level) {
    const float product = b * static_cast<float>(level);
    return a + product;
  }
  // trunc(k × stat), the stat as a single-precision float.
  static BattleNumber Amount(float k, BattleNumber stat) {
    const float product = static_cast<float>(stat) * k;
    return ToBattleNumber(product);
  }

  // trunc(stat × share × level), the products taken left to right in single precision (the
  // per-level passives that add a share of a stat once).
  static BattleNumber LevelShare(BattleNumber stat, float share, uint32_t level) {
    const float part = static_cast<float>(stat) * share;
    const float product = part * static_cast<float>(level);
    return ToBattleNumber(product);
  }

  // The unit's facing: its skeleton's x scale (+1 or -1), +1 without a figure.
  static float Facing(const UnitBehaviour& unit);
  // Each coordinate of `offset` times the facing.
  static engine::Vector3 Offset(engine::Vector3 offset, float facing) {
    return {offset.x * facing, offset.y * facing, offset.z * facing};
  }
  // The living target's position, else the remembered target position.
  static engine::Vector3 TargetOrRemembered(const AttackingUnitBehaviour& unit);

  // The roster's list of the unit's own side and of the opposite side.
  static std::vector<engine::Ref<UnitBehaviour>>* OwnSide(const UnitBehaviour& unit);
  static std::vector<engine::Ref<UnitBehaviour>>* OppositeSide(const UnitBehaviour& unit);
  // Makes the units of the opposite side pick their targets again.
  static void RetargetOpposite(const UnitBehaviour& unit);

  // Every unit of the attacker's opposite side within `radius` of `centre`, each attacked with the
  // amounts and its own critical roll. Returns how many hits landed.
  static int AttackAround(AttackingUnitBehaviour& attacker, engine::Vector3 centre, float radius,
                          BattleNumber attackPower, BattleNumber magicAttackPower);

  // Plays a clip once on the unit's sound source (nothing without one).
  static void PlayOnce(UnitBehaviour& unit, const AudioClipRef& clip);
  // "_Color" and "_Black" on the block, applied to the unit's figure.
  static void Tint(UnitBehaviour& unit, engine::MaterialPropertyBlock& block, engine::Color color,
                   engine::Color black);
  // A colour from an HTML text ("#84BEC1"); white when it does not parse.
  static engine::Color HtmlColor(const char* text);

  // A zone made from its template at a field point, unrotated and not as a child, started with
  // the caster (AOEBehaviour::Initialize); null, reported by name, without a template or zone.
  static AOEBehaviour* PlaceZone(UnitBehaviour& caster, const engine::GameObject* original,
                                 engine::Vector3 at, const char* what);

  // The ways an active skill starts.
  static engine::Routine SkillOnTarget(AttackingUnitBehaviour& unit);
  static engine::Routine SkillAtOnce(AttackingUnitBehaviour& unit);
  // `walk` receives the walk's handle (a maid's MoveToSkillAttackPosition).
  static engine::Routine SkillAfterWalk(AttackingUnitBehaviour& unit, engine::RoutineHandle& walk);
  static engine::Routine SkillAfterWalk(MaidBehaviour& maid) {
    return SkillAfterWalk(maid, maid.MoveToSkillAttackPosition);
  }
  static engine::Routine SkillWithoutClip(MaidBehaviour& maid);
  // A summon's skill that does nothing: the summon's skill step at once.
  static engine::Routine EmptySummonSkill(SummonedMaidBehaviour& summon);

  // The summoner's level as its set-up record has it (1 without one).
  static uint32_t LevelOf(const UnitBehaviour& summoner);
  // A summon made from `original` as a child of the summoner's side container, at the
  // summoner's position; null (reported by name) when the template is missing or holds no T.
  template <typename T>
  static T* MakeSummon(UnitBehaviour& summoner, const engine::GameObject* original,
                       const char* what) {
    engine::GameObject* made = MakeSummonObject(summoner, original, what);
    if (!made) return nullptr;
    T* summon = made->GetComponent<T>();
    if (!summon) ReportWrongSummon(summoner, made, what);
    return summon;
  }
  // All three steps: made, initialised with the summoner's level and `lifeSpan`, summoned at the
  // field position `at` (optionally with the summoner's local rotation first).
  template <typename T>
  static T* Summon(UnitBehaviour& summoner, Summoner& aid, const engine::GameObject* original,
                   const char* what, float lifeSpan, engine::Vector3 at,
                   bool takeLocalRotation = false) {
    T* summon = MakeSummon<T>(summoner, original, what);
    if (!summon) return nullptr;
    if (takeLocalRotation) TakeLocalRotation(summoner, *summon);
    summon->InitializeFromSummoner(&summoner, LevelOf(summoner), lifeSpan);
    aid.Summon(summon->gameObject(), at);
    return summon;
  }
  static void TakeLocalRotation(const UnitBehaviour& from, UnitBehaviour& to);

  // The summoner as the summon's maid class; null, with the error in the debug log, otherwise.
  template <typename M>
  static M* SummonerAs(UnitBehaviour* summoner, const char* message) {
    M* maid = dynamic_cast<M*>(summoner);
    if (!maid) ReportWrongSummoner(message);
    return maid;
  }

 private:
  static engine::GameObject* MakeSummonObject(UnitBehaviour& summoner,
                                              const engine::GameObject* original, const char* what);
  static void ReportWrongSummon(UnitBehaviour& summoner, engine::GameObject* made,
                                const char* what);
  static void ReportWrongSummoner(const char* message);
  static void PlaySkillOrWaitAgain(AttackingUnitBehaviour& unit);
};

// A pool of missile copies a maid fires several at a time: made once as hidden children of the
// maid at her position plus the missile offset, handed out in turn, the index advanced first.
class MissilePool {
 public:
  void Make(UnitBehaviour& owner, const engine::GameObject* original, int count);
  // The next copy, shown at the owner's position plus the missile offset; null for an empty pool.
  engine::GameObject* Next();
  size_t size() const { return missiles_.size(); }

 private:
  engine::Ref<UnitBehaviour> owner_;
  std::vector<engine::Ref<engine::GameObject>> missiles_;
  size_t index_ = 0;
};

}  // namespace Vestrel
