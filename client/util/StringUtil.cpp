/*
 * Builds random texts by picking characters one at a time from a fixed alphabet.
 */
#include "client/util/StringUtil.h"

#include <string_view>

#include "engine/core/Random.h"

namespace Vestrel::Client::Utils {

std::string StringUtil::RandomString(int length) {
  const std::string_view chars = CHARS;
  std::string out;
  if (length <= 0) return out;
  out.reserve(static_cast<size_t>(length));
  // Range must leave out its upper bound: of 62 characters the last has index 61.
  for (int i = 0; i < length; ++i)
    out += chars[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(chars.size())))];
  return out;
}

}  // namespace Vestrel::Client::Utils
