#pragma once
// DataStore: the encrypted entries of the preferences store that hold the sign-in state (refresh
// token, platform identity, guest identity). Keys are hashed and values encrypted with an
// integrity suffix, so stored entries are neither readable nor editable by hand:
//
//   preference key    MakeHash(key + saltForKey)
//   preference value  Base64(AES-256-CBC-PKCS7(keys, iv, UTF-8(value + MakeHash(value))))
//
// where MakeHash is the MD5 digest in 32 lower-case hexadecimal digits, saltForKey is the Base64
// of 16 bytes of PBKDF2-HMAC-SHA1 (1000 rounds) over the key pass phrase and the salt, and keys
// and iv are the first 32 and next 16 bytes of one PBKDF2-HMAC-SHA1 run over the cipher pass
// phrase and the same salt. The same key and iv serve every entry.
//
// The two pass phrases and the salt are settings (names below) whose defaults are the values
// every build so far has used, so entries written before stay readable; a setting that is not of
// the expected form is ignored with a log line. No key, pass phrase or value is ever logged.
//
// Reading never fails towards the caller: an entry that is absent, empty, not Base64, does not
// decrypt, is shorter than the suffix or whose suffix does not match reads as the empty text,
// and GetString then gives the caller's default (the sign-in code treats that as no account).
// The derived values are computed on first use and again only when the settings change.
// Frame loop only; entries are written to disk with the preferences store's end-of-frame save.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/platform/Crypto.h"

namespace Vestrel::Client::Utils {

class DataStore {
 public:
  static constexpr int keySize = 256;    // cipher key, bits
  static constexpr int blockSize = 128;  // cipher block and iv, bits
  static constexpr int hashLength = 32;  // characters of the integrity suffix

  // Settings and their built-in defaults (40 hexadecimal characters each; the salt is 8 bytes
  // written as 16 hexadecimal digits).
  static constexpr std::string_view KEY_PASSPHRASE_SETTING = "dataStore.keyPassphrase";
  static constexpr std::string_view CIPHER_PASSPHRASE_SETTING = "dataStore.cipherPassphrase";
  static constexpr std::string_view SALT_SETTING = "dataStore.salt";
  static constexpr std::string_view DEFAULT_KEY_PASSPHRASE =
      "5f2c9a41d7e06b83c4a19e5d20f7b6318ac94e07";
  static constexpr std::string_view DEFAULT_CIPHER_PASSPHRASE =
      "c81e4b7a09d3f62e5a1c8047b9d2e6f30a5c71b8";
  static constexpr std::string_view DEFAULT_SALT = "3a7c1e9b5d2f8046";

  static void SetString(std::string_view key, std::string_view value);
  // The stored text, or `defaultValue` when the store yields the empty text.
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});

  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetDouble(std::string_view key, double value);
  // The stored text read as that number, or `defaultValue` when empty or not a number.
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0);
  static double GetDouble(std::string_view key, double defaultValue = 0);

  // Records, serialised as LocalSave does, encrypted like any other value.
  template <typename T>
  static void SetObject(std::string_view key, const T& record);
  template <typename T>
  static std::optional<T> GetObject(std::string_view key);

  // Asks the preferences store to write itself to storage now.
  static void SafelySaveToDisk();

  static void SetSecurityValue(std::string_view key, std::string_view value);
  // The empty text when nothing valid is stored.
  static std::string GetSecurityValue(std::string_view key);

  // 32 lower-case hexadecimal digits of the MD5 digest of the UTF-8 bytes.
  static std::string MakeHash(std::string_view text);

  static engine::Result<engine::crypto::Bytes> Encrypt(const engine::crypto::Bytes& plain);
  static engine::Result<engine::crypto::Bytes> Decrypt(const engine::crypto::Bytes& cipher);
  // Text forms: UTF-8 and Base64.
  static engine::Result<std::string> Encrypt(std::string_view plain);
  static engine::Result<std::string> Decrypt(std::string_view base64);

  // The preference key under which `key` is stored.
  static std::string StoredKey(std::string_view key);
};

}  // namespace Vestrel::Client::Utils

#include "client/util/LocalSave.h"

namespace Vestrel::Client::Utils {

template <typename T>
void DataStore::SetObject(std::string_view key, const T& record) {
  SetSecurityValue(key, LocalSave::Serialise(record));
}

template <typename T>
std::optional<T> DataStore::GetObject(std::string_view key) {
  return LocalSave::Deserialise<T>(GetSecurityValue(key));
}

}  // namespace Vestrel::Client::Utils
