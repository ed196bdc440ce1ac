// Replays the seed corpora of the game's fuzz targets (fuzz/): wire records and translation
// tables. Under the test build's sanitizers a seed that crashes, leaks or breaks a promise of its
// reader fails here; the counts show that the good seeds still read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "fuzz/GameFuzzHarness.h"

namespace gamefuzz {
namespace {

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

using Exercise = size_t (*)(const uint8_t*, size_t, bool&);

// Runs one input; a broken promise fails the test, naming the input.
size_t Replay(Exercise exercise, const std::string& name, const std::string& bytes) {
  bool broken = false;
  const size_t count =
      exercise(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), broken);
  EXPECT_FALSE(broken) << name;
  return count;
}

// Truncated and bit-flipped copies of a seed: refused or read, never fatal or broken.
void ReplayMutations(Exercise exercise, const std::string& name, const std::string& seed) {
  for (size_t cut = 0; cut < seed.size(); cut += 7)
    Replay(exercise, name + " cut", seed.substr(0, cut));
  for (size_t at = 0; at < seed.size(); at += 5) {
    std::string flipped = seed;
    flipped[at] = static_cast<char>(flipped[at] ^ 0x21);
    Replay(exercise, name + " flipped", flipped);
  }
}

TEST(GameFuzzCorpus, WireRecordSeedsReplayAndTheGoodOnesRead) {
  const auto seeds = Seeds("wire_records");
  ASSERT_FALSE(seeds.empty());
  std::map<std::string, size_t> read;
  for (const auto& [name, bytes] : seeds) read[name] = Replay(&ExerciseWireRecords, name, bytes);
  EXPECT_GE(read["token.json"], 1u);
  EXPECT_GE(read["users.json"], 1u);
  EXPECT_GE(read["battle-result.json"], 1u);
  EXPECT_EQ(read["id.json"], 1u);      // a bare id, as DoneStoreTutorial answers
  EXPECT_EQ(read["nested.json"], 0u);  // fits no record
  for (const char* name : {"token.json", "users.json", "battle-result.json"})
    ReplayMutations(&ExerciseWireRecords, name, seeds.at(name));
}

TEST(GameFuzzCorpus, TranslationTableSeedsReplayAndTheGoodOnesRead) {
  const auto seeds = Seeds("translation_table");
  ASSERT_FALSE(seeds.empty());
  std::map<std::string, size_t> read;
  for (const auto& [name, bytes] : seeds)
    read[name] = Replay(&ExerciseTranslationTable, name, bytes);
  EXPECT_EQ(read["good.tsv"], 9u);  // three records in each of the three languages
  EXPECT_EQ(read["crlf.tsv"], 3u);
  EXPECT_EQ(read["empty.tsv"], 0u);
  for (const char* name : {"good.tsv", "problems.tsv", "crlf.tsv"})
    ReplayMutations(&ExerciseTranslationTable, name, seeds.at(name));
}

}  // namespace
}  // namespace gamefuzz
