#pragma once
// Texture: an image asset. Its pixels come from a file path, an encoded buffer in memory (PNG
// and the other formats SDL2_image reads) or raw RGBA pixels, and are decoded on first use.
//
// Ownership: whoever makes a texture owns it (a bundle, a test); renderers and sprites hold
// Ref<Texture>. A texture that fails to decode logs one clear error, reports the failure from
// Load() and is drawn by its sprites as a labelled placeholder; nothing else breaks.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Result.h"
#include "engine/meta/Reflection.h"

namespace engine {

class Texture : public Object {
  VESTREL_OBJECT(Texture, Object)
 public:
  Texture();
  ~Texture() override;

  static std::unique_ptr<Texture> FromFile(std::string name, std::string path);
  static std::unique_ptr<Texture> FromMemory(std::string name, std::vector<uint8_t> encoded);
  // Raw pixels, 4 bytes per pixel in R, G, B, A order, rows from the top.
  static std::unique_ptr<Texture> FromPixels(std::string name, int width, int height,
                                             std::vector<uint8_t> rgba);

  // Replacing the source forgets the decoded pixels; the next use decodes again.
  void SetPath(std::string path);
  void SetEncoded(std::vector<uint8_t> encoded);
  void SetPixels(int width, int height, std::vector<uint8_t> rgba);
  const std::string& path() const { return path_; }

  // Decodes on the first call; later calls give the same outcome without decoding again.
  Result<void> Load() const;
  bool loaded() const { return Load().ok(); }

  // 0 when the texture cannot be decoded.
  int width() const;
  int height() const;
  // RGBA bytes, rows from the top; empty when the texture cannot be decoded.
  const std::vector<uint8_t>& pixels() const;
  // Alpha (0..1) of the pixel at (x, y) counted from the top-left; 0 outside the image.
  float AlphaAt(int x, int y) const;
  // Changes whenever the pixels change, so backends can refresh their device copies.
  uint32_t revision() const { return revision_; }

 private:
  void Forget();

  std::string path_;
  std::vector<uint8_t> encoded_;
  mutable std::vector<uint8_t> pixels_;
  mutable int width_ = 0;
  mutable int height_ = 0;
  mutable bool decoded_ = false;
  mutable std::string error_;
  uint32_t revision_ = 1;
};

}  // namespace engine
