/*
 * Declares the checker's chip record for JSON and splits a chip key into a label key and an
 * optional number.
 */
#include "data/logics/battle/Chip.h"

#include "data/logics/ChipUtility.h"
#include "data/logics/Utility.h"

namespace Vestrel::Common::Logics::Battle {

VESTREL_TYPE_NAMED(Chip, "Battle.Chip") {
  type.Field("id", &Chip::id);
  type.Field("upgradeCount", &Chip::upgradeCount);
  type.Field("isLocked", &Chip::isLocked);
  type.Field("isEquipped", &Chip::isEquipped);
  type.Field("type", &Chip::type);
  type.Field("exp", &Chip::exp);
}

void Chip::GetChipLocalizerKey(std::string& localizerKey,
                               std::optional<std::string>& number) const {
  std::string part;
  ChipUtility::GetChipLocalizerKey(type, localizerKey, part);
  // A plain string cannot mean "absent", so the parts are counted: "CHIP_SWORDS_Q" keeps "Q", a
  // two-part key clears the caller's old value.
  if (Utility::SplitKey(type).size() < 3)
    number.reset();
  else
    number = std::move(part);
}

}  // namespace Vestrel::Common::Logics::Battle
