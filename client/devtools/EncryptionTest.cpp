/*
 * Sends a fixed sentence through percent-encoding, the native cipher and back, so that the result
 * can be compared with the input. The encoding hands the cipher plain ASCII only, whatever the
 * sentence contains. Each step needs the result of the one before, and a cipher failure ends the
 * run with an empty text.
 */
#include "client/devtools/EncryptionTest.h"

#include "client/net/Config.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"

namespace Vestrel {

namespace {

// Returns -1 for anything that is not a hexadecimal digit; UnescapeDataString relies on this to
// leave malformed escapes alone.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string EncryptionTest::EscapeDataString(std::string_view text) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  // The worst case is three characters for each byte, so the text never has to grow while it is
  // built.
  out.reserve(text.size() * 3);
  for (char c : text) {
    // A plain char may be signed, and a UTF-8 byte above 0x7F would then be negative and give a
    // negative index into HEX.
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' ||
                            byte == '.' || byte == '~';
    if (unreserved) {
      out += c;
    } else {
      out += '%';
      // The high half comes first: byte 0xEC gives 14 and 12, so "%EC" is written.
      out += HEX[byte >> 4];
      out += HEX[byte & 0x0F];
    }
  }
  return out;
}

std::string EncryptionTest::UnescapeDataString(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text. For "%41" at 0, 2 < 3 holds and the result is 4 * 16 +
    // 1 = 65, "A"; for "%4", 2 < 2 fails and the percent sign is copied as it is.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        // Skips the two digits; the loop's own step then passes the percent sign.
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string EncryptionTest::EncryptTest() {
  if (!Client::Config::DEVELOPER_TOOLS) {
    engine::Log::Warning("EncryptionTest: the developer tools are not offered in this build");
    return {};
  }
  const std::string encoded = EscapeDataString(TEST_SENTENCE);
  engine::Log::Info(encoded);
  engine::TextCipher& cipher = engine::PlatformServices::Cipher();
  engine::Result<std::string> encrypted = cipher.Encrypt(encoded);
  if (!encrypted) {
    engine::Log::Error("EncryptionTest: encrypt failed: " + encrypted.errorMessage());
    return {};
  }
  engine::Log::Info(encrypted.value());
  engine::Result<std::string> decrypted = cipher.Decrypt(encrypted.value());
  if (!decrypted) {
    engine::Log::Error("EncryptionTest: decrypt failed: " + decrypted.errorMessage());
    return {};
  }
  std::string sentence = UnescapeDataString(decrypted.value());
  engine::Log::Info(sentence);
  return sentence;
}

VESTREL_TYPE(EncryptionTest) { type.Method("EncryptTest", &EncryptionTest::EncryptTest); }

}  // namespace Vestrel
