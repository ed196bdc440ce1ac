/*
 * Encrypts text to a printable string and back, through two C-style functions that
 * NativeTextCipher wraps. encrypt joins a fresh random vector and the AES output, codes them as
 * Base64 and puts a format prefix in front; decrypt undoes these steps in reverse. Both take the
 * key from CurrentKey, which caches it for the pass phrase in the settings. They answer null on
 * any failure, and CallLibrary turns that into an error result and frees the returned buffer.
 */
#include "engine/platform/NativeTextCipher.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Settings.h"

namespace engine {
namespace native_cipher {
namespace {

constexpr std::string_view FORMAT_PREFIX = "1:";
// Salt and iteration count shape the key: after changing either, texts encrypted earlier no longer
// decrypt.
constexpr std::string_view KEY_SALT = "vestrel.native-cipher";
constexpr int KEY_ITERATIONS = 1000;

// The key for the current pass phrase, derived once per pass phrase.
Result<crypto::Bytes> CurrentKey() {
  static std::mutex mutex;
  static std::string derivedFor;
  static crypto::Bytes key;
  std::string passphrase = Settings::Global().GetString(build::NATIVE_CIPHER_PASSPHRASE_SETTING,
                                                        build::NATIVE_CIPHER_PASSPHRASE);
  // Guards the cached key and its pass phrase, which all threads share. The caller gets a copy
  // made while the lock is held.
  std::lock_guard lock(mutex);
  if (key.empty() || passphrase != derivedFor) {
    Result<crypto::Bytes> derived = crypto::Pbkdf2HmacSha1(passphrase, crypto::ToBytes(KEY_SALT),
                                                           KEY_ITERATIONS, crypto::AES256_KEY_SIZE);
    // A failed derivation returns before the cache is touched, so the old key and pass phrase
    // still match.
    if (!derived) return derived;
    key = std::move(derived).value();
    derivedFor = std::move(passphrase);
  }
  return key;
}

// Uses malloc because CallLibrary releases the answer with free; the extra byte holds the
// terminator.
char* Allocate(std::string_view text) {
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  if (!out) return nullptr;
  std::memcpy(out, text.data(), text.size());
  out[text.size()] = '\0';
  return out;
}

}  // namespace

char* encrypt(const char* text) {
  if (!text) return nullptr;
  Result<crypto::Bytes> key = CurrentKey();
  Result<crypto::Bytes> iv = crypto::RandomBytes(crypto::AES_BLOCK_SIZE);
  if (!key || !iv) return nullptr;
  Result<crypto::Bytes> sealed =
      crypto::Aes256CbcEncrypt(*key, *iv, crypto::ToBytes(std::string_view(text)));
  if (!sealed) return nullptr;
  // The vector goes first so that decrypt can find it. A 5-byte text gives 16 + 16 = 32 bytes, 44
  // Base64 characters, and 46 with the prefix.
  crypto::Bytes packed = std::move(iv).value();
  packed.insert(packed.end(), sealed->begin(), sealed->end());
  return Allocate(std::string(FORMAT_PREFIX) + crypto::Base64Encode(packed));
}

char* decrypt(const char* text) {
  if (!text) return nullptr;
  std::string_view input(text);
  if (!input.starts_with(FORMAT_PREFIX)) return nullptr;
  Result<crypto::Bytes> packed = crypto::Base64Decode(input.substr(FORMAT_PREFIX.size()));
  // The shortest valid input is the vector plus one block, which is what an empty text encrypts
  // to.
  if (!packed || packed->size() < 2 * crypto::AES_BLOCK_SIZE) return nullptr;
  Result<crypto::Bytes> key = CurrentKey();
  if (!key) return nullptr;
  std::span<const uint8_t> all(*packed);
  Result<crypto::Bytes> plain = crypto::Aes256CbcDecrypt(*key, all.first(crypto::AES_BLOCK_SIZE),
                                                         all.subspan(crypto::AES_BLOCK_SIZE));
  if (!plain) return nullptr;
  // A zero byte cannot come out of a zero-terminated input; finding one means a wrong key that
  // happened to leave valid padding.
  if (std::memchr(plain->data(), 0, plain->size())) return nullptr;
  return Allocate(crypto::ToText(*plain));
}

}  // namespace native_cipher

namespace {

using CipherFunction = char* (*)(const char*);

Result<std::string> CallLibrary(CipherFunction function, std::string_view text, const char* verb) {
  // The C functions stop at the first zero byte, so the rest of such a text would be lost
  // silently.
  if (text.find('\0') != std::string_view::npos)
    return Fail(Str("native cipher: cannot ", verb, " a text with a zero byte"));
  std::string terminated(text);
  char* answer = function(terminated.c_str());
  if (!answer) return Fail(Str("native cipher: ", verb, " failed"));
  // Copied before the buffer is freed.
  std::string result(answer);
  std::free(answer);
  return result;
}

}  // namespace

Result<std::string> NativeTextCipher::Encrypt(std::string_view text) {
  return CallLibrary(native_cipher::encrypt, text, "encrypt");
}

Result<std::string> NativeTextCipher::Decrypt(std::string_view text) {
  return CallLibrary(native_cipher::decrypt, text, "decrypt");
}

}  // namespace engine
