/*
 * Checks the static Platform calls for device kind, system language, links, clipboard and screen,
 * without opening a window. They read process-wide state: the global Settings, environment
 * variables and a replaceable link opener. The tests change one of these and ask Platform again,
 * so they also rely on answers following the current values. The fixture clears that state around
 * each test, because a leftover setting would change the next result.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"
#include "tests/engine/platform/TestFolders.h"

namespace engine {
namespace {

using testing::ScopedEnv;

// Clears the settings the platform reads, before and after each test.
class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override {
    Clear();
    // The opener set by the link test captures a local vector by reference, so it must be dropped
    // once that test's body has returned.
    Platform::SetLinkOpener(nullptr);
  }
  static void Clear() {
    Settings::Global().Unset("platform.kind");
    Settings::Global().Unset("platform.language");
  }
  // Both variables stay unset for the fixture's whole life, SetUp and TearDown included, so a
  // value from the developer's shell cannot replace the expected defaults.
  ScopedEnv kindEnv_{"VESTREL_PLATFORM_KIND", std::nullopt};
  ScopedEnv languageEnv_{"VESTREL_PLATFORM_LANGUAGE", std::nullopt};
};

TEST_F(PlatformTest, KindIsOtherOnLinuxUnlessASettingPicksAPhone) {
  EXPECT_EQ(Platform::Kind(), PlatformKind::Other);
  // Case does not matter, as "IPhone" shows, and a name that is no known kind, such as "windows",
  // gives Other.
  const std::pair<const char*, PlatformKind> cases[] = {
      {"android", PlatformKind::Android},
      {"IPhone", PlatformKind::IPhone},
      {" other ", PlatformKind::Other},
      {"windows", PlatformKind::Other},
  };
  for (const auto& [setting, kind] : cases) {
    Settings::Global().Set("platform.kind", setting);
    EXPECT_EQ(Platform::Kind(), kind) << setting;
  }
  ScopedEnv env("VESTREL_PLATFORM_KIND", "iphone");
  // The loop leaves "windows" in the setting, which would win over the environment, so it has to
  // go before the variable can be seen.
  Settings::Global().Unset("platform.kind");
  EXPECT_EQ(Platform::Kind(), PlatformKind::IPhone);
  EXPECT_EQ(Platform::KindName(PlatformKind::Android), "Android");
}

TEST_F(PlatformTest, LanguageOfLocaleNames) {
  // The part before the first separator picks the language, and "fr:en" takes its first entry.
  // Chinese also needs the region: TW gives Traditional, CN Simplified.
  const std::pair<const char*, SystemLanguage> cases[] = {
      {"ko_KR.UTF-8", SystemLanguage::Korean},
      {"ja_JP", SystemLanguage::Japanese},
      {"ja", SystemLanguage::Japanese},
      {"en_US.UTF-8", SystemLanguage::English},
      {"fr_FR@euro", SystemLanguage::French},
      {"de-DE", SystemLanguage::German},
      {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
      {"zh_CN", SystemLanguage::ChineseSimplified},
      {"fr:en", SystemLanguage::French},
      {"C", SystemLanguage::Unknown},
      {"", SystemLanguage::Unknown},
      {"xx_YY", SystemLanguage::Unknown},
      {"KO", SystemLanguage::Korean},
  };
  for (const auto& [locale, language] : cases)
    EXPECT_EQ(Platform::LanguageOfLocale(locale), language) << locale;
}

TEST_F(PlatformTest, LanguageFollowsThePosixOrderAndTheSetting) {
  // All four locale variables are pinned so that the machine's own locale cannot decide the
  // result.
  ScopedEnv language("LANGUAGE", std::nullopt);
  ScopedEnv all("LC_ALL", "C.UTF-8");  // names no language: skipped
  ScopedEnv messages("LC_MESSAGES", std::nullopt);
  ScopedEnv lang("LANG", "ja_JP.UTF-8");
  EXPECT_EQ(Platform::Language(), SystemLanguage::Japanese);
  {
    ScopedEnv first("LANGUAGE", "fr_FR:en");
    EXPECT_EQ(Platform::Language(), SystemLanguage::French);
  }
  Settings::Global().Set("platform.language", "ko");
  EXPECT_EQ(Platform::Language(), SystemLanguage::Korean);
  Settings::Global().Unset("platform.language");
  // This second guard on LANG remembers "ja_JP.UTF-8" and is destroyed before `lang`, which then
  // restores the machine's value last.
  ScopedEnv none("LANG", "C");
  EXPECT_EQ(Platform::Language(), SystemLanguage::Unknown);
}

TEST_F(PlatformTest, OpensOnlyWebAndMailLinks) {
  std::vector<std::string> opened;
  // Records the link instead of launching anything, and reports success, so a failure from
  // OpenLink can only come from its own check.
  Platform::SetLinkOpener([&](const std::string& url) -> Result<void> {
    opened.push_back(url);
    return Ok();
  });
  const std::pair<const char*, bool> cases[] = {
      {"https://example.com/terms", true},
      {"HTTP://example.com", true},
      {"mailto:support@example.com", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https:///path", false},
      {"-oProxyCommand=x", false},
      {"https://example.com/a b", false},
      {"https://example.com/\nx", false},
      {"example.com", false},
      {"", false},
  };
  for (const auto& [url, accepted] : cases) {
    // A refused link must not reach the opener at all, and an accepted one must reach it exactly
    // once.
    size_t before = opened.size();
    EXPECT_EQ(Platform::OpenLink(url).ok(), accepted) << url;
    EXPECT_EQ(opened.size(), before + (accepted ? 1 : 0)) << url;
  }
}

TEST_F(PlatformTest, ClipboardAndScreenWorkWithoutAWindow) {
  Platform::SetClipboardText("친구 코드 1234");
  EXPECT_EQ(Platform::ClipboardText(), "친구 코드 1234");
  EXPECT_TRUE(Platform::IsScreenKeptAwake());
  Platform::SetScreenKeptAwake(false);
  EXPECT_FALSE(Platform::IsScreenKeptAwake());
  // The flag is static, so it is put back to the value the test found.
  Platform::SetScreenKeptAwake(true);
  EXPECT_TRUE(Platform::IsScreenKeptAwake());
  EXPECT_FALSE(Platform::ApplicationVersion().empty());
  EXPECT_FALSE(Platform::ApplicationIdentifier().empty());
}

}  // namespace
}  // namespace engine
