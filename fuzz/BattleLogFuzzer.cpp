// libFuzzer target: battle logs as clients send them, scored by the checker.
#include "fuzz/BattleLogHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)Vestrel::Common::Logics::Battle::fuzz::ExerciseBattleLog(data, size);
  return 0;
}
