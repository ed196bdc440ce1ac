/*
 * Checks sprite sizes, missing-art detection and alpha lookup on images built in memory, then text
 * measurement with the machine's default font and with one that cannot be opened. Sprites come
 * from the shared test helpers, and a log capture opened at the start of a test counts how often a
 * failure is reported. The default-font checks depend on an installed font and are skipped without
 * it.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/render/FontFaces.h"
#include "engine/render/SpriteMetrics.h"
#include "tests/engine/render/TestSprites.h"

namespace engine {
namespace {

using enginetest::BrokenSprite;
using enginetest::SolidSprite;

TEST(SpriteMetricsTest, SizeComesFromThePixelsAndThePixelsPerUnit) {
  auto sprite = SolidSprite("Wide", 300, 150, {}, 150);
  EXPECT_EQ(SpriteMetrics::PixelSize(*sprite), Vector2(300, 150));
  // World size is pixels divided by pixels per unit: 300 / 150 = 2 and 150 / 150 = 1.
  EXPECT_EQ(SpriteMetrics::WorldSize(*sprite), Vector2(2, 1));
  sprite->pixelsPerUnit = 0;
  EXPECT_EQ(SpriteMetrics::WorldSize(*sprite), Vector2(3, 1.5f)) << "a bad scale falls back to 100";
  // An image without pixels still has a size, 100 x 100, so code that divides by it does not meet
  // zero.
  auto empty = Sprite::FromImage("Empty", PixelImage{});
  EXPECT_EQ(SpriteMetrics::PixelSize(*empty), Vector2(100, 100));
}

TEST(SpriteMetricsTest, BrokenArtIsMissingButKeepsItsSize) {
  LogCapture log;
  auto broken = BrokenSprite("RovezodPortrait", 64, 32);
  ASSERT_NE(broken, nullptr);
  EXPECT_TRUE(SpriteMetrics::Missing(*broken));
  // Asked twice on purpose: the count of one below shows that the second query does not log again.
  EXPECT_TRUE(SpriteMetrics::Missing(*broken));
  EXPECT_EQ(log.Count("RovezodPortrait"), 1u) << "reported once, not at every frame";
  EXPECT_EQ(SpriteMetrics::PixelSize(*broken), Vector2(64, 32));
  EXPECT_FLOAT_EQ(SpriteMetrics::AlphaAt(*broken, {0.5f, 0.5f}), 1) << "missing: opaque";
  EXPECT_TRUE(SpriteMetrics::Missing(*Sprite::FromImage("Empty", PixelImage{})));
  EXPECT_FALSE(SpriteMetrics::Missing(*SolidSprite("Fine", 1, 1)));
}

TEST(SpriteMetricsTest, AlphaIsReadFromTheBottomUp) {
  // 1 x 2: the top pixel opaque, the bottom one clear.
  auto sprite = SolidSprite("Half", 1, 2, {9, 9, 9, 255, 9, 9, 9, 0});
  EXPECT_FLOAT_EQ(SpriteMetrics::AlphaAt(*sprite, {0.5f, 0.9f}), 1);
  EXPECT_FLOAT_EQ(SpriteMetrics::AlphaAt(*sprite, {0.5f, 0.1f}), 0);
  // The point (7, -3) clamps to (1, 0), which is the bottom pixel, hence alpha 0.
  EXPECT_FLOAT_EQ(SpriteMetrics::AlphaAt(*sprite, {7, -3}), 0) << "clamped to the edges";
}

TEST(FontFacesTest, TheDefaultFontCoversKoreanJapaneseAndLatin) {
  const std::string& cjk = FontFaces::DefaultFontPaths().front();
  // The path check further down expects this first candidate to be the font in use, so the test is
  // skipped when the file cannot be opened.
  if (std::FILE* f = std::fopen(cjk.c_str(), "rb")) {
    std::fclose(f);
  } else {
    GTEST_SKIP() << "fonts-noto-cjk is not installed here";
  }
  const Font* font = FontFaces::Default();
  ASSERT_TRUE(FontFaces::Available(font));
  EXPECT_EQ(FontFaces::defaultPath(), cjk);
  for (const char* text : {"마스터", "こんにちは", "Master"})
    EXPECT_GT(FontFaces::Measure(font, text, 24), 24) << text;
  EXPECT_GT(FontFaces::Measure(font, "WWW", 24), FontFaces::Measure(font, "WWW", 12));
  EXPECT_NE(FontFaces::Face(font, 24), nullptr);
  // Pointer equality shows that repeated requests for one font and size share a face.
  EXPECT_EQ(FontFaces::Face(font, 24), FontFaces::Face(font, 24)) << "one face per size";
}

TEST(FontFacesTest, AFontThatCannotBeOpenedIsMeasuredByEstimate) {
  LogCapture log;
  std::vector<uint8_t> junk{0, 1, 0, 0, 'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'};
  // Loading accepts these bytes, so the failure only surfaces once the font is asked for a face or
  // a width.
  auto font = Font::FromBytes("Broken", junk);
  ASSERT_TRUE(font.ok()) << "the signature passes; the tables do not";
  EXPECT_FALSE(FontFaces::Available(font.value().get()));
  EXPECT_FALSE(FontFaces::Available(font.value().get()));
  EXPECT_EQ(log.Count("Broken"), 1u);
  EXPECT_EQ(FontFaces::Face(font.value().get(), 20), nullptr);
  float latin = FontFaces::Measure(font.value().get(), "a", 20);
  EXPECT_GT(latin, 0);
  EXPECT_GT(FontFaces::Measure(font.value().get(), "가", 20), latin) << "wide characters are wider";
}

}  // namespace
}  // namespace engine
