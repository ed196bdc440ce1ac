#pragma once
// UnitStaticData: a unit definition as the server and the battle-log checker read it.

#include <cstdint>
#include <optional>
#include <string>

#include "data/CommonTypes.h"
#include "data/staticdata/StatStaticData.h"
#include "engine/core/Reflection.h"

namespace Vestrel::Common::StaticData {

struct UnitStaticData {
  VESTREL_RECORD(UnitStaticData)

  std::string UnitType;
  int32_t BirthGrade = 0;
  // The member and its enumeration share a name: the type is spelled qualified.
  Common::Species Species = Common::Species::maid;
  std::optional<StatStaticData> InitialStat;
  float Speed = 0;
  float BaseNormalAttackCooldown = 0;
  Common::Attacktype AttackType = Common::Attacktype::Melee;
  float SplashRadius = 0;
  bool UseUltimate = false;
  Common::ActiveSkillType ActiveSkillType = Common::ActiveSkillType::none;
  float ActiveSkillStartCooldownTime = 0;
  float ActiveSkillCooldownTime = 0;
  int32_t MpGainOnAttack = 0;
  int32_t MpGainOnDamaged = 0;
  int32_t MpGainOnSkill = 0;
  Common::JobEnum Job = Common::JobEnum::defender;
  // Not written by the export (null): the checker sets the unit's stats at its battle level here,
  // and a copy of them, which chips and battle events change, in FieldStat.
  std::optional<StatStaticData> RuntimeStat;
  std::optional<StatStaticData> FieldStat;

  bool operator==(const UnitStaticData&) const = default;
};

}  // namespace Vestrel::Common::StaticData
