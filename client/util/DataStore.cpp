/*
 * Stores text and numbers in the preferences store under hashed keys, encrypting each value
 * together with a digest that is checked on reading. The typed setters turn their value into text
 * and pass it to SetSecurityValue; the typed getters start from GetSecurityValue and fall back to
 * the caller's default. Both directions take their keys from Current(), which keeps one derived
 * set in a function-local static and rebuilds it when the settings text differs. Failures are
 * logged here and do not reach callers of the setters and getters.
 */
#include "client/util/DataStore.h"

#include <climits>
#include <cmath>
#include <optional>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "engine/platform/TextParse.h"

namespace Vestrel::Client::Utils {
namespace {

namespace crypto = engine::crypto;

constexpr int PBKDF2_ROUNDS = 1000;
constexpr size_t SALT_BYTES = 8;

// An empty text passes, so callers check the length as well.
bool IsHex(std::string_view text) {
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

// Needs a character that IsHex accepts; anything else would give a meaningless number. 'B' gives 1
// + 10 = 11.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// The setting's value when it has the expected form, else the default (with a log line that
// names the setting, never its value).
std::string PassPhrase(std::string_view setting, const std::string& value,
                       std::string_view fallback) {
  if (value.size() == 40 && IsHex(value)) return value;
  engine::Log::Warning(engine::Str("DataStore: the setting ", setting,
                                   " is not 40 hexadecimal characters; using the built-in one"));
  return std::string(fallback);
}

// Takes its argument by value so that a malformed setting can be replaced in place; the default
// then goes through the same decoding loop.
crypto::Bytes Salt(std::string value) {
  if (value.size() != SALT_BYTES * 2 || !IsHex(value)) {
    engine::Log::Warning(engine::Str("DataStore: the setting ", DataStore::SALT_SETTING,
                                     " is not 16 hexadecimal digits; using the built-in one"));
    value = std::string(DataStore::DEFAULT_SALT);
  }
  crypto::Bytes salt;
  // Two digits make one byte, high digit first: "7f" gives 7 * 16 + 15 = 127.
  for (size_t i = 0; i < SALT_BYTES; ++i)
    salt.push_back(static_cast<uint8_t>(HexDigit(value[2 * i]) * 16 + HexDigit(value[2 * i + 1])));
  return salt;
}

// The values derived from the settings: computed on first use, and again when the settings
// that they come from change (tests, a changed settings file).
struct Derived {
  std::string settings;  // the three settings as read, to notice a change
  std::string saltForKey;
  crypto::Bytes keys, iv;
  // True only once all the derived fields are filled; Encrypt and Decrypt test it before using the
  // keys.
  bool ok = false;
};

// The reference points at the static, so a later call after a settings change overwrites what it
// refers to. Callers use it at once and do not keep it.
const Derived& Current() {
  static std::optional<Derived> derived;
  const engine::Settings& settings = engine::Settings::Global();
  std::string keyPhrase =
      settings.GetString(DataStore::KEY_PASSPHRASE_SETTING, DataStore::DEFAULT_KEY_PASSPHRASE);
  std::string cipherPhrase = settings.GetString(DataStore::CIPHER_PASSPHRASE_SETTING,
                                                DataStore::DEFAULT_CIPHER_PASSPHRASE);
  std::string saltText = settings.GetString(DataStore::SALT_SETTING, DataStore::DEFAULT_SALT);
  // The raw settings are compared, before the form checks, so a malformed setting is logged once
  // per change and not on every access. The line breaks keep "ab" + "c" distinct from "a" + "bc".
  std::string read = keyPhrase + '\n' + cipherPhrase + '\n' + saltText;
  if (derived && derived->settings == read) return *derived;
  // Replaced before anything is derived, with ok still false. If the derivation fails, later calls
  // with the same settings return this entry at once and do not repeat the rounds.
  derived = Derived{read};
  keyPhrase =
      PassPhrase(DataStore::KEY_PASSPHRASE_SETTING, keyPhrase, DataStore::DEFAULT_KEY_PASSPHRASE);
  cipherPhrase = PassPhrase(DataStore::CIPHER_PASSPHRASE_SETTING, cipherPhrase,
                            DataStore::DEFAULT_CIPHER_PASSPHRASE);
  crypto::Bytes salt = Salt(saltText);
  constexpr size_t keyBytes = DataStore::keySize / 8, ivBytes = DataStore::blockSize / 8;
  engine::Result<crypto::Bytes> forKey =
      crypto::Pbkdf2HmacSha1(keyPhrase, salt, PBKDF2_ROUNDS, DataStore::blockSize / 8);
  // One run of 32 + 16 = 48 bytes, split below into key and iv. Changing the length or order of
  // the parts would make existing entries unreadable.
  engine::Result<crypto::Bytes> stream =
      crypto::Pbkdf2HmacSha1(cipherPhrase, salt, PBKDF2_ROUNDS, keyBytes + ivBytes);
  if (!forKey || !stream) {
    engine::Log::Error("DataStore: the store keys cannot be derived; entries read as empty");
    return *derived;
  }
  derived->saltForKey = crypto::Base64Encode(forKey.value());
  derived->keys.assign(stream->begin(), stream->begin() + keyBytes);
  derived->iv.assign(stream->begin() + keyBytes, stream->end());
  derived->ok = true;
  return *derived;
}

template <typename N>
std::string NumberText(N value) {
  // The classic locale keeps the decimal point a '.' and leaves out digit grouping whatever the
  // global locale is. 9 and 17 significant digits are enough for a float and a double to read back
  // unchanged: 0.1f is written as 0.100000001. Integers ignore the precision.
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out.precision(std::is_same_v<N, float> ? 9 : 17);
  out << value;
  return out.str();
}

}  // namespace

// Empty when the digest fails. GetSecurityValue compares against a 32-character suffix, so an
// empty hash there counts as a failed check.
std::string DataStore::MakeHash(std::string_view text) {
  engine::Result<std::string> digest = crypto::Md5Hex(text);
  return digest ? digest.value() : std::string();
}

// Depends on the key pass phrase and the salt: after a change to either, entries are looked up
// under other names and the old ones are no longer found.
std::string DataStore::StoredKey(std::string_view key) {
  return MakeHash(std::string(key) + Current().saltForKey);
}

engine::Result<crypto::Bytes> DataStore::Encrypt(const crypto::Bytes& plain) {
  const Derived& d = Current();
  if (!d.ok) return engine::Fail("the store keys are not available");
  return crypto::Aes256CbcEncrypt(d.keys, d.iv, plain);
}

engine::Result<crypto::Bytes> DataStore::Decrypt(const crypto::Bytes& cipher) {
  const Derived& d = Current();
  if (!d.ok) return engine::Fail("the store keys are not available");
  return crypto::Aes256CbcDecrypt(d.keys, d.iv, cipher);
}

engine::Result<std::string> DataStore::Encrypt(std::string_view plain) {
  engine::Result<crypto::Bytes> cipher = Encrypt(crypto::ToBytes(plain));
  if (!cipher) return cipher.error();
  return crypto::Base64Encode(cipher.value());
}

// Both failures are reported as Malformed with a short reason, which GetSecurityValue puts in its
// log line.
engine::Result<std::string> DataStore::Decrypt(std::string_view base64) {
  engine::Result<crypto::Bytes> cipher = crypto::Base64Decode(base64);
  if (!cipher) return engine::Fail(engine::ErrorKind::Malformed, "the entry is not Base64");
  engine::Result<crypto::Bytes> plain = Decrypt(cipher.value());
  if (!plain) return engine::Fail(engine::ErrorKind::Malformed, "the entry does not decrypt");
  return crypto::ToText(plain.value());
}

// The digest is appended before encryption, so it is hidden along with the value. A 5-byte value
// becomes 37 bytes, is padded to 48 and ends up as 64 Base64 characters.
void DataStore::SetSecurityValue(std::string_view key, std::string_view value) {
  std::string text(value);
  text += MakeHash(value);
  engine::Result<std::string> stored = Encrypt(text);
  // Returning here leaves an earlier entry under the same key as it was.
  if (!stored) {
    engine::Log::Error(
        engine::Str("DataStore: an entry cannot be stored: ", stored.errorMessage()));
    return;
  }
  engine::Preferences::Shared().SetString(StoredKey(key), stored.value());
}

std::string DataStore::GetSecurityValue(std::string_view key) {
  std::string stored = engine::Preferences::Shared().GetString(StoredKey(key));
  // Nothing stored is an ordinary case and is not logged, unlike the failures below.
  if (stored.empty()) return {};
  engine::Result<std::string> text = Decrypt(stored);
  if (!text) {
    // The key is the caller's name for the entry, not a secret; the value is never logged.
    engine::Log::Warning(
        engine::Str("DataStore: the entry \"", key, "\" is damaged (", text.errorMessage(), ")"));
    return {};
  }
  const std::string& plain = text.value();
  // Without this check the unsigned subtraction below would wrap. Exactly 32 characters is valid:
  // it is a stored empty value.
  if (plain.size() < static_cast<size_t>(hashLength)) {
    engine::Log::Warning(engine::Str("DataStore: the entry \"", key, "\" is too short"));
    return {};
  }
  // The suffix has a fixed length and is cut from the end, so no separator is needed and the value
  // may hold any characters: 37 splits into 5 and 32.
  std::string body = plain.substr(0, plain.size() - hashLength);
  if (MakeHash(body) != plain.substr(plain.size() - hashLength)) {
    engine::Log::Warning(engine::Str("DataStore: the entry \"", key, "\" fails its check"));
    return {};
  }
  return body;
}

void DataStore::SetString(std::string_view key, std::string_view value) {
  SetSecurityValue(key, value);
}

// A stored empty text cannot be told from a missing entry; both give the default.
std::string DataStore::GetString(std::string_view key, std::string_view defaultValue) {
  std::string value = GetSecurityValue(key);
  return value.empty() ? std::string(defaultValue) : value;
}

void DataStore::SetInt(std::string_view key, int value) {
  SetSecurityValue(key, NumberText(value));
}
void DataStore::SetFloat(std::string_view key, float value) {
  SetSecurityValue(key, NumberText(value));
}
void DataStore::SetDouble(std::string_view key, double value) {
  SetSecurityValue(key, NumberText(value));
}

int DataStore::GetInt(std::string_view key, int defaultValue) {
  // Parsed as a wider type so that the range can be checked before narrowing: "3000000000" gives
  // the default, not a wrapped number.
  std::optional<long long> value = engine::text::ParseInteger(GetSecurityValue(key));
  if (!value || *value < INT_MIN || *value > INT_MAX) return defaultValue;
  return static_cast<int>(*value);
}

float DataStore::GetFloat(std::string_view key, float defaultValue) {
  // Parsed as a double, then narrowed; a number too large for a float, such as 1e300, gives the
  // default.
  std::optional<double> value = engine::text::ParseDouble(GetSecurityValue(key));
  return value && std::isfinite(static_cast<float>(*value)) ? static_cast<float>(*value)
                                                            : defaultValue;
}

double DataStore::GetDouble(std::string_view key, double defaultValue) {
  std::optional<double> value = engine::text::ParseDouble(GetSecurityValue(key));
  return value ? *value : defaultValue;
}

void DataStore::SafelySaveToDisk() {
  if (engine::Result<void> saved = engine::Preferences::Shared().Save(); !saved)
    engine::Log::Error(engine::Str("DataStore: the store cannot be saved: ", saved.errorMessage()));
}

}  // namespace Vestrel::Client::Utils
