#pragma once
// TranslationTable: one tab-separated translation table read into key -> text for one column.
//
// Format (every table of the game: the main, dialogue and quest tables and the server
// error-message table): UTF-8 text, records separated by a line feed, the first record a header
// that is skipped, fields separated by a tab. Field 0 is the key, fields 1, 2 and 3 the Korean,
// English and Japanese texts. In every field the two characters backslash and 'n' stand for a line
// break. A carriage return before the line feed (a table saved with Windows line ends) is dropped.
//
// Bad records never stop the read: an empty record (a final line feed) is passed over silently; a
// record with an empty key or without the wanted column, and a second record of a key already
// read, are skipped and reported as a Problem with their 1-based line number. An empty cell is a
// text: the key is present and its text is empty.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Vestrel {

class TranslationTable {
 public:
  struct Problem {
    int line = 0;  // 1-based line of the table text; the header is line 1
    std::string message;
  };

  struct Parsed {
    std::vector<std::pair<std::string, std::string>> entries;  // in table order, keys unique
    std::vector<Problem> problems;
  };

  // Reads the texts of `column` (1 = Korean, 2 = English, 3 = Japanese) from `text`.
  static Parsed Parse(std::string_view text, int column);

  // Replaces every backslash-n pair of `field` by a line feed.
  static std::string Unescape(std::string_view field);

  // The keys of every record after the header, in order (empty records left out; no checks).
  static std::vector<std::string> Keys(std::string_view text);
};

}  // namespace Vestrel
