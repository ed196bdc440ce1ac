#pragma once
// Font: a TrueType or OpenType font file (TTF, OTF or a TTC collection). The renderer opens it at
// the sizes it needs (SDL2_ttf reads from these bytes), so the asset only checks and keeps them.
// A font from a bundle or the resources checks its signature when loaded and reads the rest of
// its file on first use (the CJK fonts are tens of megabytes that most loads never draw with).
// Owned by its bundle or resource archive (Asset.h). Frame loop only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Result.h"

namespace engine {

class Font : public Asset {
  VESTREL_OBJECT(Font, Asset)
 public:
  using ByteSource = std::function<Result<std::vector<uint8_t>>()>;
  // What a signature check needs of a file.
  static constexpr size_t HEAD_BYTES = 12;

  Font() = default;
  // Checks the font file's signature and keeps the bytes.
  static Result<std::unique_ptr<Font>> FromBytes(std::string name, std::vector<uint8_t> bytes);
  // Checks the signature in `head` (the file's first HEAD_BYTES) now; `read` gives the whole file
  // on the first call of bytes().
  static Result<std::unique_ptr<Font>> Deferred(std::string name, std::vector<uint8_t> head,
                                                ByteSource read);

  // The file. A deferred font reads it here the first time; a read that fails, or gives a file
  // with another signature, is logged once and leaves the font without bytes (no face opens).
  const std::vector<uint8_t>& bytes() const;
  bool loaded() const { return !source_; }  // the bytes are in memory (or failed to read)
  bool IsCollection() const;  // a TTC file: several faces, chosen by index when opened

 private:
  mutable std::vector<uint8_t> bytes_;
  mutable ByteSource source_;
  std::vector<uint8_t> head_;
};

}  // namespace engine
