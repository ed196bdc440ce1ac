// The seed corpus of the battle-log fuzz target, replayed on every build: no seed may crash or
// trip the sanitizers, the index and the plain scan agree on each (the harness traps otherwise),
// and the good seeds still score what they score as fixtures, so the replay keeps reaching the
// rules and not only the JSON errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "fuzz/BattleLogHarness.h"

namespace Vestrel::Common::Logics::Battle::fuzz {
namespace {

TEST(BattleLogCorpus, SeedsReplayAndTheGoodOnesScoreAsFixtures) {
  std::map<std::string, int> scores;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(VESTREL_SOURCE_DIR) +
                                                               "/fuzz/corpus/battle_log")) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string seed = bytes.str();
    scores[entry.path().filename().string()] =
        ExerciseBattleLog(reinterpret_cast<const uint8_t*>(seed.data()), seed.size());
  }
  const std::map<std::string, int> expected = {
      {"clean.json", 0},
      {"ten-skills-too-soon.json", 50},
      {"first-attack-partner.json", 5},
      {"below-zero-then-heal.json", 5},
      {"heal-cap-with-chips.json", 5},
      {"obelisk.json", 100},  // the story checker knows no floor
      {"elapsed-0.99.json", 100},
      {"syntax-error.json", -1},
      {"wrong-types.json", -1},
      {"not-a-log.json", -1},
      {"id-out-of-range.json", -1},
  };
  for (const auto& [name, score] : expected) EXPECT_EQ(scores[name], score) << name;
  EXPECT_GE(scores["every-word.json"], 100);
}

}  // namespace
}  // namespace Vestrel::Common::Logics::Battle::fuzz
