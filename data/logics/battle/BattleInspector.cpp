#include "data/logics/battle/BattleInspector.h"

namespace Vestrel::Common::Logics::Battle {

std::unordered_map<std::string, BattleInspector::UnitStaticData> BattleInspector::units;
std::unordered_map<std::string, BattleInspector::StageStaticData> BattleInspector::stages;
std::unordered_map<std::string, BattleInspector::ChipStaticData> BattleInspector::chips;
std::function<void(std::string_view)> BattleInspector::log;
std::unordered_map<std::string, ObeliskInspector::ObeliskFloorStaticData>
    ObeliskInspector::obelisks;

}  // namespace Vestrel::Common::Logics::Battle
