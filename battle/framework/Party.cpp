/*
 * Keeps both sides in lists of references and lets deaths drive the end of the battle. Registering
 * a unit hangs a listener on its Dead event; the listener takes the unit out and, when the
 * deciding list is empty, starts a delayed check that looks at the lists again before it raises
 * Win or Lose. The list enemyUnits holds the enemies on the field and decides PhaseClear, while
 * totalEnemyUnits also holds those still on their way and decides the win. Target queries refill
 * targetSide with raw pointers each time, so its content must not be used after the query.
 */
#include "battle/framework/Party.h"

#include <algorithm>
#include <chrono>

#include "battle/flow/MyTimeScale.h"
#include "battle/flow/StageManager.h"
#include "battle/framework/MaidBehaviour.h"
#include "battle/framework/SummonedMaidBehaviour.h"
#include "battle/framework/TowerBehaviour.h"
#include "data/AlertBoxCreator.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Vestrel {

VESTREL_TYPE(Party) { type.Field("isLastPhase", &Party::isLastPhase); }

namespace {

using Vestrel::Common::Targetability;

uint32_t MillisecondTick() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  // The cast keeps the low 32 bits, so the tick wraps after about 49.7 days, which does no harm to
  // a seed.
  return static_cast<uint32_t>(ms.count());
}

// Copies the entries that still resolve into a separate list, so a death during the caller's walk
// can erase from the roster without breaking the loop. Units with isAlive false are included as
// long as their reference resolves.
template <typename T>
std::vector<UnitBehaviour*> Living(const std::vector<engine::Ref<T>>& list) {
  std::vector<UnitBehaviour*> out;
  out.reserve(list.size());
  for (const auto& ref : list)
    if (UnitBehaviour* unit = ref.Get()) out.push_back(unit);
  return out;
}

template <typename T>
void EraseUnit(std::vector<engine::Ref<T>>& list, const UnitBehaviour* unit) {
  auto it = std::find_if(list.begin(), list.end(),
                         [unit](const engine::Ref<T>& ref) { return ref.Get() == unit; });
  // A unit that is not in the list is ignored, so reporting the same death twice erases nothing
  // more.
  if (it != list.end()) list.erase(it);
}

// The largest/smallest rule: the first alive entry, replaced only by a strictly better alive one.
template <typename Value>
UnitBehaviour* FindExtreme(const std::vector<UnitBehaviour*>& list, bool largest, Value value) {
  UnitBehaviour* candidate = nullptr;
  for (UnitBehaviour* unit : list) {
    if (!unit->isAlive) continue;
    if (!candidate) {
      candidate = unit;
      continue;
    }
    const auto v = value(unit);
    const auto c = value(candidate);
    // The comparison is strict, so a tie keeps the earlier unit: with hp 50, 80, 80 and the
    // largest wanted, the second entry wins.
    if (largest ? v > c : v < c) candidate = unit;
  }
  return candidate;
}

}  // namespace

std::function<uint32_t()> Party::randomSeedSource = MillisecondTick;

VESTREL_ENGINE_STATE(Party::randomSeedSource);

void Party::OnEnable() {
  // The component can be enabled more than once; without this guard each stage event would then
  // reach its handler several times.
  if (subscribed_) return;
  subscribed_ = true;
  StageManager::LastPhase.Add(this, &Party::OnLastPhase);
  StageManager::Win.Add(this, &Party::OnWin);
  StageManager::Lose.Add(this, &Party::OnLose);
}

void Party::RegisterUnit(UnitBehaviour* unit) { RegisterUnit(unit, true); }

void Party::GiveSideBuffs(UnitBehaviour* unit) {
  if (!unit) return;
  const std::vector<std::shared_ptr<Buff>> buffs = unit->faction ? buffOnMyUnits : buffOnEnemyUnits;
  for (const std::shared_ptr<Buff>& buff : buffs) unit->AddBuff(buff);
}

void Party::RegisterUnit(UnitBehaviour* unit, bool giveSideBuffs) {
  if (!unit) return;
  const bool mySide = unit->faction;
  (mySide ? myUnits : enemyUnits).push_back(unit);
  // The unit is already in its list here, so if a buff kills it the OnUnitDies call at the end has
  // an entry to erase.
  if (giveSideBuffs) GiveSideBuffs(unit);
  engine::Ref<UnitBehaviour> ref(unit);
  // The listener holds a reference and not the pointer, so it does nothing once the unit no longer
  // exists.
  unit->Dead.Add(engine::Ref<engine::Object>(this), [this, ref] {
    if (UnitBehaviour* dead = ref.Get()) OnUnitDies(dead);
  });
  // A side-wide buff may have killed the unit before it was listened to.
  if (!unit->isAlive) OnUnitDies(unit);
}

void Party::RegisterAsTotalEnemy(UnitBehaviour* enemyUnit) {
  if (!enemyUnit) return;
  // This count never goes down. It lets CheckBeforeResultWithoutKill tell a field that was cleared
  // from one that never held an enemy, which an empty list alone cannot show.
  ++enemiesRegistered_;
  totalEnemyUnits.push_back(enemyUnit);
}

void Party::RegisterTower(TowerBehaviour* tower) {
  if (!tower) return;
  (tower->faction ? myTowers : enemyTowers).push_back(tower);
  engine::Ref<TowerBehaviour> ref(tower);
  tower->Dead.Add(engine::Ref<engine::Object>(this), [this, ref] {
    if (TowerBehaviour* destroyed = ref.Get()) OnTowerDestroyed(destroyed);
  });
}

// Collects the attacker's opponents, units before towers. A null attacker is treated like an
// enemy, so it gets the player's side.
void Party::FillTargetSide(UnitBehaviour* attacker) {
  targetSide.clear();
  const bool mySide = attacker && attacker->faction;
  for (const auto& ref : mySide ? enemyUnits : myUnits)
    if (UnitBehaviour* unit = ref.Get()) targetSide.push_back(unit);
  for (const auto& ref : mySide ? enemyTowers : myTowers)
    if (UnitBehaviour* tower = ref.Get()) targetSide.push_back(tower);
}

void Party::ExcludeHiddenUnit() {
  std::erase_if(targetSide,
                [](UnitBehaviour* u) { return u->targetability == Targetability::cloacked; });
}

void Party::ExcludeNontargetableUnit() {
  std::erase_if(targetSide,
                [](UnitBehaviour* u) { return u->targetability == Targetability::neverTargeted; });
}

UnitBehaviour* Party::CheckAggroUnit() const {
  // The first aggro unit in list order wins, not the nearest one, and units come before towers.
  for (UnitBehaviour* unit : targetSide)
    if (unit->targetability == Targetability::aggro) return unit;
  return nullptr;
}

UnitBehaviour* Party::FindNearestUnit(UnitBehaviour* attacker) const {
  if (!attacker) return nullptr;
  const engine::Vector3 from = attacker->transform()->position();
  UnitBehaviour* candidate = nullptr;
  float best = 0;
  for (UnitBehaviour* unit : targetSide) {
    if (!unit->isAlive) continue;
    // Squared distances sort the same way as real ones, so no root is needed; a tie keeps the
    // earlier unit.
    const float distance = (from - unit->gameObject()->transform()->position()).sqrMagnitude();
    if (!candidate || distance < best) {
      candidate = unit;
      best = distance;
    }
  }
  return candidate;
}

UnitBehaviour* Party::FindRandomUnit() const {
  if (targetSide.empty()) return nullptr;
  // A new generator is made for each query, so with the default source two queries in the same
  // millisecond over lists of equal size pick the same index.
  engine::RandomGenerator generator(randomSeedSource ? randomSeedSource() : MillisecondTick());
  return targetSide[static_cast<size_t>(generator.Next(static_cast<int>(targetSide.size())))];
}

UnitBehaviour* Party::FindTarget(UnitBehaviour* attacker, Criteria criterion,
                                 bool isDescendingOrder) {
  // The side without its cloaked and never-targeted units, in one pass (the query is hot).
  // The first aggro unit kept wins at once, as CheckAggroUnit would find it.
  targetSide.clear();
  const bool mySide = attacker && attacker->faction;
  UnitBehaviour* aggro = nullptr;
  const auto keep = [this, &aggro](UnitBehaviour* unit) {
    if (!unit) return;
    const Targetability targetability = unit->targetability;
    if (targetability == Targetability::cloacked || targetability == Targetability::neverTargeted)
      return;
    if (targetability == Targetability::aggro && !aggro) aggro = unit;
    targetSide.push_back(unit);
  };
  for (const auto& ref : mySide ? enemyUnits : myUnits) keep(ref.Get());
  for (const auto& ref : mySide ? enemyTowers : myTowers) keep(ref.Get());
  // An aggro unit overrides every criterion, even the random one.
  if (aggro) return aggro;
  switch (criterion) {
    case Criteria::normalAttack:
    case Criteria::selfDestruct: return FindNearestUnit(attacker);
    case Criteria::attackPower:
      return FindExtreme(targetSide, isDescendingOrder,
                         [](UnitBehaviour* u) { return u->fieldStat.attackPower; });
    case Criteria::magicAttackPower:
      return FindExtreme(targetSide, isDescendingOrder,
                         [](UnitBehaviour* u) { return u->fieldStat.magicAttackPower; });
    case Criteria::hp:
      return FindExtreme(targetSide, isDescendingOrder,
                         [](UnitBehaviour* u) { return u->fieldStat.hp; });
    case Criteria::attackRange:
      return FindExtreme(targetSide, isDescendingOrder,
                         [](UnitBehaviour* u) { return u->fieldStat.attackRange; });
    case Criteria::random: return FindRandomUnit();
    // No rule is kept for this criterion: without an aggro unit the query finds nothing.
    case Criteria::caster:
    default: return nullptr;
  }
}

UnitBehaviour* Party::FindAndDetectNearestTarget(UnitBehaviour* attacker, bool) {
  FillTargetSide(attacker);
  ExcludeNontargetableUnit();
  if (UnitBehaviour* aggro = CheckAggroUnit()) return aggro;
  return FindNearestUnit(attacker);
}

// Units already on the side get the buff now; the stored entry serves those that register later,
// through GiveSideBuffs.
void Party::RegisterBuff(bool mySide, const std::shared_ptr<Buff>& buff) {
  if (!buff) return;
  for (UnitBehaviour* unit : Living(mySide ? myUnits : enemyUnits)) {
    engine::Ref<UnitBehaviour> ref(unit);
    if (ref) unit->AddBuff(buff);
  }
  (mySide ? buffOnMyUnits : buffOnEnemyUnits).push_back(buff);
}

void Party::RegisterCC(UnitBehaviour*, bool faction, const CC& cc) {
  // The copy holds references, so a unit that goes away while an earlier one handles the event
  // resolves to null and is skipped.
  std::vector<engine::Ref<UnitBehaviour>> units = faction ? myUnits : enemyUnits;
  for (const auto& ref : units)
    if (UnitBehaviour* unit = ref.Get()) unit->CCEvent.Invoke(cc);
}

engine::Vector3 Party::GetMaidWinPosition(UnitBehaviour* maid) const {
  // The count is made signed because i - n / 2 is negative for the left half. Three units stand at
  // -5, 0 and 5, four at -10, -5, 0 and 5.
  const int32_t n = static_cast<int32_t>(myUnits.size());
  for (int32_t i = 0; i < n; ++i)
    if (myUnits[static_cast<size_t>(i)].Get() == maid)
      return {static_cast<float>((i - n / 2) * 5), 0.0f, 0.0f};
  return {};
}

void Party::MaidSelected(MaidBehaviour* selected) {
  // The previous maid hears Unselected before the new one hears Selected, and selecting the same
  // maid again raises both on it. A null selection just clears the current one.
  if (MaidBehaviour* previous = selectedMaid.Get()) previous->Unselected.Invoke();
  selectedMaid = selected;
  if (selected) selected->Selected.Invoke();
}

void Party::MaidUnselected(MaidBehaviour* unselected) {
  // A late call from a maid that has since been replaced is ignored, so it cannot clear the newer
  // selection.
  if (!unselected || selectedMaid.Get() != unselected) return;
  unselected->Unselected.Invoke();
  selectedMaid = nullptr;
}

void Party::NurseTouched(engine::GameObject* touched) {
  MaidBehaviour* maid = selectedMaid.Get();
  if (!maid || !touched) return;
  if (UnitBehaviour* unit = touched->GetComponent<UnitBehaviour>()) maid->ForcedTargeting(unit);
}

void Party::MaidTouched(engine::GameObject* touched) {
  MaidBehaviour* maid = selectedMaid.Get();
  if (!maid || !touched) return;
  MaidBehaviour* other = touched->GetComponent<MaidBehaviour>();
  // Touching a maid of the selected maid's own side gives no order.
  if (other && other->faction != maid->faction) maid->ForcedTargeting(other);
}

BattleNumber Party::CheckFieldHPSum(bool faction) {
  BattleNumber sum = 0;
  for (UnitBehaviour* unit : Living(faction ? myUnits : enemyUnits))
    if (!unit->IsSummonedMaid()) sum = AddBattleNumbers(sum, unit->fieldStat.hp);
  return sum;
}

BattleNumber Party::CheckRuntimeHPSum(bool faction) {
  BattleNumber sum = 0;
  for (UnitBehaviour* unit : Living(faction ? myUnits : enemyUnits)) {
    // Summons are left out on the player's side alone; enemies are summed without this test.
    if (faction && unit->GetComponent<SummonedMaidBehaviour>()) continue;
    sum = AddBattleNumbers(sum, unit->runtimeStat.hp);
  }
  return sum;
}

void Party::OnUnitDies(UnitBehaviour* deadUnit) {
  if (!deadUnit) return;
  if (deadUnit->faction) {
    EraseUnit(myUnits, deadUnit);
    if (!myUnits.empty()) return;
    StartRoutine(CheckAgainBeforeResult(ResultConition::myUnitsEliminated));
    return;
  }
  EraseUnit(enemyUnits, deadUnit);
  // The enemy leaves both lists before either is tested below, otherwise the last death would
  // still find itself counted.
  EraseUnit(totalEnemyUnits, deadUnit);
  // After a result the battle is over: no more waves and no slow-down.
  if (StageManager::result != StageManager::Result::notYet) return;
  if (enemyUnits.empty()) StageManager::PhaseClear.Invoke();
  // Evaluated after PhaseClear, whose listeners may add enemies, announce the last phase or settle
  // the result; the result is therefore tested a second time.
  if (totalEnemyUnits.empty() && isLastPhase &&
      StageManager::result == StageManager::Result::notYet) {
    engine::Time::SetTimeScale(LAST_KILL_TIME_SCALE);
    StartRoutine(CheckAgainBeforeResult(ResultConition::enemyUnitsEliminated));
  }
}

void Party::OnTowerDestroyed(TowerBehaviour* tower) {
  if (!tower) return;
  auto& list = tower->faction ? myTowers : enemyTowers;
  EraseUnit(list, tower);
  if (!list.empty()) return;
  // No result test is needed here, because the routine makes it after its delay.
  StartRoutine(CheckAgainBeforeResult(tower->faction ? ResultConition::myTowersEliminated
                                                     : ResultConition::enemyTowersEliminated));
}

void Party::OnLastPhase() {
  isLastPhase = true;
  // The enemies may all have died before the last wave was announced (an obelisk chamber cleared
  // before the server's start reply): no death is left to run the final check, so it runs now.
  if (totalEnemyUnits.empty() && StageManager::result == StageManager::Result::notYet)
    StartRoutine(CheckBeforeResultWithoutKill());
}

engine::Routine Party::CheckBeforeResultWithoutKill() {
  co_await engine::WaitForSeconds(RESULT_DELAY);
  // Units created meanwhile (an arena team spawned after the announcement) are registered by now.
  // A field that never held an enemy (a team that could not be spawned) is not won.
  if (StageManager::result == StageManager::Result::notYet && totalEnemyUnits.empty() &&
      enemiesRegistered_ > 0 && enemyTowers.empty()) {
    ExcludeSummonedMaids();
    RaiseResult(StageManager::Win);
  }
}

void Party::OnWin() {
  // This reaches the enemies on the roster; those still walking in listen to Win themselves,
  // through NurseBehaviour::OnNurseLose.
  for (UnitBehaviour* unit : Living(enemyUnits)) {
    engine::Ref<UnitBehaviour> ref(unit);
    if (ref) unit->SummonerDead.Invoke();
  }
}

void Party::OnLose() {
  for (UnitBehaviour* unit : Living(myUnits)) {
    engine::Ref<UnitBehaviour> ref(unit);
    if (ref) unit->SummonerDead.Invoke();
  }
}

// Stopping the routines afterwards drops any other pending check, so a second result cannot follow
// from it. The calling routine belongs to this component too, so callers must finish right after
// this call.
void Party::RaiseResult(engine::Event<>& event) {
  event.Invoke();
  StopAllRoutines();
}

engine::Routine Party::CheckAgainBeforeResult(ResultConition resultConition) {
  co_await engine::WaitForSeconds(RESULT_DELAY);
  // Several checks can be waiting at once, for example after a last unit and a last tower fall
  // together. The first that finds its condition met settles the result.
  if (StageManager::result == StageManager::Result::notYet) {
    switch (resultConition) {
      case ResultConition::myUnitsEliminated:
        // Tested again because a unit may have registered during the delay: a summon that appears
        // within that second averts the loss.
        if (myUnits.empty()) {
          RaiseResult(StageManager::Lose);
          co_return;
        }
        break;
      case ResultConition::enemyUnitsEliminated:
        // A new enemy within the delay calls the win off. Otherwise the tower test follows: with
        // one enemy tower standing nothing is raised here, and the fall of that tower starts its
        // own check. That check ignores living enemies.
        if (!totalEnemyUnits.empty()) break;
        [[fallthrough]];
      case ResultConition::enemyTowersEliminated:
        if (enemyTowers.empty()) {
          // Done before Win is raised, so that listeners asking GetMaidWinPosition get places
          // counted without summons. Two maids and a summon would be spread as three, while the
          // two alone stand at -5 and 0.
          ExcludeSummonedMaids();
          RaiseResult(StageManager::Win);
          co_return;
        }
        break;
      case ResultConition::myTowersEliminated:
        if (myTowers.empty()) {
          RaiseResult(StageManager::Lose);
          co_return;
        }
        break;
      default: AlertBoxCreator::CreateErrorAlertBox("Victory Condition", "Doesn't Exist"); break;
    }
  }
  co_await engine::NextFrame{};
  // The slow motion of the last kill ends. When this check decided nothing the battle goes on at
  // the chosen speed, and a pause begun meanwhile stays; after a result it is 1.
  if (StageManager::result != StageManager::Result::notYet)
    engine::Time::SetTimeScale(1.0f);
  else if (!BattlePause::IsPauseOn())
    engine::Time::SetTimeScale(MyTimeScale::battleSpeed);
}

void Party::ExcludeSummonedMaids() {
  // Entries whose reference no longer resolves are kept; this removes summons that still exist,
  // whether alive or not.
  std::erase_if(myUnits, [](const engine::Ref<UnitBehaviour>& ref) {
    UnitBehaviour* unit = ref.Get();
    return unit && unit->GetComponent<SummonedMaidBehaviour>() != nullptr;
  });
}

}  // namespace Vestrel
