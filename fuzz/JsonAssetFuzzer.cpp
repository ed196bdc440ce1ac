// libFuzzer target: JSON assets (data assets, templates and records read by reflection).
#include "fuzz/FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::fuzz::ExerciseJsonAsset(data, size);
  return 0;
}
