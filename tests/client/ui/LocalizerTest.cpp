/*
 * Checks how Localizer chooses a language, loads its tab-separated tables and turns keys into
 * texts, together with the helpers for chip keys, language codes and the language change from the
 * settings. Tests set the stored language, the device language or `tables` first, because the
 * Localizer reads them when it is first used. After that a changed preference has no effect until
 * ChangeLanguage is called, while SetLanguage switches directly.
 */
#include <gtest/gtest.h>

#include "client/ui/LanguageISOCodeGetter.h"
#include "client/ui/LanguageSetter.h"
#include "client/ui/Localizer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/Harness.h"
#include "tests/client/ui/LocalizerFixture.h"

using namespace Vestrel;

namespace {

TEST_F(LocalizerTest, AFirstStartTakesTheDeviceLanguageAndStoresIt) {
  // Only the language part of the locale decides, and whatever is neither Korean nor Japanese
  // becomes English, including the plain "C" locale.
  const std::pair<std::string_view, Language> cases[] = {
      {"ko_KR.UTF-8", Language::Korean},  {"ja_JP.UTF-8", Language::Japanese},
      {"en_GB.UTF-8", Language::English}, {"fr_FR.UTF-8", Language::English},
      {"zh_TW.UTF-8", Language::English}, {"C", Language::English},
  };
  for (auto [locale, expected] : cases) {
    // ChangeLanguage stores its choice, so without clearing the store the second case would find
    // Korean there and ignore the device.
    Preferences().DeleteAll();
    SetDeviceLanguage(locale);
    Localizer::ChangeLanguage();
    EXPECT_EQ(Localizer::language(), expected) << locale;
    // The default of -1 tells a missing entry from Korean, which is stored as 0.
    EXPECT_EQ(Preferences().GetInt(Localizer::LANGUAGE_KEY, -1), static_cast<int>(expected))
        << locale;
  }
}

TEST_F(LocalizerTest, AStoredLanguageWinsOverTheDevice) {
  SetDeviceLanguage("ko_KR.UTF-8");
  Preferences().SetInt(Localizer::LANGUAGE_KEY, 2);
  EXPECT_EQ(Localizer::language(), Language::Japanese);
  EXPECT_EQ(*Localizer::KeyToTerm("GREETING"), "こんにちは");
}

TEST_F(LocalizerTest, AStoredValueThatIsNoLanguageFallsBackToTheDevice) {
  SetDeviceLanguage("ja_JP.UTF-8");
  // The languages are numbered 0 to 2. With 7 the device's Japanese is used, and its number 2
  // replaces the bad value in the store.
  Preferences().SetInt(Localizer::LANGUAGE_KEY, 7);
  engine::LogCapture log;
  EXPECT_EQ(Localizer::language(), Language::Japanese);
  EXPECT_EQ(Preferences().GetInt(Localizer::LANGUAGE_KEY), 2);
  EXPECT_TRUE(log.Contains("stored language 7"));
}

TEST_F(LocalizerTest, TranslatesFromTheThreeTablesInTheChosenLanguage) {
  Preferences().SetInt(Localizer::LANGUAGE_KEY, 0);
  EXPECT_EQ(*Localizer::KeyToTerm("GREETING"), "안녕하세요");
  EXPECT_EQ(*Localizer::KeyToTerm("LINE_1"), "대사");
  EXPECT_EQ(*Localizer::KeyToTerm("QUEST_1"), "퀘스트");
  // The table holds a backslash followed by an n, and the lookup turns the pair into a real line
  // break.
  EXPECT_EQ(*Localizer::KeyToTerm("TWO_LINES"), "첫째\n둘째");
  // The error table is separate.
  EXPECT_FALSE(Localizer::HasKey("SERVER_MAINTENANCE_MESSAGE"));
  EXPECT_EQ(*Localizer::ErrorKeyToTerm("SERVER_MAINTENANCE_MESSAGE"), "점검 중");
  // A row with empty cells is a known key with an empty text, which differs from the nullopt given
  // for a missing key.
  EXPECT_EQ(*Localizer::ErrorKeyToTerm("EMPTY_MESSAGE"), "");
}

TEST_F(LocalizerTest, AMissingKeyGivesNothingAndOneLogLine) {
  engine::LogCapture log;
  // HasKey asks without logging; only the lookup itself reports a missing key.
  EXPECT_FALSE(Localizer::HasKey("NO_SUCH_KEY"));
  EXPECT_TRUE(log.lines().empty());

  EXPECT_EQ(Localizer::KeyToTerm("NO_SUCH_KEY"), std::nullopt);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].text, "NO_SUCH_KEY에 해당하는 키가 없습니다");

  log.Clear();
  // GREETING is in the main table, but the error lookup searches its own table only. Its message
  // ends with a full stop, unlike the one above.
  EXPECT_EQ(Localizer::ErrorKeyToTerm("GREETING"), std::nullopt);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].text, "GREETING에 해당하는 키가 없습니다.");
}

TEST_F(LocalizerTest, ChangeLanguageReadsTheStoredLanguageAgain) {
  EXPECT_EQ(*Localizer::KeyToTerm("GREETING"), "Hello");
  Preferences().SetInt(Localizer::LANGUAGE_KEY, 0);
  EXPECT_EQ(*Localizer::KeyToTerm("GREETING"), "Hello");  // nothing changes by itself
  Localizer::ChangeLanguage();
  EXPECT_EQ(Localizer::language(), Language::Korean);
  EXPECT_EQ(*Localizer::KeyToTerm("GREETING"), "안녕하세요");
  EXPECT_EQ(*Localizer::ErrorKeyToTerm("SERVER_MAINTENANCE_MESSAGE"), "점검 중");
}

TEST_F(LocalizerTest, BadTablesAreReportedAndTheRestStillTranslates) {
  tables.erase(Localizer::DIALOG_TABLE);
  tables[Localizer::QUEST_TABLE] =
      "Key\tKorean\tEnglish\tJapanese\n"
      "QUEST_1\t퀘스트\tA quest\tクエスト\n"
      "QUEST_2\t영어 없음\n"
      "GREETING\t중복\tDuplicate\t重複\n";
  // The tables are loaded by the first lookup, so capturing has to begin before it.
  engine::LogCapture log;
  EXPECT_EQ(*Localizer::KeyToTerm("QUEST_1"), "A quest");
  EXPECT_TRUE(log.Contains("cannot read the table \"TextAssets/DialogTranslation\""));
  EXPECT_TRUE(log.Contains("TextAssets/QuestTranslation line 3"));
  EXPECT_TRUE(log.Contains("\"GREETING\" is already in an earlier table"));
  EXPECT_EQ(*Localizer::KeyToTerm("GREETING"), "Hello");
  EXPECT_FALSE(Localizer::HasKey("QUEST_2"));
  EXPECT_FALSE(Localizer::HasKey("LINE_1"));
}

TEST_F(LocalizerTest, SettingTheLanguageTranslatesInIt) {
  Localizer::SetLanguage(Language::Japanese);
  EXPECT_EQ(Localizer::language(), Language::Japanese);
  EXPECT_EQ(*Localizer::KeyToTerm("LINE_1"), "台詞");
}

TEST_F(LocalizerTest, WithoutAReaderTheShippedTablesAreRead) {
  // Removes the reader that SetUp installed, which makes the Localizer read the game's own tables.
  Localizer::SetTableReader(nullptr);
  engine::LogCapture log;
  const std::tuple<Language, std::string_view, std::string_view> cases[] = {
      {Language::Korean, "BUTTON_YES", "예"},
      {Language::English, "BUTTON_YES", "Yes"},
      {Language::Japanese, "BUTTON_YES", "はい"},
      {Language::English, "DIALOGUE_PROLOGUE_001", "Welcome to the mansion, Master."},
      {Language::English, "QUEST_DAILY_LOGIN", "Log in today"},
  };
  for (auto [language, key, text] : cases) {
    Localizer::SetLanguage(language);
    EXPECT_EQ(Localizer::KeyToTerm(key), std::string(text)) << key;
  }
  EXPECT_EQ(*Localizer::ErrorKeyToTerm("NETWORK_NOT_REACHABLE"), "There is no network connection.");
  // Any problem reported while loading the shipped tables fails this check. The message is
  // evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
}

TEST(ChipLocalizerKey, SplitsTheChipKeyIntoLabelKeyAndNumber) {
  struct Case {
    std::string_view chipKey;
    std::string_view labelKey;
    std::optional<std::string> number;
  };
  // The key is split at underscores: the first two parts plus LABEL form the label key, and the
  // third is the number, which need not be a digit. Further parts are dropped. No third part gives
  // nullopt, while a trailing underscore gives an empty number.
  const Case cases[] = {
      {"CHIP_CUPS_7", "CHIP_CUPS_LABEL", "7"},       {"CHIP_SWORDS_A", "CHIP_SWORDS_LABEL", "A"},
      {"CHIP_CUPS_7_EXTRA", "CHIP_CUPS_LABEL", "7"}, {"CHIP_FOOL", "CHIP_FOOL_LABEL", std::nullopt},
      {"CHIP_CUPS_", "CHIP_CUPS_LABEL", ""},
  };
  for (const Case& c : cases) {
    std::string labelKey;
    // Filled beforehand so that the CHIP_FOOL case shows the function resetting the value.
    std::optional<std::string> number = "stale";
    Localizer::GetChipLocalizerKey(c.chipKey, labelKey, number);
    EXPECT_EQ(labelKey, c.labelKey) << c.chipKey;
    EXPECT_EQ(number, c.number) << c.chipKey;
  }
}

TEST(LanguageISOCodeGetter, GivesTheGameCodesAndEnglishForAnythingElse) {
  EXPECT_EQ(LanguageISOCodeGetter::Get(Language::Korean), "ko");
  EXPECT_EQ(LanguageISOCodeGetter::Get(Language::English), "en");
  EXPECT_EQ(LanguageISOCodeGetter::Get(Language::Japanese), "jp");
  // Values outside the enum, above or below it, must also get a code.
  EXPECT_EQ(LanguageISOCodeGetter::Get(static_cast<Language>(7)), "en");
  EXPECT_EQ(LanguageISOCodeGetter::Get(static_cast<Language>(-1)), "en");
}

TEST_F(LocalizerTest, SettingTheLanguageFromTheSettingsStoresItAndGoesBackToTitle) {
  engine::testing::TestEngine engine;
  engine::SceneManager::RegisterScene("Settings", [](engine::Scene&) { return engine::Ok(); });
  engine::SceneManager::RegisterScene("Title", [](engine::Scene&) { return engine::Ok(); });
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Settings"));
  EXPECT_EQ(*Localizer::KeyToTerm("GREETING"), "Hello");

  // The new language is stored and used at once, but the Title scene becomes active only with the
  // next step.
  LanguageSetter::SetLanguage(Language::Korean);
  EXPECT_EQ(Preferences().GetInt(Localizer::LANGUAGE_KEY, -1), 0);
  EXPECT_EQ(*Localizer::KeyToTerm("GREETING"), "안녕하세요");
  engine.Step();
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "Title");

  engine::LogCapture log;
  // 5 is no language, so the stored 0 for Korean has to survive.
  LanguageSetter::SetLanguage(static_cast<Language>(5));
  EXPECT_EQ(Preferences().GetInt(Localizer::LANGUAGE_KEY, -1), 0);
  EXPECT_TRUE(log.Contains("no language"));
}

}  // namespace
