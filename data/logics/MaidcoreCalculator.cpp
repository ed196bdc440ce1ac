/*
 * Finds the cores for one overclock level in a table chosen by birth grade, whose length is also
 * the grade's highest level.
 */
#include "data/logics/MaidcoreCalculator.h"

#include <span>

namespace Vestrel::Common::Logics {

namespace {

constexpr uint32_t GRADE_4[] = {10, 20, 60, 120};
constexpr uint32_t GRADE_5[] = {15, 30, 75, 140, 190};
constexpr uint32_t GRADE_6[] = {25, 45, 95, 160, 235, 320};

std::span<const uint32_t> CoresOfGrade(int32_t birthGrade) {
  switch (birthGrade) {
    case 4: return GRADE_4;
    case 5: return GRADE_5;
    case 6: return GRADE_6;
    // The empty span has size 0, so every level fails the caller's range check.
    default: return {};
  }
}

}  // namespace

uint32_t MaidcoreCalculator::GetRequiredMaidCores(int32_t birthGrade, uint32_t newLevel) {
  std::span<const uint32_t> cores = CoresOfGrade(birthGrade);
  if (newLevel < 1 || newLevel > cores.size()) return 0;
  // Grade 5, level 3 reads index 2: 75.
  return cores[newLevel - 1];
}

}  // namespace Vestrel::Common::Logics
