#pragma once
// Font: a TrueType or OpenType font file (TTF, OTF or a TTC collection). The renderer opens it at
// the sizes it needs (SDL2_ttf reads from these bytes), so the asset only checks and keeps them.
// Owned by its bundle or resource archive (Asset.h).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Result.h"

namespace engine {

class Font : public Asset {
  VESTREL_OBJECT(Font, Asset)
 public:
  Font() = default;
  // Checks the font file's signature and keeps the bytes.
  static Result<std::unique_ptr<Font>> FromBytes(std::string name, std::vector<uint8_t> bytes);
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  bool IsCollection() const;  // a TTC file: several faces, chosen by index when opened

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace engine
