#pragma once
// Utility: the level table and the level of an EXP total, names taken from unit keys, and the
// share of a stage's command power that a lost battle still costs. Pure functions shared with
// the server; the server computes the same numbers.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Vestrel::Common::Logics {

class Utility {
 public:
  // Entry k is the cumulative EXP at which level k + 1 begins. The jump from entry 80 to 81 and
  // the uneven growth after it are part of the table.
  static const std::array<uint32_t, 100> levelTable;

  // The level from 1 to 100 with levelTable[L - 1] <= exp < levelTable[L]; 100 from the last
  // entry on. A negative EXP is level 1.
  static uint32_t GetLevel(int64_t exp);
  // levelTable[level - 1], the EXP total at which `level` begins. Levels outside 1..100 are a
  // caller's mistake: it is logged and the nearest level's entry is returned.
  static uint32_t GetRequiredExp(uint32_t level);

  // The second "_" part of a unit key: "MAID_ROVEZOD_NAME" -> "ROVEZOD"; empty when there is none.
  static std::string ExtractUnitName(std::string_view type);
  // The text lower-cased, then the first letter of every word upper-cased, as the "en-US" title
  // casing does: "IRON MAIDEN" -> "Iron Maiden", "MAID'S DAY" -> "Maid's Day", "2ND" -> "2Nd". A
  // word begins at a letter and runs until a separator: white space, a control character, ASCII
  // punctuation other than the apostrophe, or a math symbol (currency and modifier signs such as
  // '$', '^' and '`' stay inside words). Non-ASCII characters are letters; ASCII and the Latin-1
  // letters change case ("ÉMILE ZOË" -> "Émile Zoë"), other characters keep theirs.
  static std::string ToTitleCase(std::string_view text);
  // That part title-cased: "MAID_ROVEZOD_NAME" -> "Rovezod". The name of a maid's figure template,
  // portrait and dialogue sprites.
  static std::string ExtractMaidEnglishName(std::string_view type);

  // The part of a stage's command power spent even when the stage is lost: commandPower / 10 in
  // 32-bit float arithmetic, rounded half to even (5 -> 0, 15 -> 2, 25 -> 2, 35 -> 4).
  static uint32_t GetCommandPowerOnLost(uint32_t commandPower);

  // Splits a key at every "_", keeping empty parts ("CONSUMABLE_CP_" has three parts).
  static std::vector<std::string_view> SplitKey(std::string_view key);
};

}  // namespace Vestrel::Common::Logics
