/*
 * Walks the roster from its end and writes up to `count` unit keys to LastSquad, newest position
 * first: A to E with count 3 gives E, D, C. Entries without a unit don't count.
 */
#include "collection/SquadPickerScreenshotSquad.h"

#include "client/state/MyInfo.h"

namespace Vestrel {

void SquadPickerScreenshotSquad::Awake() {
  Client::MyMaids* maids = Client::MyInfo::MyMaids.get();
  if (!maids) return;
  std::vector<std::string> squad;
  const auto& roster = maids->TotalPlayerMaids;
  for (auto it = roster.rbegin(); it != roster.rend() && static_cast<int32_t>(squad.size()) < count;
       ++it)
    if (it->unit) squad.push_back(it->unit->unitKey);
  maids->LastSquad = squad;
}

VESTREL_TYPE(SquadPickerScreenshotSquad) {
  type.Field("count", &SquadPickerScreenshotSquad::count);
}

}  // namespace Vestrel
