#pragma once
// Hashes, key derivation, the block cipher and encodings over OpenSSL 3 (EVP). Every operation
// that can fail returns a Result; none of them throws or aborts on bad input, and none writes
// keys, pass phrases or plain texts to the log. Stateless and safe to call from any thread.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine::crypto {

using Bytes = std::vector<uint8_t>;

inline constexpr size_t AES256_KEY_SIZE = 32;
inline constexpr size_t AES_BLOCK_SIZE = 16;

// The bytes of a text as stored (UTF-8 text stays UTF-8) and back.
Bytes ToBytes(std::string_view text);
std::string ToText(std::span<const uint8_t> bytes);

// Two lower-case hexadecimal digits per byte.
std::string HexLower(std::span<const uint8_t> bytes);

// Standard Base64 (RFC 4648 alphabet with '+' and '/', padded with '=').
std::string Base64Encode(std::span<const uint8_t> bytes);
// Strict: the length must be a multiple of four, only the alphabet and at most two trailing '='
// are accepted (no white space). Anything else is an error naming the first bad position.
Result<Bytes> Base64Decode(std::string_view text);

// The MD5 digest of `data` as 32 lower-case hexadecimal digits.
Result<std::string> Md5Hex(std::string_view data);

// PBKDF2 with HMAC-SHA1 (RFC 8018) of `passphrase` and `salt`, `length` bytes of output.
Result<Bytes> Pbkdf2HmacSha1(std::string_view passphrase, std::span<const uint8_t> salt,
                             int iterations, size_t length);

// AES-256 in CBC mode with PKCS7 padding. The key is 32 bytes, the initialisation vector 16.
// Decrypting with the wrong key or of damaged data is an error result when the padding does not
// check out; like any unauthenticated cipher it can, rarely, yield garbage that happens to end in
// valid padding, so callers that must detect tampering keep an integrity check of their own.
Result<Bytes> Aes256CbcEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                               std::span<const uint8_t> plain);
Result<Bytes> Aes256CbcDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                               std::span<const uint8_t> cipher);

// `count` bytes from the operating system's secure random source.
Result<Bytes> RandomBytes(size_t count);

// A random (version 4) UUID in the 36-character lower-case hyphenated form,
// "xxxxxxxx-xxxx-4xxx-Nxxx-xxxxxxxxxxxx" with N one of 8, 9, a, b.
std::string NewUuid();

}  // namespace engine::crypto
