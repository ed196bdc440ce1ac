// Field declarations of the static-data records. The field names are the JSON member names the
// server reads and writes, exactly as spelled here.

#include "data/staticdata/ChapterStaticData.h"
#include "data/staticdata/DailyLoginRewardStaticData.h"
#include "data/staticdata/DispatchStaticData.h"
#include "data/staticdata/FurnitureStaticData.h"
#include "data/staticdata/ItemStaticData.h"
#include "data/staticdata/ObeliskFloorStaticData.h"
#include "data/staticdata/PackageIAPStaticData.h"
#include "data/staticdata/PurchaseStaticData.h"
#include "data/staticdata/QuestStaticData.h"
#include "data/staticdata/StageStaticData.h"
#include "data/staticdata/StatStaticData.h"
#include "data/staticdata/UnitStaticData.h"

namespace Vestrel::Common::StaticData {

VESTREL_TYPE(StatStaticData) {
  type.Field("Hp", &StatStaticData::Hp);
  // The attack range is the one base stat held as a float, and it has no Incremental partner:
  // eight base stats, seven increments.
  type.Field("AttackRange", &StatStaticData::AttackRange);
  type.Field("AttackPower", &StatStaticData::AttackPower);
  type.Field("MagicAttackPower", &StatStaticData::MagicAttackPower);
  type.Field("Defense", &StatStaticData::Defense);
  type.Field("MagicDefense", &StatStaticData::MagicDefense);
  type.Field("Dexterity", &StatStaticData::Dexterity);
  type.Field("Agility", &StatStaticData::Agility);
  // "HP" is upper-case here but "Hp" in the base stat; making them agree would change a JSON
  // member name.
  type.Field("IncrementalHP", &StatStaticData::IncrementalHP);
  type.Field("IncrementalAttackPower", &StatStaticData::IncrementalAttackPower);
  type.Field("IncrementalMagicAttackPower", &StatStaticData::IncrementalMagicAttackPower);
  type.Field("IncrementalDefense", &StatStaticData::IncrementalDefense);
  type.Field("IncrementalMagicDefense", &StatStaticData::IncrementalMagicDefense);
  type.Field("IncrementalDexterity", &StatStaticData::IncrementalDexterity);
  type.Field("IncrementalAgility", &StatStaticData::IncrementalAgility);
}

VESTREL_TYPE(ItemStaticData) {
  type.Field("ItemType", &ItemStaticData::ItemType);
  type.Field("ItemCategory", &ItemStaticData::ItemCategory);
}

// Only the chip's own members are listed. ItemType and ItemCategory come from ItemStaticData,
// which the record names as its base.
VESTREL_TYPE(ChipStaticData) {
  type.Field("arcane", &ChipStaticData::arcane);
  type.Field("Stars", &ChipStaticData::Stars);
  type.Field("AffectedStatType", &ChipStaticData::AffectedStatType);
  type.Field("Coefficient", &ChipStaticData::Coefficient);
  type.Field("Constant", &ChipStaticData::Constant);
}

VESTREL_TYPE(UnitStaticData) {
  type.Field("UnitType", &UnitStaticData::UnitType);
  type.Field("BirthGrade", &UnitStaticData::BirthGrade);
  type.Field("Species", &UnitStaticData::Species);
  type.Field("InitialStat", &UnitStaticData::InitialStat);
  type.Field("Speed", &UnitStaticData::Speed);
  // The checker divides this by FieldStat.Agility / 1000 + 1 in floats: 1.5 with agility 500 gives
  // 1.5 / 1.5 = 1, where an integer division would drop the 0.5 and leave 1.5.
  type.Field("BaseNormalAttackCooldown", &UnitStaticData::BaseNormalAttackCooldown);
  type.Field("AttackType", &UnitStaticData::AttackType);
  type.Field("SplashRadius", &UnitStaticData::SplashRadius);
  type.Field("UseUltimate", &UnitStaticData::UseUltimate);
  type.Field("ActiveSkillType", &UnitStaticData::ActiveSkillType);
  type.Field("ActiveSkillStartCooldownTime", &UnitStaticData::ActiveSkillStartCooldownTime);
  type.Field("ActiveSkillCooldownTime", &UnitStaticData::ActiveSkillCooldownTime);
  type.Field("MpGainOnAttack", &UnitStaticData::MpGainOnAttack);
  type.Field("MpGainOnDamaged", &UnitStaticData::MpGainOnDamaged);
  type.Field("MpGainOnSkill", &UnitStaticData::MpGainOnSkill);
  type.Field("Job", &UnitStaticData::Job);
  type.Field("RuntimeStat", &UnitStaticData::RuntimeStat);
  // A unit gets this stat from its "SetLevel" line in a battle log, and the checker's cooldown
  // formula needs it, so it must be present before that formula runs.
  type.Field("FieldStat", &UnitStaticData::FieldStat);
}

// Stages, obelisk floors, packages, dispatch missions and furniture all nest this record, so a
// changed member name here changes the JSON of all five.
VESTREL_TYPE(StageItemData) {
  type.Field("itemType", &StageItemData::itemType);
  type.Field("quantity", &StageItemData::quantity);
  // A fraction, not a percentage: 0.25 is a chance of one in four.
  type.Field("probability", &StageItemData::probability);
}

VESTREL_TYPE(PhaseStaticData) {
  type.Field("StartTime", &PhaseStaticData::StartTime);
  // One level covers the whole wave; an obelisk floor instead gives each enemy its own.
  type.Field("UnitLevel", &PhaseStaticData::UnitLevel);
  // A spawn entry with quantity 3 still adds one key, so the length of this list counts entries,
  // not enemies.
  type.Field("UnitTypes", &PhaseStaticData::UnitTypes);
}

VESTREL_TYPE(StageStaticData) {
  type.Field("IsBossStage", &StageStaticData::IsBossStage);
  type.Field("RequiredCommandPower", &StageStaticData::RequiredCommandPower);
  type.Field("PlayerExpEarned", &StageStaticData::PlayerExpEarned);
  type.Field("SilverEarned", &StageStaticData::SilverEarned);
  type.Field("Phases", &StageStaticData::Phases);
  type.Field("StageItems", &StageStaticData::StageItems);
}

VESTREL_TYPE(ChapterStaticData) {
  type.Field("PrecedingChapter", &ChapterStaticData::PrecedingChapter);
  type.Field("ChapterName", &ChapterStaticData::ChapterName);
  // The order carries meaning, so the list must not be sorted: as text, "1-10" would come before
  // "1-2".
  type.Field("Stages", &ChapterStaticData::Stages);
}

VESTREL_TYPE(ObeliskFloorStaticData) {
  // A list of pairs rather than a map, which keeps the spawn order and lets the same unit key
  // appear twice, even at different levels.
  type.Field("EnemyUnits", &ObeliskFloorStaticData::EnemyUnits);
  type.Field("StageItems", &ObeliskFloorStaticData::StageItems);
}

VESTREL_TYPE(PackageIAPStaticData) {
  // The key of the package itself; the keys of what it contains are in the entries of
  // IncreasingItems.
  type.Field("ItemType", &PackageIAPStaticData::ItemType);
  type.Field("IncreasingItems", &PackageIAPStaticData::IncreasingItems);
}

VESTREL_TYPE(DispatchStaticData) {
  type.Field("TitleName", &DispatchStaticData::TitleName);
  type.Field("RequiredLevel", &DispatchStaticData::RequiredLevel);
  type.Field("RequiredBirthGrade", &DispatchStaticData::RequiredBirthGrade);
  // A plain enum, not an optional, so a record always carries some job; one built with defaults
  // has defender.
  type.Field("RequiredJob", &DispatchStaticData::RequiredJob);
  type.Field("RequiredMaidCount", &DispatchStaticData::RequiredMaidCount);
  // Seconds as a float, so one hour is 3600.
  type.Field("TimeLength", &DispatchStaticData::TimeLength);
  type.Field("Rewards", &DispatchStaticData::Rewards);
}

VESTREL_TYPE(QuestStaticData) {
  type.Field("QuestId", &QuestStaticData::QuestId);
  type.Field("Category", &QuestStaticData::Category);
  type.Field("MaxProgress", &QuestStaticData::MaxProgress);
  // An optional, so test it before use: a quest without a reward is a different state from one
  // whose reward is empty.
  type.Field("Reward", &QuestStaticData::Reward);
}

VESTREL_TYPE(DailyLoginRewardStaticData) {
  type.Field("Day", &DailyLoginRewardStaticData::Day);
  // Optional as in the quest record, so a calendar day can exist without a reward and Day alone
  // does not promise one.
  type.Field("Reward", &DailyLoginRewardStaticData::Reward);
}

// Has the same four members as the paid-garnet offer but is a type of its own, so the compiler
// refuses one where the other is expected. A member added to one must be added to the other
// separately.
VESTREL_TYPE(PurchaseSilverItemStaticData) {
  type.Field("ItemType", &PurchaseSilverItemStaticData::ItemType);
  type.Field("ItemCount", &PurchaseSilverItemStaticData::ItemCount);
  type.Field("Price", &PurchaseSilverItemStaticData::Price);
  type.Field("MaxPurchaseCount", &PurchaseSilverItemStaticData::MaxPurchaseCount);
}

VESTREL_TYPE(PurchasePaidGarentItemStaticData) {
  type.Field("ItemType", &PurchasePaidGarentItemStaticData::ItemType);
  type.Field("ItemCount", &PurchasePaidGarentItemStaticData::ItemCount);
  type.Field("Price", &PurchasePaidGarentItemStaticData::Price);
  type.Field("MaxPurchaseCount", &PurchasePaidGarentItemStaticData::MaxPurchaseCount);
}

VESTREL_TYPE(FurnitureStaticData) {
  type.Field("Type", &FurnitureStaticData::Type);
  type.Field("Category", &FurnitureStaticData::Category);
  type.Field("Currency", &FurnitureStaticData::Currency);
  type.Field("Price", &FurnitureStaticData::Price);
  // Check this before RewardTimeLength: with no reward the interval has nothing to time, and its
  // default of 0 must not be used as a divisor.
  type.Field("Reward", &FurnitureStaticData::Reward);
  type.Field("RewardTimeLength", &FurnitureStaticData::RewardTimeLength);
}

}  // namespace Vestrel::Common::StaticData

// Stands after the closing brace because the record itself is declared outside the namespace.
VESTREL_TYPE(PurchaseSkinStaticData) {
  type.Field("SkinType", &PurchaseSkinStaticData::SkinType);
  // Signed 64-bit, unlike the unsigned 32-bit prices of the other offers, so it can exceed
  // 4294967295 and can also be negative; copying it into one of those fields could lose its value.
  type.Field("Price", &PurchaseSkinStaticData::Price);
}
