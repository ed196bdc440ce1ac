#pragma once
// Sprites for tests: solid images made in memory, and "broken art" whose PNG header is fine (so
// its size is known) but whose pixels cannot be decoded.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Sprite.h"

namespace enginetest {

inline std::unique_ptr<engine::Sprite> SolidSprite(std::string name, int width, int height,
                                                   std::vector<uint8_t> rgba = {},
                                                   float pixelsPerUnit = 100,
                                                   engine::Vector2 pivot = {0.5f, 0.5f}) {
  if (rgba.empty()) rgba.assign(static_cast<size_t>(width) * height * 4, 255);
  auto sprite = engine::Sprite::FromImage(std::move(name), engine::PixelImage{width, height, rgba});
  sprite->pixelsPerUnit = pixelsPerUnit;
  sprite->pivot = pivot;
  return sprite;
}

inline std::unique_ptr<engine::Sprite> BrokenSprite(std::string name, uint32_t width,
                                                    uint32_t height) {
  std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                           0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  for (uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<uint8_t>(v >> shift));
  png.insert(png.end(), {8, 6, 0, 0, 0, 0xDE, 0xAD, 0xBE, 0xEF, 'j', 'u', 'n', 'k'});
  auto sprite = engine::Sprite::FromPng(std::move(name), png);
  return sprite ? std::move(sprite.value()) : nullptr;
}

}  // namespace enginetest
