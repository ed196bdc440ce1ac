/*
 * Checks a group of unit keys against one mission, using the owned and the occupied maids from
 * MyInfo. The count is tested first, and the first failed requirement ends the check.
 */
#include "lobby/DispatchRules.h"

#include <algorithm>
#include <optional>

#include "client/state/MyDispatches.h"
#include "client/state/MyInfo.h"
#include "client/state/MyMaids.h"
#include "data/definitions/Unit.h"

namespace Vestrel::DispatchRules {

bool EntryVerified(const DispatchDataModel& mission, const std::vector<std::string>& entry) {
  if (entry.size() != mission.requiredMaidCount) return false;
  const Client::MyMaids* maids = Client::MyInfo::MyMaids.get();
  if (!maids) return true;  // no owned maid to check
  std::vector<std::optional<std::string>> occupied;
  if (const Client::MyDispatches* dispatches = Client::MyInfo::MyDispatches.get())
    occupied = dispatches->GetOccupiedMaids();
  // A key that matches no owned maid is passed over, not refused. The inner loop does not stop at
  // a match, so every owned maid with that key must qualify.
  for (const std::string& key : entry) {
    for (const Client::MaidInstantiationData& maid : maids->TotalPlayerMaids) {
      const Unit* unit = maid.unit.Get();
      if (!unit || unit->unitKey != key) continue;
      if (maid.Level() < mission.requiredLevel) return false;
      if (static_cast<int64_t>(unit->birthGrade) < static_cast<int64_t>(mission.requiredBirthGrade))
        return false;
      if (mission.requiredJob != Common::JobEnum::none && mission.requiredJob != unit->job)
        return false;
      // Occupied entries are optional; one without a value equals no key.
      if (std::find(occupied.begin(), occupied.end(), std::optional<std::string>(key)) !=
          occupied.end())
        return false;
    }
  }
  return true;
}

}  // namespace Vestrel::DispatchRules
