// libFuzzer target: bundle files (engine/assets/AssetArchive.h, AssetBundle.h).
#include "fuzz/FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::fuzz::ExerciseBundle(data, size);
  return 0;
}
