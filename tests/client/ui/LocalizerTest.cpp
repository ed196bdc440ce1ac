#include <gtest/gtest.h>

#include "client/ui/LanguageISOCodeGetter.h"

namespace {

TEST(LanguageISOCodeGetter, GivesTheGameCodesAndEnglishForAnythingElse) {
  EXPECT_EQ(LanguageISOCodeGetter::Get(Language::Korean), "ko");
  EXPECT_EQ(LanguageISOCodeGetter::Get(Language::English), "en");
  EXPECT_EQ(LanguageISOCodeGetter::Get(Language::Japanese), "jp");
  EXPECT_EQ(LanguageISOCodeGetter::Get(static_cast<Language>(7)), "en");
  EXPECT_EQ(LanguageISOCodeGetter::Get(static_cast<Language>(-1)), "en");
}

}  // namespace
