#pragma once
// Font: a TrueType / OpenType font asset (TTF, OTF or a TTC collection with a face index), opened
// with SDL2_ttf on first use at each pixel size.
//
// Font::Default() is the process-wide font used by texts without one of their own. It is found
// at run time: the Noto Sans CJK collection of fonts-noto-cjk (Korean, Japanese and Latin) first,
// then a few common Latin fonts, with a log line naming the file chosen. When no font can be
// opened, text is measured by an estimate and not drawn, and the log says so once.
//
// Ownership: whoever makes a font owns it (a bundle, a test); texts hold Ref<Font>. The default
// font lives for the whole process.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Result.h"
#include "engine/meta/Reflection.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Font : public Object {
  VESTREL_OBJECT(Font, Object)
 public:
  // Where Default() looks, in order.
  static const std::vector<std::string>& DefaultFontPaths();

  Font();
  ~Font() override;

  static std::unique_ptr<Font> FromFile(std::string name, std::string path, int faceIndex = 0);
  static std::unique_ptr<Font> FromMemory(std::string name, std::vector<uint8_t> data,
                                          int faceIndex = 0);

  // The font used when a text has none; never null (it may be unavailable, see above).
  static Font* Default();
  // Makes `font` the default (not owned; null goes back to the one found at run time).
  static void SetDefault(Font* font);

  void SetPath(std::string path, int faceIndex = 0);
  void SetData(std::vector<uint8_t> data, int faceIndex = 0);
  const std::string& path() const { return path_; }

  // Opens the font once; later calls give the same outcome.
  Result<void> Load() const;
  bool available() const { return Load().ok(); }

  // Metrics in pixels at `size` pixels (sizes are clamped to 1 .. 500).
  float LineHeight(int size) const;
  float Ascent(int size) const;
  // Advance width of a UTF-8 run; cached per size and text.
  float Measure(std::string_view utf8, int size) const;
  // The SDL2_ttf face at a size, for the backend; null when the font is unavailable.
  TTF_Font* Face(int size) const;

 private:
  void Close();
  static int ClampSize(int size);

  std::string path_;
  int faceIndex_ = 0;
  std::vector<uint8_t> data_;
  mutable bool tried_ = false;
  mutable std::string error_;
  mutable std::unordered_map<int, TTF_Font*> faces_;
  mutable std::unordered_map<std::string, float> widths_;  // key: size + '\x1f' + text
};

}  // namespace engine
