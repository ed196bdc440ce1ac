/*
 * Wraps OpenSSL's EVP calls and adds its own hex and Base64 coding, handing failures back as
 * results instead of throwing. Each operation checks sizes first, because OpenSSL takes lengths as
 * int and reads keys through bare pointers. Both AES directions share one routine, and NewUuid
 * builds on RandomBytes and HexLower. There is no shared state between calls, except that
 * OpenSSL's error queue is emptied when an error text is made.
 */
#include "engine/platform/Crypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <memory>
#include <random>

#include "engine/core/Log.h"

namespace engine::crypto {
namespace {

constexpr char BASE64_ALPHABET[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char HEX_DIGITS[] = "0123456789abcdef";

// Inverse of BASE64_ALPHABET: 'a' gives 26, '0' gives 52. '=' gives -1, so padding in the wrong
// place is refused like any foreign character.
int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// The text of the oldest queued OpenSSL error (and clears the queue), for error results.
std::string OpenSslError(std::string_view what) {
  // Takes the oldest entry, then drops the rest so that they are not blamed for a later, unrelated
  // failure.
  unsigned long code = ERR_get_error();
  ERR_clear_error();
  if (code == 0) return std::string(what);
  char buffer[256];
  ERR_error_string_n(code, buffer, sizeof buffer);
  return Str(what, " (", buffer, ")");
}

// Frees the context on every return path, including the early error returns.
struct CipherContextDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

Result<Bytes> RunAes256Cbc(bool encrypt, std::span<const uint8_t> key, std::span<const uint8_t> iv,
                           std::span<const uint8_t> input) {
  const char* verb = encrypt ? "aes-256-cbc encrypt" : "aes-256-cbc decrypt";
  // OpenSSL gets only a pointer to the key and to the vector, so a shorter buffer would be read
  // past its end.
  if (key.size() != AES256_KEY_SIZE)
    return Fail(Str(verb, ": the key must be 32 bytes, got ", key.size()));
  if (iv.size() != AES_BLOCK_SIZE)
    return Fail(Str(verb, ": the initialisation vector must be 16 bytes, got ", iv.size()));
  // Padding adds 1 to 16 bytes, so real cipher text is never empty and fills whole blocks.
  // Encryption accepts any length, including zero.
  if (!encrypt && (input.empty() || input.size() % AES_BLOCK_SIZE != 0))
    return Fail(
        Str(verb, ": the data must be a non-empty multiple of 16 bytes, got ", input.size()));
  // Leaves room for one extra block, so that written + tail still fits an int.
  if (input.size() > static_cast<size_t>(INT_MAX) - AES_BLOCK_SIZE)
    return Fail(Str(verb, ": the data is too large"));

  CipherContext ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return Fail(OpenSslError(Str(verb, ": out of memory")));
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(),
                        encrypt ? 1 : 0) != 1)
    return Fail(OpenSslError(Str(verb, ": cannot set up the cipher")));

  // One spare block holds the padding: 16 bytes of plain text become 32, and 20 bytes also become
  // 32.
  Bytes output(input.size() + AES_BLOCK_SIZE);
  int written = 0;
  if (EVP_CipherUpdate(ctx.get(), output.data(), &written, input.data(),
                       static_cast<int>(input.size())) != 1)
    return Fail(OpenSslError(Str(verb, ": failed")));
  int tail = 0;
  // The last block is written behind what Update produced. Encrypting 20 bytes gives 16 from
  // Update and 16 here; decrypting checks the padding here and strips it.
  if (EVP_CipherFinal_ex(ctx.get(), output.data() + written, &tail) != 1) {
    ERR_clear_error();
    return Fail(encrypt ? Str(verb, ": failed")
                        : Str(verb, ": bad padding (wrong key or damaged data)"));
  }
  // Cuts off the unused part of the buffer: 32 bytes of cipher text holding 20 bytes of plain text
  // shrink to 20.
  output.resize(static_cast<size_t>(written + tail));
  return output;
}

}  // namespace

Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::string ToText(std::span<const uint8_t> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

std::string HexLower(std::span<const uint8_t> bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    out.push_back(HEX_DIGITS[b >> 4]);
    out.push_back(HEX_DIGITS[b & 0x0f]);
  }
  return out;
}

std::string Base64Encode(std::span<const uint8_t> bytes) {
  std::string out;
  // Rounds up to whole groups of four characters: 4 bytes reserve (4 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // Three bytes form 24 bits, read as four 6-bit indexes from the top. "Man" gives 19, 22, 5 and
    // 46, which is "TWFu".
    uint32_t n = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
    out.push_back(BASE64_ALPHABET[(n >> 18) & 63]);
    out.push_back(BASE64_ALPHABET[(n >> 12) & 63]);
    out.push_back(BASE64_ALPHABET[(n >> 6) & 63]);
    out.push_back(BASE64_ALPHABET[n & 63]);
  }
  // One or two bytes may remain; the missing ones count as zero bits and '=' fills the group. "M"
  // gives "TQ==", "Ma" gives "TWE=".
  size_t rest = bytes.size() - i;
  if (rest > 0) {
    uint32_t n = uint32_t(bytes[i]) << 16;
    if (rest == 2) n |= uint32_t(bytes[i + 1]) << 8;
    out.push_back(BASE64_ALPHABET[(n >> 18) & 63]);
    out.push_back(BASE64_ALPHABET[(n >> 12) & 63]);
    out.push_back(rest == 2 ? BASE64_ALPHABET[(n >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

Result<Bytes> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0)
    return Fail(Str("base64: the length ", text.size(), " is not a multiple of 4"));
  // At most two '=' are taken off the end; a third stays in the data and fails in Base64Value.
  // Empty text passes and decodes to no bytes.
  size_t padding = 0;
  if (!text.empty() && text.back() == '=')
    padding = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
  Bytes out;
  out.reserve(text.size() / 4 * 3);
  const size_t dataChars = text.size() - padding;
  uint32_t accumulator = 0;
  int bits = 0;
  for (size_t i = 0; i < dataChars; ++i) {
    int value = Base64Value(text[i]);
    if (value < 0) return Fail(Str("base64: invalid character at position ", i));
    // Older bits fall off the top of the unsigned value harmlessly, since only the lowest `bits`
    // bits are still needed and that count never exceeds 12.
    accumulator = (accumulator << 6) | static_cast<uint32_t>(value);
    bits += 6;
    // A byte is emitted as soon as eight bits are there. For "TQ==" two characters bring 12 bits:
    // one byte comes out and the last four bits are dropped.
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<uint8_t>((accumulator >> bits) & 0xff));
    }
  }
  return out;
}

Result<std::string> Md5Hex(std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr) != 1)
    return Fail(OpenSslError("md5: digest failed"));
  // OpenSSL sets `length` to the 16 bytes of an MD5 digest, so only the filled part of the larger
  // buffer is printed.
  return HexLower(std::span<const uint8_t>(digest, length));
}

Result<Bytes> Pbkdf2HmacSha1(std::string_view passphrase, std::span<const uint8_t> salt,
                             int iterations, size_t length) {
  // The sizes are checked before the casts to int below, which would otherwise change large
  // values.
  if (iterations < 1)
    return Fail(Str("pbkdf2: the iteration count must be at least 1, got ", iterations));
  if (length == 0 || length > static_cast<size_t>(INT_MAX))
    return Fail(Str("pbkdf2: invalid output length ", length));
  if (passphrase.size() > static_cast<size_t>(INT_MAX) ||
      salt.size() > static_cast<size_t>(INT_MAX))
    return Fail("pbkdf2: input too large");
  Bytes out(length);
  if (PKCS5_PBKDF2_HMAC(passphrase.data(), static_cast<int>(passphrase.size()), salt.data(),
                        static_cast<int>(salt.size()), iterations, EVP_sha1(),
                        static_cast<int>(length), out.data()) != 1)
    return Fail(OpenSslError("pbkdf2: derivation failed"));
  return out;
}

Result<Bytes> Aes256CbcEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                               std::span<const uint8_t> plain) {
  return RunAes256Cbc(true, key, iv, plain);
}

Result<Bytes> Aes256CbcDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                               std::span<const uint8_t> cipher) {
  return RunAes256Cbc(false, key, iv, cipher);
}

Result<Bytes> RandomBytes(size_t count) {
  Bytes out(count);
  // Zero bytes is a valid request and does not touch OpenSSL.
  if (count == 0) return out;
  if (count > static_cast<size_t>(INT_MAX)) return Fail("random: too many bytes requested");
  if (RAND_bytes(out.data(), static_cast<int>(count)) != 1)
    return Fail(OpenSslError("random: the secure random source failed"));
  return out;
}

// Always returns an identifier: when RandomBytes fails it logs a warning and fills the bytes
// another way.
std::string NewUuid() {
  uint8_t b[16];
  Result<Bytes> random = RandomBytes(sizeof b);
  if (random) {
    std::copy(random->begin(), random->end(), b);
  } else {
    // The kernel's source behind random_device is as good; OpenSSL failing here is rare enough
    // that an identifier is better than none.
    Log::Warning(Str(random.errorMessage(), "; using the system random device for a UUID"));
    std::random_device device;
    // Each draw supplies one byte, its lowest eight bits.
    for (uint8_t& byte : b) byte = static_cast<uint8_t>(device());
  }
  // Only the marker bits are replaced and the rest stays random: 0xab becomes 0x4b here, and 0xff
  // becomes 0xbf in the next line.
  b[6] = static_cast<uint8_t>((b[6] & 0x0f) | 0x40);  // version 4
  b[8] = static_cast<uint8_t>((b[8] & 0x3f) | 0x80);  // RFC 4122 variant
  std::string hex = HexLower(b);
  // Groups of 8, 4, 4, 4 and 12 digits use up all 32; four hyphens make 36 characters.
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
         hex.substr(16, 4) + "-" + hex.substr(20, 12);
}

}  // namespace engine::crypto
