#pragma once
// The static-data tables of the battle-log checker, shared with the server: the units, stages and
// chips a log may name, and the sink through which the checker reports what it finds. The data
// catalogue clears and refills them at the end of every load (LoadedData.h); between loads they
// are read only. The scoring of a log builds on these tables.
//
// Frame loop only.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "data/staticdata/ItemStaticData.h"
#include "data/staticdata/ObeliskFloorStaticData.h"
#include "data/staticdata/StageStaticData.h"
#include "data/staticdata/UnitStaticData.h"

namespace Vestrel::Common::Logics::Battle {

class BattleInspector {
 public:
  using UnitStaticData = StaticData::UnitStaticData;
  using StageStaticData = StaticData::StageStaticData;
  using ChipStaticData = StaticData::ChipStaticData;

  // Unit asset name (the first two parts of the unit key, "MAID_ROVEZOD") -> unit record.
  static std::unordered_map<std::string, UnitStaticData> units;
  // Stage asset name ("1-1") -> stage record.
  static std::unordered_map<std::string, StageStaticData> stages;
  // Chip key -> chip record.
  static std::unordered_map<std::string, ChipStaticData> chips;
  // Where the checker reports what it finds; empty (nothing reported) until the catalogue points
  // it at the debug log.
  static std::function<void(std::string_view)> log;
};

// The checker's variant for obelisk floors.
class ObeliskInspector : public BattleInspector {
 public:
  using ObeliskFloorStaticData = StaticData::ObeliskFloorStaticData;

  // Floor asset name ("OF_3_0") -> floor record.
  static std::unordered_map<std::string, ObeliskFloorStaticData> obelisks;
};

}  // namespace Vestrel::Common::Logics::Battle
