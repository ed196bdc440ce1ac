#pragma once
// Small text helpers shared by the screens: display names and description keys derived from
// enumerations, title casing and list clean-up.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ClientUtility {
public:
  // Lower-cases the text, then capitalises the first letter of every word, as the "en-US" title
  // casing does: "ROVEZOD" -> "Rovezod", "IRON MAIDEN" -> "Iron Maiden". A word begins at a letter
  // that follows a separator (space, control character, punctuation other than the apostrophe,
  // symbol) or the start; digits and apostrophes inside a word keep it going ("2ND" -> "2Nd",
  // "MAID'S" -> "Maid's"). Only ASCII letters change case; other characters are kept and count as
  // letters.
  static std::string ToTitleCase(std::string_view text);

  // Removes every empty or absent text from `list`, keeping the order of the rest.
  static void RemoveNullElements(std::vector<std::optional<std::string>>& list);
};
