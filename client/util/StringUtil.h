#pragma once
// Random texts (identifiers for guest accounts and the like).

#include <string>

namespace Vestrel::Client::Utils {

class StringUtil {
 public:
  static constexpr const char* CHARS =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

  // `length` characters, each drawn independently and uniformly from CHARS with the engine's
  // random source (engine::Random); empty for a length of 0 or less.
  static std::string RandomString(int length);
};

}  // namespace Vestrel::Client::Utils
