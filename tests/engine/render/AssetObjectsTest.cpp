/*
 * Checks the asset objects Texture, Sprite and Font, both with good sources and with ones that
 * cannot be used. The texture and sprite tests share a tiny PNG written on the spot, whose opaque
 * top row and transparent bottom row reveal any vertical flip. Bad sources must give a logged
 * error and usable fallback values, not a crash.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// TempDir already ends with a path separator, so the name can be appended directly.
std::string TempPath(const char* name) { return ::testing::TempDir() + name; }

// Writes a 3 x 2 PNG: the top row red, the bottom row transparent.
std::string WritePng(const char* name) {
  // RGBA32 means the bytes lie in the order R, G, B, A on any processor, which the byte writes
  // below depend on.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
  auto* px = static_cast<uint8_t*>(s->pixels);
  for (int x = 0; x < 3; ++x) {
    uint8_t* top = px + x * 4;
    top[0] = 255, top[1] = 0, top[2] = 0, top[3] = 255;
    // Rows are `pitch` bytes apart, which may be more than the 3 * 4 = 12 bytes of pixels because
    // of padding.
    uint8_t* bottom = px + s->pitch + x * 4;
    bottom[0] = bottom[1] = bottom[2] = bottom[3] = 0;
  }
  std::string path = TempPath(name);
  EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0);
  SDL_FreeSurface(s);
  return path;
}

TEST(TextureTest, DecodesOnFirstUseFromAFileOrMemory) {
  std::string path = WritePng("texture-test.png");
  auto fromFile = Texture::FromFile("red", path);
  EXPECT_TRUE(fromFile->Load().ok());
  EXPECT_EQ(fromFile->width(), 3);
  EXPECT_EQ(fromFile->height(), 2);
  EXPECT_EQ(fromFile->pixels()[0], 255);
  // Row 0 is the top of the image here, unlike the sprite's normalized coordinates, where y grows
  // upwards.
  EXPECT_FLOAT_EQ(fromFile->AlphaAt(1, 0), 1);
  EXPECT_FLOAT_EQ(fromFile->AlphaAt(1, 1), 0);
  EXPECT_FLOAT_EQ(fromFile->AlphaAt(7, 7), 0) << "outside the image";

  std::ifstream in(path, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  auto fromMemory = Texture::FromMemory("red", bytes);
  // No Load call comes first: asking for the width is enough to decode.
  EXPECT_EQ(fromMemory->width(), 3);
  EXPECT_GT(fromFile->GetInstanceID(), 0) << "textures are assets";
  std::remove(path.c_str());
}

TEST(TextureTest, BadSourcesFailClearlyOnceAndNeverCrash) {
  LogCapture log;
  auto garbage = Texture::FromMemory("junk", {1, 2, 3, 4, 5});
  EXPECT_FALSE(garbage->Load().ok());
  // The failure is remembered, so the second call fails again without a second log line.
  EXPECT_FALSE(garbage->Load().ok());
  EXPECT_EQ(log.Count("texture junk"), 1u) << "one error, not one per use";
  EXPECT_EQ(garbage->width(), 0);
  EXPECT_TRUE(garbage->pixels().empty());

  // A 2x2 image needs 2 * 2 * 4 = 16 bytes, so 7 must be refused rather than read past their end.
  auto shortPixels = Texture::FromPixels("short", 2, 2, std::vector<uint8_t>(7, 0));
  EXPECT_FALSE(shortPixels->Load().ok());
  EXPECT_TRUE(log.Contains("do not make 2x2"));
  auto none = std::make_unique<Texture>();
  EXPECT_FALSE(none->Load().ok());
}

TEST(SpriteTest, RectanglePivotAndScaleGiveItsSizeAndAlpha) {
  std::string path = WritePng("sprite-test.png");
  auto tex = Texture::FromFile("sheet", path);
  // An empty rectangle argument takes the whole texture, and one pixel per unit makes the world
  // size equal to the pixel size.
  auto whole = Sprite::Create("Whole", tex.get(), {}, {0.5f, 0.5f}, 1);
  EXPECT_EQ(whole->textureRect(), Rect(0, 0, 3, 2));
  EXPECT_EQ(whole->worldSize(), Vector2(3, 2));
  EXPECT_FLOAT_EQ(whole->AlphaAtNormalized({0.5f, 0.9f}), 1) << "the upper row is opaque";
  EXPECT_FLOAT_EQ(whole->AlphaAtNormalized({0.5f, 0.1f}), 0);
  auto part = Sprite::Create("Part", tex.get(), Rect(1, 0, 2, 1));
  // Pixels divided by the 3 x 2 texture size: x 1/3, y 0/2, width 2/3, height 1/2.
  EXPECT_EQ(part->uv(), Rect(1 / 3.0f, 0, 2 / 3.0f, 0.5f));
  EXPECT_FALSE(part->missing());
  // The sprite does not own its texture, so it must notice the loss instead of following a
  // dangling pointer.
  tex.reset();
  EXPECT_TRUE(part->missing()) << "a texture that is gone makes the sprite missing";
  EXPECT_EQ(part->textureRect(), Rect(1, 0, 2, 1)) << "it keeps its own size";
  LogCapture log;
  // The scale divides pixel sizes, so zero cannot be accepted.
  part->SetPixelsPerUnit(0);
  EXPECT_FLOAT_EQ(part->pixelsPerUnit(), 100);
  std::remove(path.c_str());
}

TEST(FontTest, TheDefaultFontCoversKoreanJapaneseAndLatin) {
  const std::string& cjk = Font::DefaultFontPaths().front();
  // Only tests whether the file is there; a machine without this font skips the test instead of
  // failing it.
  if (std::FILE* f = std::fopen(cjk.c_str(), "rb")) {
    std::fclose(f);
  } else {
    GTEST_SKIP() << "fonts-noto-cjk is not installed here";
  }
  Font* font = Font::Default();
  ASSERT_TRUE(font->available());
  // Shows that the first choice was opened, not a later font from the list.
  EXPECT_EQ(font->path(), cjk);
  for (const char* text : {"마스터", "こんにちは", "Master"}) {
    EXPECT_GT(font->Measure(text, 24), 24) << text;
  }
  EXPECT_GT(font->Measure("WWW", 24), font->Measure("WWW", 12));
  EXPECT_GT(font->LineHeight(24), 0);
}

TEST(FontTest, AFontThatCannotBeOpenedFallsBackToEstimates) {
  LogCapture log;
  auto font = Font::FromFile("nope", "/nonexistent/font.ttf");
  EXPECT_FALSE(font->available());
  EXPECT_TRUE(log.Contains("/nonexistent/font.ttf"));
  // Without a font, text still gets a positive width, so layout can go on.
  EXPECT_GT(font->Measure("abc", 20), 0);
  EXPECT_GT(font->Measure("가", 20), font->Measure("a", 20)) << "wide characters are wider";
}

}  // namespace
}  // namespace engine
