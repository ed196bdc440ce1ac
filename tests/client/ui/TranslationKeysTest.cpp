// The content check of the translation tables: every translation key the game's code and the
// compiled-in templates use has a text in Korean, English and Japanese.
//
// What counts as a use (see Localizer.h):
//   main tables  - a string literal as the first argument of KeyToTerm, SetKey, CreateAlertBox,
//                  CreateDialogBox or TranslationKey; the "key" field of every LocalizeBehaviour
//                  in the JSON templates under content/;
//   error table  - a string literal as the first argument of ErrorKeyToTerm or ErrorMessageKey,
//                  or as the second argument of CreateErrorAlertBox.
// Keys built at run time (such as "MAID_" + name + "_NAME") are not checked here.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "client/ui/Localizer.h"
#include "client/ui/TranslationTable.h"

using namespace Vestrel;

namespace {

namespace fs = std::filesystem;

// The scan reads the source tree when the test runs, so the tree must still be at the path given
// by the build.
const fs::path SOURCE_DIR = VESTREL_SOURCE_DIR;
// Folders relative to SOURCE_DIR. Code outside them is not scanned, which also keeps the sample
// keys in this test file out of the check.
const char* const GAME_FOLDERS[] = {"data",       "client", "battle", "roster",
                                    "collection", "lobby",  "mansion"};

// A file that cannot be opened gives an empty string rather than an error; ReadTables turns that
// into a test failure.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The source without its line comments (a "//" outside a string literal to the line end), so
// examples in comments are not taken for uses.
std::string WithoutLineComments(const std::string& source) {
  std::string out;
  // While this is set, "//" is ordinary text, so a literal such as "a//b" is kept whole.
  bool inString = false;
  for (size_t i = 0; i < source.size(); ++i) {
    char c = source[i];
    if (inString) {
      out += c;
      // The character after a backslash is copied unseen, so an escaped quote does not end the
      // literal. A line break does end it, which limits a stray quote, as in the character literal
      // '"', to its own line.
      if (c == '\\' && i + 1 < source.size())
        out += source[++i];
      else if (c == '"' || c == '\n')
        inString = false;
    } else if (c == '"') {
      inString = true;
      out += c;
    } else if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
      while (i < source.size() && source[i] != '\n') ++i;
      out += '\n';
    } else {
      out += c;
    }
  }
  return out;
}

// One place that uses a key; `where` is the path relative to SOURCE_DIR and serves only the
// failure messages.
struct KeyUse {
  std::string key;
  std::string where;
};

// Kept apart because the two lists are checked against different tables. Repeated keys stay in, so
// each place that uses a missing key is reported.
struct KeyUses {
  std::vector<KeyUse> main;
  std::vector<KeyUse> error;
};

// Tells a whole name from the tail of a longer one: the "KeyToTerm" inside "ErrorKeyToTerm"
// follows an 'r' and is no match.
bool IsIdentifierChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Returns text.size() when nothing but blanks remain; the callers check for that before they
// index.
size_t SkipSpaces(const std::string& text, size_t i) {
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  return i;
}

// The string literal (without escapes) starting at `i`, if there is one.
std::optional<std::string> LiteralAt(const std::string& text, size_t i) {
  if (i >= text.size() || text[i] != '"') return std::nullopt;
  // The search stops at the first quote, backslash or line break, and only a quote is accepted. A
  // literal with an escape is thus passed over, and so is the empty literal "", where `end` is i +
  // 1.
  size_t end = text.find_first_of("\"\\\n", i + 1);
  if (end == std::string::npos || text[end] != '"' || end == i + 1) return std::nullopt;
  return text.substr(i + 1, end - i - 1);
}

// The position just after the first top-level ',' of the call whose '(' is at `open`.
std::optional<size_t> AfterFirstArgument(const std::string& text, size_t open) {
  // Counts open brackets, so in `(f(a, b), "X")` the comma at depth 1 is skipped and the one after
  // f's closing bracket is found.
  int depth = 0;
  for (size_t i = open + 1; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      // Steps over a literal so that commas and brackets inside it do not count; a backslash skips
      // the character after it.
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    } else if (c == '(' || c == '[' || c == '{') {
      ++depth;
    } else if (c == ')' || c == ']' || c == '}') {
      // A closing bracket at depth 0 belongs to the call itself, which then has no second
      // argument.
      if (depth-- == 0) return std::nullopt;
    } else if (c == ',' && depth == 0) {
      return i + 1;
    } else if (c == ';') {
      // A semicolon ends the search at whatever depth it stands, so the scan cannot run on into
      // later statements.
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// Calls `found(literal)` for the literal argument `argument` (0 or 1) of every call of `name`.
template <typename F>
void ForEachLiteralArgument(const std::string& source, std::string_view name, int argument,
                            F&& found) {
  // A plain text search; the tests below decide whether a hit is a call.
  for (size_t at = source.find(name); at != std::string::npos; at = source.find(name, at + 1)) {
    if (at > 0 && IsIdentifierChar(source[at - 1])) continue;
    // The name must be followed by '(' with nothing but blanks between, so a longer name that
    // merely begins with this one is rejected, as is the name inside a sentence.
    size_t open = SkipSpaces(source, at + name.size());
    if (open >= source.size() || source[open] != '(') continue;
    std::optional<size_t> start = open + 1;
    if (argument == 1) start = AfterFirstArgument(source, open);
    if (!start) continue;
    // An argument that is not a literal, such as a variable or a parameter in a declaration,
    // yields nothing and is no error.
    if (std::optional<std::string> literal = LiteralAt(source, SkipSpaces(source, *start)))
      found(*literal);
  }
}

void ScanSource(const fs::path& file, KeyUses& uses) {
  static const char* const MAIN_CALLS[] = {"KeyToTerm", "SetKey", "CreateAlertBox",
                                           "CreateDialogBox", "TranslationKey"};
  static const char* const ERROR_CALLS[] = {"ErrorKeyToTerm", "ErrorMessageKey"};
  const std::string source = WithoutLineComments(ReadFile(file));
  const std::string where = fs::relative(file, SOURCE_DIR).string();
  // The returned closure refers to the chosen list and to `where`, so it must not outlive this
  // call.
  auto add = [&](std::vector<KeyUse>& list) {
    return [&list, &where](const std::string& key) { list.push_back({key, where}); };
  };
  // Keys are gathered name by name, not in the order of the file: the uses of KeyToTerm come
  // before those of SetKey. The expected lists in the last test rely on this.
  for (const char* call : MAIN_CALLS) ForEachLiteralArgument(source, call, 0, add(uses.main));
  for (const char* call : ERROR_CALLS) ForEachLiteralArgument(source, call, 0, add(uses.error));
  ForEachLiteralArgument(source, "CreateErrorAlertBox", 1, add(uses.error));
}

void CollectLocalizeKeys(const nlohmann::json& node, const std::string& where, KeyUses& uses) {
  if (node.is_object()) {
    auto type = node.find("type");
    auto fields = node.find("fields");
    if (type != node.end() && *type == "LocalizeBehaviour" && fields != node.end() &&
        fields->is_object()) {
      // A key that is absent, empty or not a string counts as no use.
      auto key = fields->find("key");
      if (key != fields->end() && key->is_string() && !key->get<std::string>().empty())
        uses.main.push_back({key->get<std::string>(), where});
    }
  }
  // Goes on into the children even after a match, and through arrays as well as objects, so a
  // component nested at any depth is found.
  if (node.is_structured())
    for (const nlohmann::json& child : node) CollectLocalizeKeys(child, where, uses);
}

KeyUses ScanGame() {
  KeyUses uses;
  for (const char* folder : GAME_FOLDERS) {
    fs::path root = SOURCE_DIR / folder;
    // The directory iterator throws on a missing folder, so one that does not exist is left out
    // here. The "content" folder below has no such check and must exist.
    if (!fs::exists(root)) continue;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
      const fs::path& path = entry.path();
      if (entry.is_regular_file() && (path.extension() == ".cpp" || path.extension() == ".h"))
        ScanSource(path, uses);
    }
  }
  for (const fs::directory_entry& entry :
       fs::recursive_directory_iterator(SOURCE_DIR / "content")) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    // With exceptions off, bad JSON comes back as a discarded value. It fails the expectation, and
    // CollectLocalizeKeys finds nothing in it, so the remaining files are still scanned.
    nlohmann::json json = nlohmann::json::parse(ReadFile(entry.path()), nullptr, false);
    const std::string where = fs::relative(entry.path(), SOURCE_DIR).string();
    EXPECT_FALSE(json.is_discarded()) << where << " is not valid JSON";
    CollectLocalizeKeys(json, where, uses);
  }
  return uses;
}

fs::path TablePath(const char* resourcePath) {
  return SOURCE_DIR / "content/resources" / (std::string(resourcePath) + ".tsv");
}

// key -> its three texts, from the given tables; every problem of the tables fails the test.
std::map<std::string, std::vector<std::string>> ReadTables(
    std::initializer_list<const char*> paths) {
  std::map<std::string, std::vector<std::string>> texts;
  for (const char* path : paths) {
    const std::string text = ReadFile(TablePath(path));
    EXPECT_FALSE(text.empty()) << path << " is missing or empty";
    // Column 0 holds the key, so the texts are 1 to 3. One pass per column appends one text to
    // each row, which puts Korean at index 0, English at 1 and Japanese at 2. A bad record can be
    // reported once per pass.
    for (int column = 1; column <= 3; ++column) {
      TranslationTable::Parsed parsed = TranslationTable::Parse(text, column);
      for (const TranslationTable::Problem& problem : parsed.problems)
        ADD_FAILURE() << path << " line " << problem.line << ": " << problem.message;
      for (auto& [key, term] : parsed.entries) {
        std::vector<std::string>& row = texts[key];
        // On the first pass a row that already has texts was filled by an earlier table, because
        // Parse drops a duplicate within one table and reports it as a problem.
        if (column == 1 && !row.empty())
          ADD_FAILURE() << path << ": " << key << " is in two tables";
        row.push_back(term);
      }
    }
  }
  return texts;
}

void ExpectTranslated(const std::vector<KeyUse>& uses,
                      const std::map<std::string, std::vector<std::string>>& texts,
                      const char* tables) {
  // Must stand in the order of the table columns, since the index also selects the text in the
  // row.
  static const char* const LANGUAGES[] = {"Korean", "English", "Japanese"};
  for (const KeyUse& use : uses) {
    auto it = texts.find(use.key);
    if (it == texts.end()) {
      ADD_FAILURE() << use.where << " uses \"" << use.key << "\", which the " << tables << " lack";
      continue;
    }
    // A row is shorter than three when a record lacked a column, so the size is tested before the
    // text is read.
    for (size_t language = 0; language < 3; ++language)
      if (language >= it->second.size() || it->second[language].empty())
        ADD_FAILURE() << "\"" << use.key << "\" (used in " << use.where << ") has no "
                      << LANGUAGES[language] << " text";
  }
}

// The two lists are checked separately: a key found only in the server error table does not
// satisfy a main use, nor the other way round.
TEST(TranslationKeys, EveryKeyTheGameUsesIsTranslatedInAllThreeLanguages) {
  const KeyUses uses = ScanGame();
  ExpectTranslated(
      uses.main,
      ReadTables({Localizer::MAIN_TABLE, Localizer::DIALOG_TABLE, Localizer::QUEST_TABLE}),
      "translation tables");
  ExpectTranslated(uses.error, ReadTables({Localizer::SERVER_ERROR_TABLE}),
                   "server error-message table");
}

TEST(TranslationKeys, TheScanFindsTheUsesItDocuments) {
  const fs::path file = fs::temp_directory_path() / "translation_keys_scan.cpp";
  // The stream is a temporary, destroyed at the end of this statement, so the file is written and
  // closed before ScanSource opens it.
  std::ofstream(file) << R"(
    auto a = Localizer::KeyToTerm("MAIN_ONE");
    LocalizeBehaviour* b; b->SetKey( "MAIN_TWO" );
    AlertBoxCreator::CreateDialogBox("MAIN_THREE", yes, no);
    constexpr auto d = TranslationKey("MAIN_FOUR");
    Localizer::KeyToTerm(builtKey);  // KeyToTerm("ONLY_IN_A_COMMENT")
    auto s = "not a call: KeyToTerm";
    Localizer::ErrorKeyToTerm("ERROR_ONE");
    AlertBoxCreator::CreateErrorAlertBox(error.text(), "ERROR_TWO");
    AlertBoxCreator::CreateErrorAlertBox("", "ERROR_THREE", [] {});
    AlertBoxCreator::CreateErrorAlertBox(code, message);
  )";
  KeyUses uses;
  ScanSource(file, uses);
  fs::remove(file);
  std::vector<std::string> main, error;
  for (const KeyUse& use : uses.main) main.push_back(use.key);
  for (const KeyUse& use : uses.error) error.push_back(use.key);
  // The comment, the sentence in quotes and the calls with variables must add nothing to either
  // list.
  EXPECT_EQ(main, (std::vector<std::string>{"MAIN_ONE", "MAIN_TWO", "MAIN_THREE", "MAIN_FOUR"}));
  EXPECT_EQ(error, (std::vector<std::string>{"ERROR_ONE", "ERROR_TWO", "ERROR_THREE"}));
}

}  // namespace
