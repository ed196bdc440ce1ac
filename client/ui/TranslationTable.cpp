/*
 * Cuts a tab-separated table into records and fields and keeps one text column by key. Parse and
 * Keys both walk the lines through ForEachRecord, which calls back for non-empty lines after the
 * header. Unescape runs only after the splitting, so a line break it produces cannot cut a record
 * in two. Until Unescape copies them, fields are views into the caller's text.
 */
#include "client/ui/TranslationTable.h"

#include <unordered_set>

#include "engine/core/Log.h"

namespace Vestrel {

namespace {

// Calls `record(lineNumber, line)` for every record after the header, without its line end.
template <typename F>
void ForEachRecord(std::string_view text, F&& record) {
  int lineNumber = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Comes before the empty check, so a line holding only a carriage return counts as empty.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Empty lines are counted too, so reported numbers match the lines of the table.
    ++lineNumber;
    if (lineNumber > 1 && !line.empty()) record(lineNumber, line);
    if (end == text.size()) break;
    start = end + 1;
  }
}

std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) {
      // There is one field more than there are tabs, so the result is never empty and Parse can
      // read fields[0] unchecked. A trailing tab gives an empty last field.
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
}

}  // namespace

std::string TranslationTable::Unescape(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (size_t i = 0; i < field.size(); ++i) {
    // Other backslashes are copied as they are, including one at the very end.
    if (field[i] == '\\' && i + 1 < field.size() && field[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += field[i];
    }
  }
  return out;
}

TranslationTable::Parsed TranslationTable::Parse(std::string_view text, int column) {
  Parsed parsed;
  std::unordered_set<std::string> seen;
  ForEachRecord(text, [&](int lineNumber, std::string_view line) {
    std::vector<std::string_view> fields = SplitTabs(line);
    std::string key = Unescape(fields[0]);
    if (key.empty()) {
      parsed.problems.push_back({lineNumber, "the record has no key"});
      return;
    }
    // Column 0 is the key and is refused; a record of four fields serves columns 1 to 3.
    if (column < 1 || static_cast<size_t>(column) >= fields.size()) {
      parsed.problems.push_back(
          {lineNumber, engine::Str("the record of \"", key, "\" has ", fields.size(),
                                   " fields, too few for column ", column)});
      return;
    }
    // Comes after the column check, so a short record does not claim its key and a later full one
    // is still taken. insert copies the key, which is moved away below.
    if (!seen.insert(key).second) {
      parsed.problems.push_back(
          {lineNumber, engine::Str("\"", key, "\" is listed again; the first record is kept")});
      return;
    }
    parsed.entries.emplace_back(std::move(key), Unescape(fields[column]));
  });
  return parsed;
}

std::vector<std::string> TranslationTable::Keys(std::string_view text) {
  std::vector<std::string> keys;
  ForEachRecord(text, [&](int, std::string_view line) {
    // Without a tab, find gives npos and the whole line is the key.
    keys.push_back(Unescape(line.substr(0, line.find('\t'))));
  });
  return keys;
}

}  // namespace Vestrel
