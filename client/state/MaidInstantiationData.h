#pragma once
// MaidInstantiationData: one owned maid in the battle-ready form every maid screen reads and the
// battle builds units from (definition, EXP, skin, skill levels, chips, overclocks, intimacy).
// Kept by MyMaids; built from the server's maid record.

#include <array>
#include <cstdint>
#include <string>

#include "data/definitions/Unit.h"
#include "engine/assets/DateTime.h"
#include "engine/core/Ref.h"

namespace Vestrel::Client {

class MaidInstantiationData {
 public:
  static constexpr uint32_t MIN_SKILL_LEVEL = 1;
  static constexpr uint32_t MAX_SKILL_LEVEL = 10;
  static constexpr int32_t CHIP_SLOT_COUNT = 10;

  // The maid's definition (an asset of the unit bundle). MyMaids keeps no record without one.
  engine::Ref<Unit> unit;
  int64_t exp = 0;
  std::string skinName;  // the skin she wears; empty for her default look
  // Index = slot number; 0 = an empty slot.
  std::array<int64_t, CHIP_SLOT_COUNT> chipSlots{};
  uint32_t upgradeCount = 0;  // overclocks done
  uint32_t intimacy = 0;
  engine::DateTime acquisitionTime;
  int64_t id = 0;  // the server's id

  uint32_t passiveLevel() const { return passiveLevel_; }
  uint32_t activeLevel() const { return activeLevel_; }
  uint32_t ultimateLevel() const { return ultimateLevel_; }
  // A level from 1 to 10 is stored; any other is refused with an error line, the old one stays.
  void SetPassiveLevel(int64_t level);
  void SetActiveLevel(int64_t level);
  void SetUltimateLevel(int64_t level);

  uint32_t Level() const;
  // The number of overclocks she can take: her birth grade.
  uint32_t MaxUpgradeCount() const;
  // The number of chip slots she has: birth grade + 5, at most ten.
  int32_t ChipSlotCount() const;

 private:
  uint32_t passiveLevel_ = 1;
  uint32_t activeLevel_ = 1;
  uint32_t ultimateLevel_ = 1;
};

}  // namespace Vestrel::Client
