#pragma once
// StatStaticData: the JSON twin of Stat, under the member names the server reads. StatMethods
// converts between the two.

#include <cstdint>

#include "engine/core/Reflection.h"

namespace Vestrel::Common::StaticData {

struct StatStaticData {
  VESTREL_RECORD(StatStaticData)

  int64_t Hp = 0;
  float AttackRange = 0;
  int64_t AttackPower = 0;
  int64_t MagicAttackPower = 0;
  int64_t Defense = 0;
  int64_t MagicDefense = 0;
  int64_t Dexterity = 0;
  int64_t Agility = 0;
  float IncrementalHP = 0;
  float IncrementalAttackPower = 0;
  float IncrementalMagicAttackPower = 0;
  float IncrementalDefense = 0;
  float IncrementalMagicDefense = 0;
  float IncrementalDexterity = 0;
  float IncrementalAgility = 0;

  bool operator==(const StatStaticData&) const = default;
};

}  // namespace Vestrel::Common::StaticData
