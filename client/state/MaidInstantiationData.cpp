/*
 * Guards the skill levels of a maid record and works out other figures from its EXP and definition
 * on each call instead of storing them.
 */
#include "client/state/MaidInstantiationData.h"

#include <algorithm>

#include "data/logics/Utility.h"
#include "engine/core/Log.h"

namespace Vestrel::Client {

namespace {

bool InSkillRange(int64_t level) {
  return level >= MaidInstantiationData::MIN_SKILL_LEVEL &&
         level <= MaidInstantiationData::MAX_SKILL_LEVEL;
}

void SetLevel(uint32_t& field, int64_t level, const char* refusal) {
  // The 64-bit value is tested before it is narrowed; 4294967297 would otherwise become 1 and
  // pass.
  if (!InSkillRange(level)) {
    engine::Log::Error(engine::Str(level, refusal));
    return;
  }
  field = static_cast<uint32_t>(level);
}

}  // namespace

void MaidInstantiationData::SetPassiveLevel(int64_t level) {
  SetLevel(passiveLevel_, level, "은 스킬레벨 범위 내에 있지 않음");
}

void MaidInstantiationData::SetActiveLevel(int64_t level) {
  SetLevel(activeLevel_, level, "는 스킬레벨 범위 내에 있지 않음");
}

void MaidInstantiationData::SetUltimateLevel(int64_t level) {
  SetLevel(ultimateLevel_, level, "는 스킬레벨 범위 내에 있지 않음");
}

uint32_t MaidInstantiationData::Level() const { return Common::Logics::Utility::GetLevel(exp); }

uint32_t MaidInstantiationData::MaxUpgradeCount() const {
  const Unit* definition = unit.Get();
  // The test for a positive grade keeps a negative one from turning into a huge unsigned count.
  return definition && definition->birthGrade > 0 ? static_cast<uint32_t>(definition->birthGrade)
                                                  : 0u;
}

int32_t MaidInstantiationData::ChipSlotCount() const {
  const Unit* definition = unit.Get();
  const int64_t grade = definition ? definition->birthGrade : 0;
  // Grade 3 gives 8 slots; grade 6 would give 11 and is cut to 10, the size of chipSlots. A
  // missing definition counts as grade 0 and gives 5.
  return static_cast<int32_t>(std::clamp<int64_t>(grade + 5, 0, CHIP_SLOT_COUNT));
}

}  // namespace Vestrel::Client
