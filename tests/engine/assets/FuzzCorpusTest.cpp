#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "fuzz/FuzzHarness.h"

namespace engine::fuzz {
namespace {

// Every seed of a corpus folder, by file name.
std::map<std::string, std::string> Seeds(const std::string& folder) {
  std::map<std::string, std::string> seeds;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(VESTREL_SOURCE_DIR) +
                                                               "/fuzz/corpus/" + folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    seeds[entry.path().filename().string()] = bytes.str();
  }
  return seeds;
}

size_t Replay(size_t (*exercise)(const uint8_t*, size_t), const std::string& seed) {
  return exercise(reinterpret_cast<const uint8_t*>(seed.data()), seed.size());
}

// The sanitizers of the test build catch what a crash-free replay would hide; the counts show that
// the good seeds still load, so the replay keeps exercising the loaders and not only the errors.
TEST(FuzzCorpus, BundleSeedsReplayAndTheGoodOnesLoad) {
  const auto seeds = Seeds("bundle");
  ASSERT_FALSE(seeds.empty());
  std::map<std::string, size_t> loaded;
  for (const auto& [name, bytes] : seeds) loaded[name] = Replay(&ExerciseBundle, bytes);
  EXPECT_EQ(loaded["every-kind.zip"], 6u);
  EXPECT_EQ(loaded["duplicate-names.zip"], 0u);
  EXPECT_EQ(loaded["bad-entries.zip"], 1u);  // only the asset that refers to itself
  // Truncated and bit-flipped copies of a good seed are refused or partly loaded, never fatal.
  const std::string& good = seeds.at("every-kind.zip");
  for (size_t cut = 0; cut < good.size(); cut += 97) Replay(&ExerciseBundle, good.substr(0, cut));
  for (size_t at = 0; at < good.size(); at += 31) {
    std::string flipped = good;
    flipped[at] = static_cast<char>(flipped[at] ^ 0x5A);
    Replay(&ExerciseBundle, flipped);
  }
}

TEST(FuzzCorpus, JsonAssetSeedsReplayAndTheGoodOnesLoad) {
  const auto seeds = Seeds("json_asset");
  ASSERT_FALSE(seeds.empty());
  std::map<std::string, size_t> loaded;
  for (const auto& [name, bytes] : seeds) loaded[name] = Replay(&ExerciseJsonAsset, bytes);
  // Icon and Prefab always load; Other loads when the seed loads as a data asset (it refers to
  // it). An object without components or fields is both a valid template and a valid data asset.
  EXPECT_EQ(loaded["data-asset.json"], 5u);
  EXPECT_EQ(loaded["template.json"], 5u);
  EXPECT_EQ(loaded["bad-binding.json"], 4u);  // the template's binding names no such method
  EXPECT_EQ(loaded["bad-values.json"], 3u);   // only as a template: its fields are wrong
  EXPECT_EQ(loaded["syntax-error.json"], 2u);
}

}  // namespace
}  // namespace engine::fuzz
