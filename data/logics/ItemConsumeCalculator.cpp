/*
 * Works out what using an item gives by splitting its key and comparing the parts. Command power
 * and arena tickets take their amount per piece from small tables, while silver and garnet read it
 * from the key's third part. GetCosumingType is the one method that looks at the first part; the
 * amount methods go by the second and third.
 */
#include "data/logics/ItemConsumeCalculator.h"

#include <charconv>
#include <optional>

#include "data/logics/Utility.h"
#include "engine/core/Log.h"

namespace Vestrel::Common::Logics {

namespace {

// The amount of a consumable "<first>_<kind>_<detail>" key whose kind is `kind`, looked up in
// `details` (detail -> amount per piece); 0 when the key is of another kind or detail.
struct DetailAmount {
  // A view, not a copy: the tables below fill it from string literals, which live as long as the
  // program.
  std::string_view detail;
  uint32_t amount;
};

// N is deduced from the table passed in, so a new row needs no change here.
template <size_t N>
uint32_t AmountOfKind(std::string_view itemType, std::string_view kind,
                      const DetailAmount (&details)[N], uint32_t count) {
  std::vector<std::string_view> parts = Utility::SplitKey(itemType);
  if (parts.size() < 3 || parts[1] != kind) return 0;
  for (const DetailAmount& d : details)
    if (parts[2] == d.detail) return count * d.amount;
  return 0;
}

// Reads a plain unsigned decimal number (digits only, fitting 32 bits).
std::optional<uint32_t> ParseAmount(std::string_view text) {
  uint32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops at the first non-digit without an error, so the end check is what rejects "10x".
  // A number too large for 32 bits is caught by the error code.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
  return value;
}

uint32_t AmountInKey(std::string_view itemType, std::string_view kind, uint32_t count) {
  std::vector<std::string_view> parts = Utility::SplitKey(itemType);
  // A key of another kind gives 0 without a log entry; only a bad amount in a matching key is
  // logged.
  if (parts.size() < 3 || parts[1] != kind) return 0;
  std::optional<uint32_t> amount = ParseAmount(parts[2]);
  if (!amount) {
    engine::Log::Error(engine::Str("item key \"", itemType, "\": the amount \"", parts[2],
                                   "\" is not a decimal number"));
    return 0;
  }
  // The product wraps: 5,000,000 pieces of 1000 give 705,032,704.
  return count * *amount;
}

constexpr DetailAmount COMMAND_POWER_ITEMS[] = {{"BOXOFDONUTS", 50}, {"CHOCOLATEBAR", 30}};
constexpr DetailAmount ARENA_TICKET_ITEMS[] = {{"BUNDLE", 5}, {"PACKAGE", 10}};

}  // namespace

std::string_view ItemConsumeCalculator::GetCosumingType(std::string_view itemType) {
  std::vector<std::string_view> parts = Utility::SplitKey(itemType);
  // Guards the reads of parts[1] below, and also leaves a lone "PACKAGEIAP" without a type.
  if (parts.size() < 2) return {};
  if (parts[0] == "PACKAGEIAP") return PACKAGE_IAP;
  if (parts[0] != "CONSUMABLE") return {};
  if (parts[1] == "CP") return COMMAND_POWER;
  if (parts[1] == "AT") return ARENA_TICKET;
  if (parts[1] == "SILVER") return SILVER;
  if (parts[1] == "GARNET") return FREE_GARNET;
  return {};
}

uint32_t ItemConsumeCalculator::GetIncreasingCommandPower(std::string_view itemType,
                                                          uint32_t count) {
  return AmountOfKind(itemType, "CP", COMMAND_POWER_ITEMS, count);
}

uint32_t ItemConsumeCalculator::GetIncreasingArenaTicket(std::string_view itemType,
                                                         uint32_t count) {
  return AmountOfKind(itemType, "AT", ARENA_TICKET_ITEMS, count);
}

uint32_t ItemConsumeCalculator::GetIncreasingSilver(std::string_view itemType, uint32_t count) {
  return AmountInKey(itemType, "SILVER", count);
}

uint32_t ItemConsumeCalculator::GetIncreasingFreeGarnet(std::string_view itemType, uint32_t count) {
  return AmountInKey(itemType, "GARNET", count);
}

}  // namespace Vestrel::Common::Logics
