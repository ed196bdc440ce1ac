#pragma once
// EncryptionTest: a developer test component (developer builds only, the build option
// VESTREL_DEVELOPER_TOOLS) for the native text cipher. EncryptTest percent-encodes a fixed Korean
// sentence (UTF-8 bytes; everything but letters, digits and "-_.~" escaped), hands it to the
// cipher's encrypt and the answer to its decrypt, percent-decodes what comes back and writes each
// step to the debug log; the last line equals the sentence when the library works. The request
// layer does not use the cipher. In a release build it only logs that the tools are not offered.

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"

namespace Vestrel {

class EncryptionTest : public engine::Behaviour {
  VESTREL_OBJECT(EncryptionTest, engine::Behaviour)
 public:
  static constexpr std::string_view TEST_SENTENCE =
      "아아 테스트 입니다 반갑습니다 안녕하세요 하하하하하 도레미파솔라시도";

  // Returns the sentence as it came back (empty when a step failed).
  std::string EncryptTest();

  static std::string EscapeDataString(std::string_view text);
  // Undoes EscapeDataString; a "%" not followed by two hexadecimal digits stays as it is.
  static std::string UnescapeDataString(std::string_view text);
};

}  // namespace Vestrel
