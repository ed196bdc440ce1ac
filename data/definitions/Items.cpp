// Field declarations and operations of the item class tree.

#include <string_view>

#include "data/definitions/ChipDataModel.h"
#include "data/definitions/ConsumableItem.h"
#include "data/definitions/MaterialItem.h"
#include "data/definitions/PackageIAPItemDataModel.h"
#include "data/definitions/StageItem.h"
#include "data/logics/ChipUtility.h"

namespace Vestrel {

// The fields every item has are declared once here; the derived items below declare just what they
// add.
VESTREL_TYPE(ItemDataModel) {
  type.Field("itemType", &ItemDataModel::itemType);
  type.Field("description", &ItemDataModel::description);
  type.Field("thumbnail", &ItemDataModel::thumbnail);
  type.Field("itemCategory", &ItemDataModel::itemCategory);
}

VESTREL_TYPE(ChipDataModel) {
  type.Field("arcane", &ChipDataModel::arcane);
  type.Field("stars", &ChipDataModel::stars);
  type.Field("affectedStatType", &ChipDataModel::affectedStatType);
  type.Field("coefficient", &ChipDataModel::coefficient);
  type.Field("constant", &ChipDataModel::constant);
}

ChipDataModel::EDenomination ChipDataModel::Denomination() const {
  // Worked out from the item key on each call and not stored, so it follows itemType and ignores
  // the stars and arcane fields.
  return Vestrel::Common::Logics::ChipUtility::GetDenominationFromChipDataKey(itemType);
}

VESTREL_TYPE(NonProperItem) {}

bool NonProperItem::IsBattleReport() const {
  // The class is not consulted, so even a BattleReport object answers false until its category is
  // material. The key may hold the word at any position, but the match is case-sensitive.
  return itemCategory == ItemCategory::material &&
         std::string_view(itemType).find("BATTLEREPORT") != std::string_view::npos;
}

bool NonProperItem::IsSkillManual() const {
  // Tested independently of IsBattleReport, so a material key containing both words would satisfy
  // both.
  return itemCategory == ItemCategory::material &&
         std::string_view(itemType).find("SKILLMANUAL") != std::string_view::npos;
}

VESTREL_TYPE(ConsumableItem) {
  type.Field("increasedCommandPower", &ConsumableItem::increasedCommandPower);
}
VESTREL_TYPE(MoneyItem) { type.Field("quantity", &MoneyItem::quantity); }
// The two currencies add no fields; only their class tells them apart.
VESTREL_TYPE(SilverItem) {}
VESTREL_TYPE(GarnetItem) {}

VESTREL_TYPE(MaterialItem) {}
VESTREL_TYPE(BattleReport) { type.Field("gainedExp", &BattleReport::gainedExp); }
VESTREL_TYPE(MaidCore) { type.Field("unitKey", &MaidCore::unitKey); }
VESTREL_TYPE(SkillManual) {}
VESTREL_TYPE(GachaTicket) {}

VESTREL_TYPE(StageItem) {
  type.Field("item", &StageItem::item);
  type.Field("quantity", &StageItem::quantity);
  // Probability is part of the entry, so the same item can appear in different lists with
  // different chances.
  type.Field("probability", &StageItem::probability);
}

VESTREL_TYPE(PackageIAPItemDataModel) { type.Field("items", &PackageIAPItemDataModel::items); }

}  // namespace Vestrel
