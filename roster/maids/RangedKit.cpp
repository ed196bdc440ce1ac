/*
 * Picks targets, swaps animation controllers, routes sound and works out agility cuts for the
 * maids that shoot. The functions are static and keep no state of their own; they read the unit,
 * its party and the loaded data at the time of the call. A missing party, side, animator or mixer
 * leads to an empty answer or to nothing being done.
 */
#include "roster/maids/RangedKit.h"

#include "battle/framework/Party.h"
#include "battle/framework/UnitAnimatorControllers.h"
#include "data/catalogue/LoadedData.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "roster/maids/MaidKit.h"

namespace Vestrel {

bool RangedKit::UseController(UnitBehaviour& unit, const char* path) {
  engine::Animator* figure = unit.animator.Get();
  if (!figure) return false;
  engine::Result<engine::Ref<engine::AnimatorController>> controller =
      UnitAnimatorControllers::Find(path);
  if (!controller) {
    engine::Log::Error("maid " + unit.gameObject()->name() + ": " + controller.errorMessage());
    return false;
  }
  // Reached once the controller is known to exist, so a failed search leaves the present one in
  // place.
  figure->SetController(controller.value().Get());
  return true;
}

std::vector<UnitBehaviour*> RangedKit::UnitsInRange(const UnitBehaviour& unit, size_t most) {
  std::vector<UnitBehaviour*> chosen;
  const std::vector<engine::Ref<UnitBehaviour>>* side = MaidKit::OppositeSide(unit);
  if (!side) return chosen;
  const float range = unit.fieldStat.attackRange;
  const float reach = range * range;
  const engine::Vector3 here = unit.transform()->position();
  for (const engine::Ref<UnitBehaviour>& ref : *side) {
    UnitBehaviour* other = ref.Get();
    if (!other || !other->gameObject()) continue;
    if ((other->transform()->position() - here).sqrMagnitude() > reach) continue;
    chosen.push_back(other);
  }
  // Cut off in list order, not by distance: with range 5, units at 4, 1 and 2 and `most` 2, those
  // at 4 and 1 are returned.
  if (chosen.size() > most) chosen.resize(most);
  return chosen;
}

UnitBehaviour* RangedKit::RandomTarget(UnitBehaviour& unit) {
  Party* roster = unit.party.Get();
  if (!roster) return nullptr;
  // The roster's query fills its candidate list with the usual exclusions and answers the aggro
  // unit first; the draw among the candidates is made here.
  UnitBehaviour* found = roster->FindTarget(&unit, Criteria::normalAttack, true);
  // An aggro unit is returned as it is; drawing among the candidates would undo its pull.
  if (!found || roster->CheckAggroUnit()) return found;
  // This is the roster's own list, filled by the query just above, so the draw has to follow
  // before another query changes it.
  const std::vector<UnitBehaviour*>& candidates = roster->targetSide;
  if (candidates.empty()) return nullptr;
  return candidates[static_cast<size_t>(
      engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

void RangedKit::RouteToSoundEffects(engine::AudioSource& source) {
  engine::AudioMixer* mixer = LoadedData::audioMixer.Get();
  if (!mixer) return;
  std::vector<engine::AudioMixerGroup*> groups = mixer->FindMatchingGroups("Sound Effects");
  // If several groups match, the first is used; with none the source keeps its output.
  if (!groups.empty()) source.outputAudioMixerGroup = groups.front();
}

// With k 0.45 and agility 33 the cut is 14.85, truncated to 14, so the victim is judged with 19.
// Being defined here, it spares the header, whose template calls it, from including MaidKit.
BattleNumber RangedKit::AgilityCut(float k, BattleNumber agility) {
  return MaidKit::Amount(k, agility);
}

}  // namespace Vestrel
