/*
 * Looks up translated texts by key, loading the tables on first use. All state sits in one
 * LocalizerState held by the engine context; the public lookups reach it through Loaded, which
 * picks a language and reads the tables if needed. General texts from three tables share one map,
 * while server error texts have their own, so the same key can exist in both.
 */
#include "client/ui/Localizer.h"

#include <unordered_map>

#include "client/ui/TranslationTable.h"
#include "data/logics/ChipUtility.h"
#include "data/logics/Utility.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"

namespace Vestrel {

namespace {

// Together with equal_to<>, is_transparent lets the maps be searched with a string_view without
// building a std::string.
struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};
using TextMap = std::unordered_map<std::string, std::string, StringHash, std::equal_to<>>;

struct LocalizerState {
  // While false, the next call to Loaded chooses the language and reads the tables again.
  bool loaded = false;
  Language language = Language::English;
  TextMap localizationItems;
  TextMap serverErrorMessageItems;
  Localizer::TableReader reader;
};

LocalizerState& State() { return engine::EngineContext::Get<LocalizerState>(); }

constexpr std::string_view MISSING_KEY = "에 해당하는 키가 없습니다";

// Must be kept in step with the values of Language.
bool IsLanguageValue(int value) { return value >= 0 && value <= 2; }

Language DeviceLanguage() {
  switch (engine::Platform::Language()) {
    case engine::SystemLanguage::Korean: return Language::Korean;
    case engine::SystemLanguage::Japanese: return Language::Japanese;
    default: return Language::English;
  }
}

// The stored preference wins. Otherwise the device's language is written back, which also replaces
// an invalid stored value, so a later change of the device's language has no effect.
Language ChooseLanguage() {
  engine::Preferences& preferences = engine::Preferences::Shared();
  if (preferences.HasKey(Localizer::LANGUAGE_KEY)) {
    int stored = preferences.GetInt(Localizer::LANGUAGE_KEY, -1);
    if (IsLanguageValue(stored)) return static_cast<Language>(stored);
    engine::Log::Warning(engine::Str("Localizer: the stored language ", stored,
                                     " is none of the game's; the device's language is used"));
  }
  Language language = DeviceLanguage();
  preferences.SetInt(Localizer::LANGUAGE_KEY, static_cast<int>(language));
  return language;
}

engine::Result<std::string> ReadCompiledInTable(std::string_view path) {
  engine::Result<engine::TextAsset*> asset = engine::Resources::Load<engine::TextAsset>(path);
  if (!asset) return asset.error();
  return (*asset)->text();
}

void ReadTable(const char* path, TextMap& into) {
  LocalizerState& state = State();
  // A reader that has been set replaces the compiled-in tables completely; there is no fallback if
  // it fails.
  engine::Result<std::string> text = state.reader ? state.reader(path) : ReadCompiledInTable(path);
  if (!text) {
    engine::Log::Error(
        engine::Str("Localizer: cannot read the table \"", path, "\": ", text.errorMessage()));
    // Only this table is lost; ReadTables goes on with the others.
    return;
  }
  // Korean (0) reads column 1, Japanese (2) column 3.
  TranslationTable::Parsed parsed =
      TranslationTable::Parse(*text, static_cast<int>(state.language) + 1);
  for (const TranslationTable::Problem& problem : parsed.problems)
    engine::Log::Warning(
        engine::Str("Localizer: ", path, " line ", problem.line, ": ", problem.message));
  for (auto& [key, term] : parsed.entries) {
    if (into.contains(key)) {
      engine::Log::Warning(engine::Str("Localizer: ", path, ": \"", key,
                                       "\" is already in an earlier table; that text is kept"));
      continue;
    }
    into.emplace(std::move(key), std::move(term));
  }
}

// The order of the calls decides which text wins for a shared key: main, then dialog, then quest.
// The maps must be cleared first, or the texts of the previous language would count as earlier
// entries and be kept.
void ReadTables() {
  LocalizerState& state = State();
  state.localizationItems.clear();
  state.serverErrorMessageItems.clear();
  ReadTable(Localizer::MAIN_TABLE, state.localizationItems);
  ReadTable(Localizer::DIALOG_TABLE, state.localizationItems);
  ReadTable(Localizer::QUEST_TABLE, state.localizationItems);
  ReadTable(Localizer::SERVER_ERROR_TABLE, state.serverErrorMessageItems);
  // Set even when a table could not be read, so lookups do not retry the failed read each time.
  state.loaded = true;
}

LocalizerState& Loaded() {
  LocalizerState& state = State();
  if (!state.loaded) {
    state.language = ChooseLanguage();
    ReadTables();
  }
  return state;
}

// Returns a copy, so the caller's text survives a later reload of the maps. A miss is logged and
// left for the caller to handle.
std::optional<std::string> Find(const TextMap& map, std::string_view key, std::string_view suffix) {
  auto it = map.find(key);
  if (it != map.end()) return it->second;
  engine::Log::Warning(engine::Str(key, MISSING_KEY, suffix));
  return std::nullopt;
}

}  // namespace

Language Localizer::language() { return Loaded().language; }

// Does not store the given language: a later ChangeLanguage goes back to the one in the
// preferences.
void Localizer::SetLanguage(Language language) {
  Loaded().language = language;
  ReadTables();
}

std::optional<std::string> Localizer::KeyToTerm(std::string_view key) {
  return Find(Loaded().localizationItems, key, "");
}

std::optional<std::string> Localizer::ErrorKeyToTerm(std::string_view errorKey) {
  return Find(Loaded().serverErrorMessageItems, errorKey, ".");
}

// Unlike KeyToTerm, logs nothing on a miss; server error keys are not searched.
bool Localizer::HasKey(std::string_view key) { return Loaded().localizationItems.contains(key); }

void Localizer::GetChipLocalizerKey(std::string_view chipDataKey, std::string& localizerKey,
                                    std::optional<std::string>& number) {
  using Vestrel::Common::Logics::ChipUtility;
  using Vestrel::Common::Logics::Utility;
  std::string numberText;
  ChipUtility::GetChipLocalizerKey(chipDataKey, localizerKey, numberText);
  // The number is passed on only for keys that split into three or more parts; otherwise it is
  // reset, so no value from an earlier call remains.
  if (Utility::SplitKey(chipDataKey).size() >= 3)
    number = std::move(numberText);
  else
    number.reset();
}

void Localizer::ChangeLanguage() {
  LocalizerState& state = State();
  state.localizationItems.clear();
  state.serverErrorMessageItems.clear();
  // Reads the preference again, so the new language must be stored before this call.
  state.language = ChooseLanguage();
  ReadTables();
}

void Localizer::SetTableReader(TableReader reader) {
  LocalizerState& state = State();
  state.reader = std::move(reader);
  // Nothing is read here; the next lookup chooses the language again and loads through the new
  // reader. An empty reader brings back the compiled-in tables.
  state.loaded = false;
  state.localizationItems.clear();
  state.serverErrorMessageItems.clear();
}

}  // namespace Vestrel
