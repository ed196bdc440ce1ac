// The encrypted store (DataStore) and the plain record store (LocalSave) over an in-memory
// preferences store: the stored form against a fixture computed outside the client, round trips,
// and every damaged or foreign entry reading as nothing.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/util/DataStore.h"
#include "client/util/LocalSave.h"
#include "engine/core/Log.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "engine/testing/Harness.h"

namespace Vestrel::Client::Testing {

// Two small records for the record store.
struct SquadPositions {
  // The record is stored together with the name its StaticType gives, and the last test writes
  // that name by hand to build documents of its own.
  VESTREL_RECORD(SquadPositions)
  std::vector<float> x;
  std::string label;
};
struct OtherRecord {
  VESTREL_RECORD(OtherRecord)
  int value = 0;
};
// The names given here are the names the fields have in the stored document, so "label" must match
// the text used in the hand-written records of the last test.
VESTREL_TYPE(SquadPositions) {
  type.Field("x", &SquadPositions::x);
  type.Field("label", &SquadPositions::label);
}
VESTREL_TYPE(OtherRecord) { type.Field("value", &OtherRecord::value); }

namespace {

using Utils::DataStore;
using Utils::LocalSave;

// Settings and the shared preferences are global, so each test gets an empty store and removes its
// pass phrases and salt afterwards. Otherwise the stored keys computed in one test would depend on
// the tests run before it.
class StoreTest : public ::testing::Test {
 protected:
  StoreTest() { engine::Preferences::SetShared(engine::Preferences::OpenInMemory()); }
  ~StoreTest() override {
    // Unsetting, rather than writing some default, brings back the built-in values that the tests
    // without UseFixtureSettings work with.
    for (std::string_view key : {DataStore::KEY_PASSPHRASE_SETTING,
                                 DataStore::CIPHER_PASSPHRASE_SETTING, DataStore::SALT_SETTING})
      engine::Settings::Global().Unset(key);
    engine::Preferences::SetShared(nullptr);
  }
  // Settings of the fixture below (not the built-in ones).
  void UseFixtureSettings() {
    engine::Settings& s = engine::Settings::Global();
    s.Set(DataStore::KEY_PASSPHRASE_SETTING, "00112233445566778899aabbccddeeff00112233");
    s.Set(DataStore::CIPHER_PASSPHRASE_SETTING, "ffeeddccbbaa99887766554433221100ffeeddcc");
    s.Set(DataStore::SALT_SETTING, "0102030405060708");
  }
  engine::Preferences& prefs() { return engine::Preferences::Shared(); }

  // As a member it is constructed before the constructor body replaces the shared preferences and
  // destroyed after the destructor body has reset them. Its name does not hide the namespace,
  // because a name before :: is never looked up as a data member.
  engine::testing::TestEngine engine;
};

TEST_F(StoreTest, TheStoredFormMatchesAKnownAnswer) {
  // Computed with Python's hashlib (PBKDF2-HMAC-SHA1, MD5) and the openssl tool (AES-256-CBC).
  UseFixtureSettings();
  // The 32 hex digits are 16 bytes, the length of an MD5 digest.
  const std::string storedKey = "5aa341dd1b4073c5b10d90f8202aaa3c";
  const std::string storedValue =
      "X97QBzFqdewYo+0ooXYA0l+qlwhiK7y+6KKqlWLEwRoLsDDSrc5W7q1XlQ8cT97f";
  EXPECT_EQ(DataStore::StoredKey("refreshToken"), storedKey);
  // The value is 10 bytes of UTF-8: four ASCII characters and two Korean ones of three bytes each.
  // The 64 Base64 characters expected for it decode to 48 bytes, three AES blocks, so the entry
  // holds more than the padded text.
  DataStore::SetString("refreshToken", "r-t 토큰");
  EXPECT_EQ(prefs().GetString(storedKey), storedValue);
  EXPECT_FALSE(prefs().HasKey("refreshToken"));  // the key itself is never stored

  // Read back from the stored form alone (as another run of the client would).
  prefs().DeleteAll();
  prefs().SetString(storedKey, storedValue);
  EXPECT_EQ(DataStore::GetString("refreshToken", "none"), "r-t 토큰");
  // Korean input pins the hash to the UTF-8 bytes of the text.
  EXPECT_EQ(DataStore::MakeHash("주인님"), "f1d465f0d953f535d716554c4c3c4b27");
}

TEST_F(StoreTest, ValuesRoundTripAndTheLastWriteWins) {
  EXPECT_EQ(DataStore::GetString("platformUserId", "default"), "default");  // never written
  DataStore::SetString("platformUserId", "first");
  DataStore::SetString("platformUserId", "guest-7f3a");
  EXPECT_EQ(DataStore::GetString("platformUserId", "default"), "guest-7f3a");
  DataStore::SetString("guest", "");  // the empty text reads as "none"
  EXPECT_EQ(DataStore::GetString("guest", "False"), "False");
  DataStore::SetInt("count", -42);
  // 0.1 has no exact binary form, so the comparison below allows the few units in the last place
  // that EXPECT_DOUBLE_EQ does.
  DataStore::SetDouble("ratio", 0.1);
  EXPECT_EQ(DataStore::GetInt("count", 0), -42);
  EXPECT_DOUBLE_EQ(DataStore::GetDouble("ratio", 0), 0.1);
  // The entry exists and decrypts to "guest-7f3a", so the default of 5 comes from the failed
  // number conversion and not from a missing key.
  EXPECT_EQ(DataStore::GetInt("platformUserId", 5), 5);  // not a number
  // Both floats are exact in binary, which is why the vectors can be compared with == after the
  // round trip.
  DataStore::SetObject("squad", SquadPositions{{1.5f, -2}, "front"});
  std::optional<SquadPositions> squad = DataStore::GetObject<SquadPositions>("squad");
  ASSERT_TRUE(squad.has_value());
  EXPECT_EQ(squad->x, (std::vector<float>{1.5f, -2}));
  EXPECT_EQ(squad->label, "front");
}

TEST_F(StoreTest, DamagedOrForeignEntriesReadAsNothingAndNeverLogTheValue) {
  UseFixtureSettings();
  const std::string key = DataStore::StoredKey("refreshToken");
  DataStore::SetString("refreshToken", "secret-refresh-value");
  const std::string good = prefs().GetString(key);
  std::string flipped = good;
  // Whatever letter stands there is replaced by a different one from the Base64 alphabet, so the
  // text still decodes and the damage reaches the decryption.
  flipped[5] = flipped[5] == 'A' ? 'B' : 'A';
  struct Case {
    const char* what;
    std::string stored;
  };
  // The cases fail at different depths. Cutting 8 characters removes two whole Base64 groups, so
  // the rest decodes but is no multiple of the 16-byte block. The 48 random bytes are three full
  // blocks, so their length gives nothing away.
  const std::vector<Case> cases = {
      {"not Base64", "%%% not base64 %%%"},
      {"a cipher text cut short", good.substr(0, good.size() - 8)},
      {"one character changed", flipped},
      {"shorter than the check", "tYj97jOX+X5+fe+OanhJ/g=="},  // "0123456789" under these keys
      {"random blocks", engine::crypto::Base64Encode(engine::crypto::RandomBytes(48).value())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The damaged text goes straight into the preferences under the real stored key, so GetString
    // finds an entry and has to reject it.
    prefs().SetString(key, c.stored);
    // A capture per case ties a leaked value to the entry that caused it.
    engine::LogCapture log;
    EXPECT_EQ(DataStore::GetString("refreshToken", "none"), "none");
    EXPECT_FALSE(log.Contains("secret-refresh-value"));
  }
  // Written under other pass phrases: unreadable here, and nothing is lost by looking.
  prefs().SetString(key, good);
  // This is 40 hex digits like the fixture's own, so it counts as a valid pass phrase and does not
  // fall back to the built-in one.
  engine::Settings::Global().Set(DataStore::CIPHER_PASSPHRASE_SETTING,
                                 "1111111111111111111111111111111111111111");
  // The key pass phrase keeps the fixture's value, which leaves the cipher pass phrase as the one
  // setting that differs from those of the write.
  engine::Settings::Global().Set(DataStore::KEY_PASSPHRASE_SETTING,
                                 "00112233445566778899aabbccddeeff00112233");
  EXPECT_EQ(DataStore::GetString("refreshToken", "none"), "none");
  UseFixtureSettings();
  // Reading the value again under the old settings shows that the failed read neither removed nor
  // rewrote the entry.
  EXPECT_EQ(DataStore::GetString("refreshToken", "none"), "secret-refresh-value");
}

TEST_F(StoreTest, ASettingOfTheWrongFormFallsBackToTheBuiltInValue) {
  DataStore::SetString("guest", "True");
  const std::string builtInKey = DataStore::StoredKey("guest");
  // The capture starts before the bad settings are made, so it catches the message whether it
  // comes at Set or at first use.
  engine::LogCapture log;
  engine::Settings::Global().Set(DataStore::SALT_SETTING, "not-hex");
  engine::Settings::Global().Set(DataStore::KEY_PASSPHRASE_SETTING, "short");
  EXPECT_EQ(DataStore::StoredKey("guest"), builtInKey);
  // The value was written under the built-in settings, so it is readable only if the cipher side
  // falls back as well as the key.
  EXPECT_EQ(DataStore::GetString("guest", ""), "True");
  EXPECT_TRUE(log.Contains(DataStore::SALT_SETTING));
  // The log may name the setting but not repeat what was put in it, since a mistyped secret would
  // end up there.
  EXPECT_FALSE(log.Contains("not-hex"));
}

TEST_F(StoreTest, TheRecordStoreReadsOnlyItsOwnRecords) {
  LocalSave::SetObject("LastDeploymentPositions", SquadPositions{{3, 4}, "arena"});
  std::optional<SquadPositions> back =
      LocalSave::GetObject<SquadPositions>("LastDeploymentPositions");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->label, "arena");

  // The entry is intact, but its type name is that of SquadPositions, so asking for another record
  // gives nothing instead of a default-filled one.
  EXPECT_FALSE(LocalSave::GetObject<OtherRecord>("LastDeploymentPositions").has_value());
  EXPECT_FALSE(LocalSave::GetObject<SquadPositions>("Nothing").has_value());

  // Zero bytes after the document are padding; anything else damaged reads as no record.
  std::string doc = std::string(R"({"type":")") + SquadPositions::StaticType().name() +
                    R"(","value":{"label":"z"}})";
  // The document leaves out "x" and must still read, so an absent field is not damage. The zero
  // bytes are built with the count constructor because a literal would end at the first one.
  std::string padded = doc + std::string(40, '\0');
  // LocalSave finds this entry under the plain name, whereas DataStore looks under a derived key.
  prefs().SetString("padded", engine::crypto::Base64Encode(engine::crypto::ToBytes(padded)));
  ASSERT_TRUE(LocalSave::GetObject<SquadPositions>("padded").has_value());
  EXPECT_EQ(LocalSave::GetObject<SquadPositions>("padded")->label, "z");
  // In turn these are text that is not Base64, a document that breaks off after its first key, and
  // a whole document of the right type with text where the list of floats belongs.
  for (const std::string& stored :
       {std::string("!!"), engine::crypto::Base64Encode(engine::crypto::ToBytes("{\"type\":")),
        engine::crypto::Base64Encode(engine::crypto::ToBytes(std::string(R"({"type":")") +
                                                             SquadPositions::StaticType().name() +
                                                             R"(","value":{"x":"many"}})"))}) {
    prefs().SetString("bad", stored);
    EXPECT_FALSE(LocalSave::GetObject<SquadPositions>("bad").has_value()) << stored;
  }
}

}  // namespace
}  // namespace Vestrel::Client::Testing
