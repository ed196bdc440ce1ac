// libFuzzer target: server replies read as the client's wire records.
#include <cstdlib>

#include "fuzz/GameFuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bool broken = false;
  gamefuzz::ExerciseWireRecords(data, size, broken);
  if (broken) std::abort();  // a record that read did not write back to itself
  return 0;
}
