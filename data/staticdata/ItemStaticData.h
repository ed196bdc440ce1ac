#pragma once
// The item and chip records. Member names are the server's: `arcane` is lower-case, the others
// begin with a capital.

#include <cstdint>
#include <string>

#include "engine/core/Reflection.h"

namespace Vestrel::Common::StaticData {

enum class ItemCategoryEnum : int32_t { proper = 0, consumables = 1, material = 2 };

enum class Arcane : int32_t { major = 0, minor = 1 };

// The stat a chip raises (the chip definitions use the same numbers).
enum class AffectedStatTypeEnum : int32_t {
  hp = 0,
  attackRange = 1,
  attackPower = 2,
  magicAttackPower = 3,
  defense = 4,
  magicDefense = 5,
  dexterity = 6,
  agility = 7,
  all = 8,
  devil = 9,
  tower = 10,
  splashRadius = 11,
  hermit = 12,
  magician = 13,
  strength = 14,
  highpriestess = 15,
  fool = 16,
  lovers = 17,
};

struct ItemStaticData {
  VESTREL_RECORD(ItemStaticData)

  std::string ItemType;
  ItemCategoryEnum ItemCategory = ItemCategoryEnum::proper;

  bool operator==(const ItemStaticData&) const = default;
};

struct ChipStaticData : ItemStaticData {
  VESTREL_RECORD_BASE(ChipStaticData, ItemStaticData)

  // The card denomination of a minor-arcana chip key; `major` marks the chips without one. K comes
  // before Q, as the data has always numbered them.
  enum class EDenomination : int32_t {
    two = 0,
    three = 1,
    four = 2,
    five = 3,
    six = 4,
    seven = 5,
    eight = 6,
    nine = 7,
    ten = 8,
    J = 9,
    K = 10,
    Q = 11,
    A = 12,
    major = 13,
  };

  Arcane arcane = Arcane::major;
  uint32_t Stars = 0;
  AffectedStatTypeEnum AffectedStatType = AffectedStatTypeEnum::hp;
  int32_t Coefficient = 0;
  int32_t Constant = 0;

  bool operator==(const ChipStaticData&) const = default;
};

}  // namespace Vestrel::Common::StaticData
