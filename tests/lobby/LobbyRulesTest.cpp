// The lobby's small rules as tables: the EXP bar, the ticker's message, mail expiry and days left,
// the name limit in UTF-16 units and the volumes in decibels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "client/ui/AudioVolumeSetter.h"
#include "data/logics/ExpirationChecker.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/Decibels.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/Harness.h"
#include "lobby/GiftSlotBehaviour.h"
#include "lobby/LobbyAnnouncementBehaviour.h"
#include "lobby/LobbyPlayerDataUIManager.h"
#include "lobby/SetMasterNameBehaviour.h"

namespace {

using Vestrel::GiftSlotBehaviour;
using Vestrel::LobbyAnnouncementBehaviour;
using Vestrel::LobbyPlayerDataUIManager;
using Vestrel::SetMasterNameBehaviour;

TEST(LobbyRules, TheExpBarShowsTheShareOfTheLevelAndWhatIsMissing) {
  struct Case {
    int64_t exp;
    float value;
    int64_t remaining;
  };
  const Case cases[] = {
      {0, 0.0f, 80},                      // level 1 begins at 0, level 2 at 80
      {40, 0.5f, 40},                     // half of level 1
      {80, 0.0f, 125},                    // level 2 begins: 205 - 80 to go
      {2075529, 93062.0f / 93063.0f, 1},  // the most EXP a player can hold: level 80
      {9949497, 1.0f, 0},                 // the table's top level: full, nothing missing
      {12000000, 1.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exp);
    const LobbyPlayerDataUIManager::ExpBar bar = LobbyPlayerDataUIManager::ExpBarOf(c.exp);
    EXPECT_FLOAT_EQ(bar.value, c.value);
    EXPECT_EQ(bar.remaining, c.remaining);
  }
}

TEST(LobbyRules, TheTickerFillsBothPlaceholdersInOnePass) {
  struct Case {
    const char* message;
    const char* user;
    const char* item;
    const char* shown;
  };
  const Case cases[] = {
      {"USERNAME got ITEMTYPE!", "Mina", "Rovezod", "Mina got Rovezod!"},
      {"USERNAME got ITEMTYPE!", "ITEMTYPE", "Rovezod", "ITEMTYPE got Rovezod!"},
      {"USERNAME got ITEMTYPE!", "Mina", "USERNAME", "Mina got USERNAME!"},
      {"USERNAME got ITEMTYPE!", "", "", " got !"},
      {"ITEMTYPE ITEMTYPE by USERNAME", "a", "b", "b b by a"},
      {"no placeholders", "a", "b", "no placeholders"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LobbyAnnouncementBehaviour::FillMessage(c.message, c.user, c.item), c.shown);
}

TEST(LobbyRules, MailExpiresAtItsDueMomentAndShowsWholeDaysLeft) {
  const engine::DateTime now(2026, 1, 10, 12, 0, 0, engine::DateTimeKind::Utc);
  struct Case {
    double daysAgo;
    std::optional<uint32_t> duration;
    bool expired;
    int32_t due;
  };
  const Case cases[] = {
      {7.0, 7, true, 0},               // due now: gone
      {6.0 + 1.0 / 24, 7, false, 0},   // 23 hours left
      {5.0 + 23.0 / 24, 7, false, 1},  // 1 day and 1 hour left
      {0.0, 7, false, 7},
      {-2.0, 7, false, 9},              // sent "in the future": more days, not fewer
      {400.0, std::nullopt, false, 0},  // no duration: never expires
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.daysAgo);
    Vestrel::Client::Models::Mail mail;
    mail.sendTime = now.AddDays(-c.daysAgo);
    mail.duration = c.duration;
    EXPECT_EQ(GiftSlotBehaviour::DaysLeft(mail, now), c.due);
    EXPECT_EQ(c.duration && Vestrel::Common::Logics::ExpirationChecker::IsExpired(mail.sendTime,
                                                                                  now, *c.duration),
              c.expired);
  }
}

TEST(LobbyRules, TextLimitsCountUtf16Units) {
  struct Case {
    std::string text;
    size_t limit;
    bool fits;
  };
  const Case cases[] = {
      {"", 12, true},
      {"abcdefghijkl", 12, true},
      {"abcdefghijklm", 12, false},
      {"가나다라마바사아자차카타", 12, true},      // 12 Korean syllables
      {"가나다라마바사아자차카타파", 12, false},   // 13
      {"abcdefghij\xF0\x9F\x98\x80", 12, true},    // 10 + a surrogate pair
      {"abcdefghijk\xF0\x9F\x98\x80", 12, false},  // 11 + 2
      {std::string(50, 'C'), 50, true},
      {std::string(51, 'C'), 50, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SetMasterNameBehaviour::FitsLimit(c.text, c.limit), c.fits);
  }
}

TEST(LobbyRules, StoredVolumesReachTheMixerInDecibelsAndZeroOrLessIsSilence) {
  engine::testing::TestEngine engine;
  engine::Preferences::SetShared(engine::Preferences::OpenInMemory());
  engine::AudioMixer* mixer = Vestrel::AudioVolumeSetter::GameMixer();  // the compiled-in one
  ASSERT_NE(mixer, nullptr);
  const std::optional<float> musicBefore = mixer->GetFloat("musicVol");
  struct Case {
    float stored;
    float decibels;
  };
  const Case cases[] = {
      {1.0f, 0.0f}, {0.1f, -20.0f}, {0.0f, engine::SILENCE_DB}, {-0.5f, engine::SILENCE_DB}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    engine::Preferences::Shared().SetFloat("seVol", c.stored);
    LobbyPlayerDataUIManager::ApplyStoredVolumes(*mixer);
    ASSERT_TRUE(mixer->GetFloat("seVol").has_value());
    EXPECT_NEAR(*mixer->GetFloat("seVol"), c.decibels, 1e-4);
  }
  // An absent volume is left as the mixer has it.
  EXPECT_EQ(mixer->GetFloat("musicVol"), musicBefore);
  engine::Preferences::SetShared(nullptr);
}

}  // namespace
