#pragma once
// ChipDataModel: an equippable chip of one to six stars, of the major or the minor arcana. Its
// bonus at upgrade count n is n x coefficient + constant; its key carries its denomination.

#include <cstdint>

#include "data/definitions/ItemDataModel.h"
#include "data/staticdata/ItemStaticData.h"

namespace Vestrel {

class ChipDataModel : public ItemDataModel {
  VESTREL_OBJECT(ChipDataModel, ItemDataModel)
 public:
  using Arcane = Vestrel::Common::StaticData::Arcane;
  using AffectedStatType = Vestrel::Common::StaticData::AffectedStatTypeEnum;
  using EDenomination = Vestrel::Common::StaticData::ChipStaticData::EDenomination;

  Arcane arcane = Arcane::major;
  uint32_t stars = 0;  // 1 to 6
  AffectedStatType affectedStatType = AffectedStatType::hp;
  int32_t coefficient = 0;
  int32_t constant = 0;

  // The denomination of the chip key (`major` for a key of two parts).
  EDenomination Denomination() const;
  // A chip can be upgraded as many times as it has stars.
  uint32_t MaxUpgradeCount() const { return stars; }
};

}  // namespace Vestrel
