#pragma once
// The native text cipher: a small library of our own, in the process, with the C-style pair
// `encrypt` and `decrypt`. Each takes a zero-terminated 8-bit text and returns a newly allocated
// zero-terminated text that the caller releases with std::free, or null when it cannot answer
// (null input; for decrypt, text that is not one of encrypt's answers under the current key).
// decrypt(encrypt(t)) == t for every text t.
//
// Format: "1:" followed by standard Base64 of a random 16-byte initialisation vector and the
// AES-256-CBC (PKCS7) cipher text of t. The key is derived (PBKDF2-HMAC-SHA1) from the setting
// "nativeCipher.passphrase", whose default is build::NATIVE_CIPHER_PASSPHRASE; both sides of an
// exchange need the same pass phrase.
//
// TextCipher is the interface the game uses (PlatformServices::Cipher()); NativeTextCipher wraps
// the library and owns the memory it returns; the test fake is in engine/testing.

#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

namespace native_cipher {
char* encrypt(const char* text);
char* decrypt(const char* text);
}  // namespace native_cipher

class TextCipher {
 public:
  virtual ~TextCipher() = default;
  // Texts with an embedded zero byte are refused: the library works on zero-terminated text.
  virtual Result<std::string> Encrypt(std::string_view text) = 0;
  virtual Result<std::string> Decrypt(std::string_view text) = 0;
};

class NativeTextCipher : public TextCipher {
 public:
  Result<std::string> Encrypt(std::string_view text) override;
  Result<std::string> Decrypt(std::string_view text) override;
};

}  // namespace engine
