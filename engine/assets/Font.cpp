#include "engine/assets/Font.h"

#include <cstring>

#include "engine/core/Log.h"

namespace engine {

VESTREL_TYPE(Font) {}

namespace {
bool StartsWith(const std::vector<uint8_t>& bytes, const char* tag, size_t n = 4) {
  return bytes.size() >= n && std::memcmp(bytes.data(), tag, n) == 0;
}
}  // namespace

Result<std::unique_ptr<Font>> Font::FromBytes(std::string name, std::vector<uint8_t> bytes) {
  // sfnt versions: 0x00010000 and "true" (TrueType), "OTTO" (CFF outlines), "ttcf" (collection).
  const bool known = StartsWith(bytes, "\x00\x01\x00\x00", 4) || StartsWith(bytes, "true") ||
                     StartsWith(bytes, "OTTO") || StartsWith(bytes, "ttcf");
  if (!known || bytes.size() < 12)
    return Fail(Str("the font ", name, " is not a TrueType or OpenType file"));
  auto font = std::make_unique<Font>();
  font->SetName(std::move(name));
  font->bytes_ = std::move(bytes);
  return font;
}

bool Font::IsCollection() const { return StartsWith(bytes_, "ttcf"); }

}  // namespace engine
