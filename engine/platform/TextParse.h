#pragma once
// Small locale-independent text helpers shared by the platform services.

#include <optional>
#include <string>
#include <string_view>

namespace engine::text {

// `text` without leading and trailing ASCII white space.
std::string_view Trim(std::string_view text);
std::string ToLowerAscii(std::string_view text);
bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b);

// Whole-text parses in plain decimal; leading/trailing white space is allowed, anything else that
// is not part of the number makes the parse fail.
std::optional<long long> ParseInteger(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
std::optional<bool> ParseBool(std::string_view text);

}  // namespace engine::text
