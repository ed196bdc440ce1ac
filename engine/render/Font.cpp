/*
 * Opens a font from a path or from bytes in memory and measures text with it. Load tries size 16
 * once and remembers the outcome; the metrics ask available() first, then take a face from Face,
 * which caches one per size, or fall back to estimates. Setting a new source goes through Close,
 * which drops the faces, the widths and the remembered outcome together. Default searches a fixed
 * list of paths once per process.
 */
#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/render/Utf8.h"

namespace engine {

// Only the path and the face index are reflected; bytes given to SetData are not.
VESTREL_TYPE(Font) {
  type.Field("path", &Font::path_);
  type.Field("faceIndex", &Font::faceIndex_);
}

namespace {

constexpr size_t MAX_CACHED_WIDTHS = 20000;

bool InitTtf() {
  if (TTF_WasInit()) return true;
  if (TTF_Init() != 0) {
    Log::Error(Str("text: SDL2_ttf cannot start: ", TTF_GetError()));
    return false;
  }
  return true;
}

bool FileExists(const std::string& path) {
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    std::fclose(f);
    return true;
  }
  return false;
}

Font* overrideDefault = nullptr;

}  // namespace

const std::vector<std::string>& Font::DefaultFontPaths() {
  static const std::vector<std::string> paths{
      "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/google-noto-cjk/NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
  };
  return paths;
}

Font::Font() { UseAssetInstanceId(); }
Font::~Font() { Close(); }

std::unique_ptr<Font> Font::FromFile(std::string name, std::string path, int faceIndex) {
  auto f = std::make_unique<Font>();
  f->SetName(std::move(name));
  f->SetPath(std::move(path), faceIndex);
  return f;
}

std::unique_ptr<Font> Font::FromMemory(std::string name, std::vector<uint8_t> data, int faceIndex) {
  auto f = std::make_unique<Font>();
  f->SetName(std::move(name));
  f->SetData(std::move(data), faceIndex);
  return f;
}

Font* Font::Default() {
  if (overrideDefault) return overrideDefault;
  // The search runs at the first call made without an override, and its result is kept for the
  // process.
  static Font* found = [] {
    // Leaked on purpose: faces must outlive every text drawn until the process ends.
    Font* font = new Font();
    font->SetName("Default");
    const auto& paths = DefaultFontPaths();
    for (size_t i = 0; i < paths.size(); ++i) {
      if (!FileExists(paths[i])) continue;
      font->SetPath(paths[i]);
      if (!font->Load().ok()) continue;
      // The first three paths are the CJK collections; any later one leads to the warning.
      if (i < 3) {
        Log::Info(Str("text: default font ", paths[i]));
      } else {
        Log::Warning(Str("text: fonts-noto-cjk not found at ", paths[0], "; using ", paths[i],
                         ", so Korean and Japanese text may show as boxes"));
      }
      return font;
    }
    Log::Error(Str("text: no font found (looked for ", paths[0], " and ", paths.size() - 1,
                   " others); text is measured by estimate and not drawn"));
    // With the path empty, a later Load stops at "no font source", which is returned without
    // another log line.
    font->SetPath("");
    return font;
  }();
  return found;
}

void Font::SetDefault(Font* font) { overrideDefault = font; }

void Font::Close() {
  for (auto& [size, face] : faces_)
    if (face) TTF_CloseFont(face);
  faces_.clear();
  widths_.clear();
  tried_ = false;
  error_.clear();
}

void Font::SetPath(std::string path, int faceIndex) {
  Close();
  data_.clear();
  path_ = std::move(path);
  faceIndex_ = faceIndex;
}

void Font::SetData(std::vector<uint8_t> data, int faceIndex) {
  // Close comes first because faces opened from memory read data_ in place, so they must be gone
  // before the bytes are replaced.
  Close();
  path_.clear();
  data_ = std::move(data);
  faceIndex_ = faceIndex;
}

int Font::ClampSize(int size) { return std::clamp(size, 1, 500); }

TTF_Font* Font::Face(int size) const {
  size = ClampSize(size);
  auto it = faces_.find(size);
  if (it != faces_.end()) return it->second;
  TTF_Font* face = nullptr;
  if (InitTtf()) {
    if (!path_.empty()) {
      face = TTF_OpenFontIndex(path_.c_str(), size, faceIndex_);
    } else if (!data_.empty()) {
      SDL_RWops* rw = SDL_RWFromConstMem(data_.data(), static_cast<int>(data_.size()));
      face = rw ? TTF_OpenFontIndexRW(rw, 1, size, faceIndex_) : nullptr;
    }
  }
  // A failed open is stored as null too, so that size is not tried again until Close.
  faces_[size] = face;
  return face;
}

Result<void> Font::Load() const {
  if (tried_) return error_.empty() ? Ok() : Result<void>(Fail(error_));
  tried_ = true;
  if (path_.empty() && data_.empty()) {
    error_ = Str("font ", name(), ": no font source");
    return Fail(error_);
  }
  // Size 16 stands for the whole font: if it opens, the font counts as available, and the face
  // stays cached for later use.
  if (!Face(16)) {
    error_ =
        Str("font ", name(), ": cannot open ",
            path_.empty() ? Str(data_.size(), " bytes in memory") : path_, ": ", TTF_GetError());
    Log::Error(error_);
    return Fail(error_);
  }
  return Ok();
}

float Font::LineHeight(int size) const {
  size = ClampSize(size);
  TTF_Font* face = available() ? Face(size) : nullptr;
  return face ? static_cast<float>(TTF_FontLineSkip(face)) : size * 1.2f;
}

float Font::Ascent(int size) const {
  size = ClampSize(size);
  TTF_Font* face = available() ? Face(size) : nullptr;
  return face ? static_cast<float>(TTF_FontAscent(face)) : size * 0.9f;
}

float Font::Measure(std::string_view utf8, int size) const {
  if (utf8.empty()) return 0;
  size = ClampSize(size);
  std::string key = std::to_string(size);
  key += '\x1f';
  // The text goes last in the key, so the key's tail doubles as the NUL-terminated string
  // TTF_SizeUTF8 needs; a string_view need not be terminated.
  key.append(utf8);
  auto it = widths_.find(key);
  if (it != widths_.end()) return it->second;
  float width = 0;
  TTF_Font* face = available() ? Face(size) : nullptr;
  int w = 0, h = 0;
  if (face && TTF_SizeUTF8(face, key.c_str() + (key.size() - utf8.size()), &w, &h) == 0) {
    width = static_cast<float>(w);
  } else {
    // The estimate takes the full size per CJK character and 0.55 of it for others: at size 20,
    // two CJK characters and one Latin letter give 20 + 20 + 11 = 51.
    for (size_t pos = 0; pos < utf8.size();)
      width += utf8::IsCjk(utf8::Next(utf8, pos)) ? size : size * 0.55f;
  }
  // At the limit the whole cache is emptied, not just its older entries.
  if (widths_.size() >= MAX_CACHED_WIDTHS) widths_.clear();
  widths_.emplace(std::move(key), width);
  return width;
}

}  // namespace engine
