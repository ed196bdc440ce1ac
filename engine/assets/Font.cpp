/*
 * Recognises font data by its leading bytes and hands out the whole file, held from the start or
 * read on demand. Both factories run the same signature test and store the leading bytes in head_,
 * so IsCollection() can answer without the rest. A pending source_ marks a font whose file is
 * still to be read; bytes() uses it up and compares the result with head_.
 */
#include "engine/assets/Font.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

VESTREL_TYPE(Font) {}

namespace {
// The length is passed in because a tag may contain zero bytes, at which a string comparison would
// stop.
bool StartsWith(const std::vector<uint8_t>& bytes, const char* tag, size_t n = 4) {
  return bytes.size() >= n && std::memcmp(bytes.data(), tag, n) == 0;
}

// sfnt versions: 0x00010000 and "true" (TrueType), "OTTO" (CFF outlines), "ttcf" (collection).
bool HasFontSignature(const std::vector<uint8_t>& bytes) {
  const bool known = StartsWith(bytes, "\x00\x01\x00\x00", 4) || StartsWith(bytes, "true") ||
                     StartsWith(bytes, "OTTO") || StartsWith(bytes, "ttcf");
  return known && bytes.size() >= Font::HEAD_BYTES;
}

}  // namespace

Result<std::unique_ptr<Font>> Font::FromBytes(std::string name, std::vector<uint8_t> bytes) {
  if (!HasFontSignature(bytes))
    return Fail(Str("the font ", name, " is not a TrueType or OpenType file"));
  auto font = std::make_unique<Font>();
  font->SetName(std::move(name));
  font->head_.assign(bytes.begin(), bytes.begin() + HEAD_BYTES);
  font->bytes_ = std::move(bytes);
  return font;
}

Result<std::unique_ptr<Font>> Font::Deferred(std::string name, std::vector<uint8_t> head,
                                             ByteSource read) {
  if (!HasFontSignature(head))
    return Fail(Str("the font ", name, " is not a TrueType or OpenType file"));
  auto font = std::make_unique<Font>();
  font->SetName(std::move(name));
  font->head_ = std::move(head);
  font->source_ = std::move(read);
  return font;
}

const std::vector<uint8_t>& Font::bytes() const {
  if (!source_) return bytes_;
  // The source is taken out before it runs, so it is called at most once whatever the outcome. The
  // explicit null is needed because a moved-from std::function has an unspecified state.
  ByteSource read = std::move(source_);
  source_ = nullptr;
  Result<std::vector<uint8_t>> file = read();
  if (!file) {
    Log::Error(Str("the font ", name(), " cannot be read: ", file.errorMessage()));
  } else if (file->size() < HEAD_BYTES || !std::equal(head_.begin(), head_.end(), file->begin())) {
    Log::Error(Str("the font ", name(), " changed since it was checked; it is not used"));
  } else {
    bytes_ = std::move(file.value());
  }
  return bytes_;
}

bool Font::IsCollection() const { return StartsWith(head_, "ttcf"); }

}  // namespace engine
