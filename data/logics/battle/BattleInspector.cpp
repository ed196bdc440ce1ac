#include "data/logics/battle/BattleInspector.h"

#include "engine/core/EngineContext.h"

namespace Vestrel::Common::Logics::Battle {

std::unordered_map<std::string, BattleInspector::UnitStaticData> BattleInspector::units;
std::unordered_map<std::string, BattleInspector::StageStaticData> BattleInspector::stages;
std::unordered_map<std::string, BattleInspector::ChipStaticData> BattleInspector::chips;
std::function<void(std::string_view)> BattleInspector::log;
std::unordered_map<std::string, ObeliskInspector::ObeliskFloorStaticData>
    ObeliskInspector::obelisks;
// The tables belong to the engine: its teardown empties them.
VESTREL_ENGINE_STATE(BattleInspector::units, BattleInspector::stages, BattleInspector::chips,
                     BattleInspector::log, ObeliskInspector::obelisks);

}  // namespace Vestrel::Common::Logics::Battle
