#pragma once
// Whether a group may be sent on a mission again (the repeat button of the reward popup): exactly
// the mission's number of maids, and every owned maid of the group reaches the required level and
// birth grade (signed against unsigned, compared as 64-bit numbers), has the required job (any
// job when it is `none`) and is on no running dispatch.

#include <string>
#include <vector>

#include "data/definitions/DispatchDataModel.h"

namespace Vestrel::DispatchRules {

bool EntryVerified(const DispatchDataModel& mission, const std::vector<std::string>& entry);

}  // namespace Vestrel::DispatchRules
