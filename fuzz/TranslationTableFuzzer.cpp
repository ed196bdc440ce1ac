// libFuzzer target: translation tables (tab-separated key and texts per language).
#include <cstdlib>

#include "fuzz/GameFuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bool broken = false;
  gamefuzz::ExerciseTranslationTable(data, size, broken);
  if (broken) std::abort();  // the table read broke one of its promises
  return 0;
}
