/*
 * Opens SDL2_ttf faces from the bytes of font assets and measures text with them, keeping all
 * state outside the font in one process-wide cache. Calls reach a font through StateOf, which on
 * first contact opens size 16 to decide whether the font is usable; Face then adds other sizes on
 * demand. Without a face, the metrics fall back to estimates. Faces of freed fonts are closed in a
 * sweep that runs only when more than 64 states are held.
 */
#include "engine/render/FontFaces.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Utf8.h"

namespace engine {
namespace {

constexpr size_t MAX_CACHED_WIDTHS = 20000;

struct FontState {
  bool tried = false;
  bool available = false;
  std::unordered_map<int, TTF_Font*> faces;
};

// Keyed by the font's slot and generation, so a freed font's entry is never mistaken for a new
// font that reuses the slot.
struct Cache {
  std::unordered_map<uint64_t, FontState> fonts;
  std::unordered_map<std::string, float> widths;
  const Font* overrideDefault = nullptr;
  std::string defaultPath;
};

Cache& C() {
  static Cache* cache = new Cache();  // never destroyed: faces outlive every text
  return *cache;
}

// The slot fills the high 32 bits and the generation the low ones: slot 3, generation 2 gives 3 *
// 2^32 + 2 = 12884901890. DropDeadFonts splits the key the same way.
uint64_t Key(const Font* f) {
  return (static_cast<uint64_t>(f->slotIndex()) << 32) | f->slotGeneration();
}

// A failed start is tried again at the next call, because TTF_WasInit still returns 0 then.
bool InitTtf() {
  if (TTF_WasInit()) return true;
  if (TTF_Init() != 0) {
    Log::Error(Str("text: SDL2_ttf cannot start: ", TTF_GetError()));
    return false;
  }
  return true;
}

int ClampSize(int size) { return std::clamp(size, 1, 500); }

// Faces of fonts that are gone are closed before their state is reused.
void DropDeadFonts() {
  for (auto it = C().fonts.begin(); it != C().fonts.end();) {
    uint32_t slot = static_cast<uint32_t>(it->first >> 32);
    uint32_t generation = static_cast<uint32_t>(it->first);
    if (Object::FromSlot(slot, generation)) {
      ++it;
      continue;
    }
    for (auto& [size, face] : it->second.faces)
      if (face) TTF_CloseFont(face);
    // erase returns the next entry, which keeps the iterator valid while the loop removes.
    it = C().fonts.erase(it);
  }
}

TTF_Font* OpenFace(const Font* font, int size) {
  if (!InitTtf() || font->bytes().empty()) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(font->bytes().data(), static_cast<int>(font->bytes().size()));
  // The 1 hands rw over to SDL2_ttf, which frees it with the face or when opening fails, so it is
  // not freed here.
  return rw ? TTF_OpenFontIndexRW(rw, 1, size, 0) : nullptr;
}

FontState& StateOf(const Font* font) {
  // The sweep comes before the lookup, so the reference returned below is taken after any erasing.
  if (C().fonts.size() > 64) DropDeadFonts();
  FontState& state = C().fonts[Key(font)];
  if (!state.tried) {
    // Set whatever the outcome, so a font that fails is neither reopened nor logged again while
    // its state is kept.
    state.tried = true;
    TTF_Font* face = OpenFace(font, 16);
    state.available = face != nullptr;
    if (face)
      state.faces[16] = face;
    else
      Log::Error(Str("text: the font ", font->name(), " cannot be opened: ", TTF_GetError()));
  }
  return state;
}

}  // namespace

const std::vector<std::string>& FontFaces::DefaultFontPaths() {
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

const Font* FontFaces::Default() {
  if (C().overrideDefault) return C().overrideDefault;
  static const Font* found = [] {
    const auto& paths = DefaultFontPaths();
    for (size_t i = 0; i < paths.size(); ++i) {
      std::ifstream in(paths[i], std::ios::binary);
      if (!in) continue;
      std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
      Result<std::unique_ptr<Font>> font = Font::FromBytes("Default", std::move(bytes));
      // Available opens the size 16 face, so bytes that SDL2_ttf rejects send the search on to the
      // next path, and the rejected font is freed at the end of the pass.
      if (!font || !Available(font.value().get())) continue;
      if (i < 3) {
        Log::Info(Str("text: default font ", paths[i]));
      } else {
        Log::Warning(Str("text: fonts-noto-cjk not found at ", paths[0], "; using ", paths[i],
                         ", so Korean and Japanese text may show as boxes"));
      }
      C().defaultPath = paths[i];
      return static_cast<const Font*>(font.value().release());  // lives for the process
    }
    Log::Error(Str("text: no font found (looked for ", paths[0], " and ", paths.size() - 1,
                   " others); text is measured by estimate and not drawn"));
    // A blank font is returned instead of null, so callers need no null check.
    return static_cast<const Font*>(new Font());
  }();
  return found;
}

void FontFaces::SetDefault(const Font* font) { C().overrideDefault = font; }

const std::string& FontFaces::defaultPath() {
  // Runs the search if it is still due, since that is what fills the path.
  Default();
  return C().defaultPath;
}

bool FontFaces::Available(const Font* font) { return font && StateOf(font).available; }

TTF_Font* FontFaces::Face(const Font* font, int size) {
  if (!font) return nullptr;
  size = ClampSize(size);
  FontState& state = StateOf(font);
  if (!state.available) return nullptr;
  auto it = state.faces.find(size);
  if (it != state.faces.end()) return it->second;
  TTF_Font* face = OpenFace(font, size);
  // Null is stored as well, so a size that fails is not reopened at every call.
  state.faces[size] = face;
  return face;
}

float FontFaces::LineHeight(const Font* font, int size) {
  size = ClampSize(size);
  TTF_Font* face = Face(font, size);
  // The estimate is 1.2 times the size, 24 at size 20; Ascent uses 0.9, which gives 18.
  return face ? static_cast<float>(TTF_FontLineSkip(face)) : size * 1.2f;
}

float FontFaces::Ascent(const Font* font, int size) {
  size = ClampSize(size);
  TTF_Font* face = Face(font, size);
  return face ? static_cast<float>(TTF_FontAscent(face)) : size * 0.9f;
}

float FontFaces::Measure(const Font* font, std::string_view utf8, int size) {
  if (utf8.empty()) return 0;
  size = ClampSize(size);
  // A null font gets the prefix "none", which cannot clash with a decimal key. For key 12884901890
  // at size 20, the text starts at byte 11 + 1 + 2 + 1 = 15.
  std::string key = font ? std::to_string(Key(font)) : std::string("none");
  key += '\x1f';
  key += std::to_string(size);
  key += '\x1f';
  size_t textStart = key.size();
  key.append(utf8);
  auto it = C().widths.find(key);
  if (it != C().widths.end()) return it->second;
  float width = 0;
  TTF_Font* face = Face(font, size);
  int w = 0, h = 0;
  if (face && TTF_SizeUTF8(face, key.c_str() + textStart, &w, &h) == 0) {
    width = static_cast<float>(w);
  } else {
    // Next moves pos forward, which is what ends this loop; it also runs when a face exists but
    // measuring fails.
    for (size_t pos = 0; pos < utf8.size();)
      width += utf8::IsCjk(utf8::Next(utf8, pos)) ? size : size * 0.55f;
  }
  if (C().widths.size() >= MAX_CACHED_WIDTHS) C().widths.clear();
  C().widths.emplace(std::move(key), width);
  return width;
}

}  // namespace engine
