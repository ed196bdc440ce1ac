#pragma once
// A Localizer over tables held in the test: an in-memory preferences store, the device language
// set through the "platform.language" setting, and a table reader that serves `tables`.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "client/ui/Localizer.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"

class LocalizerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Preferences::SetShared(engine::Preferences::OpenInMemory());
    SetDeviceLanguage("en_US.UTF-8");
    Vestrel::Localizer::SetTableReader(
        [this](std::string_view path) -> engine::Result<std::string> {
          auto it = tables.find(std::string(path));
          if (it == tables.end()) return engine::Fail("no such resource");
          return it->second;
        });
  }
  void TearDown() override {
    Vestrel::Localizer::SetTableReader(nullptr);
    engine::Settings::Global().Unset("platform.language");
    // A fresh store in memory, so nothing after the test opens the user's preferences file.
    engine::Preferences::SetShared(engine::Preferences::OpenInMemory());
  }

  static void SetDeviceLanguage(std::string_view locale) {
    engine::Settings::Global().Set("platform.language", locale);
  }
  static engine::Preferences& Preferences() { return engine::Preferences::Shared(); }

  // The tables to serve, by resource path; tests change them before the Localizer's first use.
  std::map<std::string, std::string> tables = {
      {Vestrel::Localizer::MAIN_TABLE,
       "Key\tKorean\tEnglish\tJapanese\n"
       "GREETING\t안녕하세요\tHello\tこんにちは\n"
       "TWO_LINES\t첫째\\n둘째\tfirst\\nsecond\t一\\n二\n"
       "LEVEL_TEXT\t레벨 [level]\tLevel [level]\tレベル[level]\n"},
      {Vestrel::Localizer::DIALOG_TABLE,
       "Key\tKorean\tEnglish\tJapanese\nLINE_1\t대사\tA line\t台詞\n"},
      {Vestrel::Localizer::QUEST_TABLE,
       "Key\tKorean\tEnglish\tJapanese\nQUEST_1\t퀘스트\tA quest\tクエスト\n"},
      {Vestrel::Localizer::SERVER_ERROR_TABLE,
       "Key\tKorean\tEnglish\tJapanese\n"
       "SERVER_MAINTENANCE_MESSAGE\t점검 중\tUnder maintenance\tメンテナンス中\n"
       "EMPTY_MESSAGE\t\t\t\n"},
  };
};
