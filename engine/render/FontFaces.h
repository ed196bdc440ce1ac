#pragma once
// FontFaces: the renderer's side of font assets (engine/assets/Font.h, which only keeps a font
// file's bytes). It opens a font with SDL2_ttf at each pixel size it is used at, keeps the faces,
// and measures text for layout.
//
// Default() is the font of texts that name none. It is found at run time: the Noto Sans CJK
// collection of fonts-noto-cjk (Korean, Japanese and Latin) first, then a few common Latin fonts,
// with a log line naming the file chosen. When no font can be opened, text is measured by an
// estimate and not drawn, and the log says so once.
//
// Ownership: font assets belong to their bundle; the faces opened from one are closed when it is
// gone. The default font lives for the whole process.

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Font.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontFaces {
 public:
  // Where Default() looks, in order.
  static const std::vector<std::string>& DefaultFontPaths();
  // Never null (it may be unavailable, see above).
  static const Font* Default();
  // Makes `font` the default (not owned; null goes back to the one found at run time).
  static void SetDefault(const Font* font);
  // The file Default() was read from ("" when none was found).
  static const std::string& defaultPath();

  // False when the font cannot be opened (logged once per font).
  static bool Available(const Font* font);
  // The face at `pixelSize` (clamped to 1 .. 500), for the backend; null when unavailable.
  static TTF_Font* Face(const Font* font, int pixelSize);
  // Metrics in pixels; estimates when the font is unavailable.
  static float LineHeight(const Font* font, int pixelSize);
  static float Ascent(const Font* font, int pixelSize);
  // Advance width of a UTF-8 run; cached per font, size and text.
  static float Measure(const Font* font, std::string_view utf8, int pixelSize);
};

}  // namespace engine
