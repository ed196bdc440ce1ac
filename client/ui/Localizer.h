#pragma once
// Localizer: the translation tables and the chosen language, process-wide for the whole run.
//
// Screens keep translation keys and translate them at display time. The first use chooses the
// language and reads the tables, compiled into the application, in this order:
//   "TextAssets/VestrelTranslation" (main), "TextAssets/DialogTranslation",
//   "TextAssets/QuestTranslation"   -> the translations (keys unique across the three),
//   "TextAssets/ServerErrorMessages" -> the server error messages.
// The format of a table is TranslationTable's. A table that cannot be read, and every bad record,
// is reported in the log with the table's path (and the line); its keys then read as missing.
//
// The language: the integer stored under the preferences key "Language"; when there is none (or
// it is not one of the three values), the device's language, Korean and Japanese as themselves and
// every other language as English, stored under "Language" for the next start.
//
// Frame loop only.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "client/ui/Language.h"
#include "engine/core/Result.h"

namespace Vestrel {

class Localizer {
 public:
  static constexpr const char* LANGUAGE_KEY = "Language";
  static constexpr const char* MAIN_TABLE = "TextAssets/VestrelTranslation";
  static constexpr const char* DIALOG_TABLE = "TextAssets/DialogTranslation";
  static constexpr const char* QUEST_TABLE = "TextAssets/QuestTranslation";
  static constexpr const char* SERVER_ERROR_TABLE = "TextAssets/ServerErrorMessages";

  // The current language.
  static Language language();
  // Makes `language` current and reads the tables again in it (the preferences are not written;
  // LanguageSetter stores a player's choice).
  static void SetLanguage(Language language);

  // The text of `key` in the current language; nothing when the key is missing, with a log line
  // of the key followed by "에 해당하는 키가 없습니다".
  static std::optional<std::string> KeyToTerm(std::string_view key);
  // The text of `errorKey` in the server error-message table; nothing when missing, with a log line
  // of the key followed by "에 해당하는 키가 없습니다.".
  static std::optional<std::string> ErrorKeyToTerm(std::string_view errorKey);
  // Whether the translations have `key`; writes nothing to the log.
  static bool HasKey(std::string_view key);

  // The translation key of a chip's label and the chip's number, from its key split at '_':
  // "CHIP_CUPS_7" gives "CHIP_CUPS_LABEL" and "7"; "CHIP_FOOL" gives "CHIP_FOOL_LABEL" and no
  // number (the chip rules' ChipUtility::GetChipLocalizerKey, with the number absent for a key of
  // fewer than three parts). Screens show the label's text followed by the number.
  static void GetChipLocalizerKey(std::string_view chipDataKey, std::string& localizerKey,
                                  std::optional<std::string>& number);

  // Forgets both tables, reads the language from the preferences again and reads all four tables.
  static void ChangeLanguage();

  // Where the tables are read from: the text of the table at a path. Null (the default) reads the
  // compiled-in resources. Installing a reader drops the tables read so far; the next use reads
  // them again (and chooses the language again). Tests and tools use it.
  using TableReader = std::function<engine::Result<std::string>(std::string_view path)>;
  static void SetTableReader(TableReader reader);
};

// Marks a translation key that code keeps in a constant or passes on before it is translated. The
// content check of the tests (tests/client/ui/TranslationKeysTest.cpp) reads the game's sources
// for the string literals given to these markers and to the translating calls (KeyToTerm,
// ErrorKeyToTerm, LocalizeBehaviour::SetKey, AlertBoxCreator::CreateAlertBox, CreateDialogBox and
// the message of CreateErrorAlertBox) and fails when a table lacks one.
constexpr std::string_view TranslationKey(std::string_view key) { return key; }   // main tables
constexpr std::string_view ErrorMessageKey(std::string_view key) { return key; }  // error table

}  // namespace Vestrel
