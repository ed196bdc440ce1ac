/*
 * Lays out text in boxes sized from measured words and checks the resulting runs, then covers the
 * UTF-8 helpers and HTML colour parsing beneath rich text. Rich text is split into coloured spans,
 * and layout places these as runs with their own x, y and width. Most expectations compare run
 * positions or regrouped lines with widths measured at the same font size.
 */
#include <gtest/gtest.h>

#include "engine/render/ColorUtility.h"
#include "engine/render/FontFaces.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Utf8.h"

namespace engine {
namespace {

// Expectations are built from the font's own measurements, so they hold for any font (or none).
class TextLayoutTest : public ::testing::Test {
 protected:
  const Font* font = FontFaces::Default();
  // The size of 20 must match the one used by W(), or the expected widths no longer describe the
  // laid-out text.
  TextSettings Box(float width, float height, TextAnchor align = TextAnchor::UpperLeft) {
    TextSettings s;
    s.font = font;
    s.fontSize = 20;
    s.extents = {width, height};
    s.alignment = align;
    return s;
  }
  // Rebuilds the visible lines by starting a new string whenever y changes. Runs must therefore
  // arrive line by line, with exactly equal y inside a line, and the first run must not sit at the
  // starting value -1, or there is no string to append to.
  std::vector<std::string> Lines(const TextLayoutResult& r) {
    std::vector<std::string> lines;
    float y = -1;
    for (const TextRunLayout& run : r.runs) {
      if (run.y != y) lines.emplace_back();
      y = run.y;
      lines.back() += run.text;
    }
    return lines;
  }
  float W(const char* s) { return FontFaces::Measure(font, s, 20); }
};

TEST_F(TextLayoutTest, ColourTagsSplitRunsAndTransparentRunsKeepTheirSpace) {
  // The text between the tags becomes a span of its own in the base colour, which gives four
  // spans. The last tag also shows that a quoted colour value is accepted; its alpha 80 in hex is
  // 128 / 255.
  auto spans = TextLayout::ParseRichText(
      "<color=green>+12</color> HP <color=#ffffff00>hidden</color><color=\"#FF000080\">!</color>",
      Color(1, 1, 1, 1), true);
  ASSERT_EQ(spans.size(), 4u);
  EXPECT_EQ(spans[0].text, "+12");
  EXPECT_EQ(spans[0].color, Color(0, 0.5f, 0, 1));
  EXPECT_EQ(spans[1].text, " HP ");
  EXPECT_EQ(spans[1].color, Color(1, 1, 1, 1));
  EXPECT_EQ(spans[2].color.a, 0);
  EXPECT_NEAR(spans[3].color.a, 128 / 255.0f, 1e-6f);

  // The box is wide enough to rule out wrapping, so the three runs come from the colour change
  // alone.
  TextLayoutResult r = TextLayout::Layout("a<color=#ffffff00>bb</color>c", Box(1000, 100));
  ASSERT_EQ(r.runs.size(), 3u);
  EXPECT_FALSE(r.runs[1].visible());
  EXPECT_NEAR(r.runs[2].x, r.runs[1].x + r.runs[1].width, 1e-3f) << "the hidden run takes space";
}

TEST_F(TextLayoutTest, TagsThatAreNotOursStayText) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"a<b>c</b>", "a<b>c</b>"},         {"<color=nope>x</color>", "<color=nope>x</color>"},
      {"5 < 6 > 4", "5 < 6 > 4"},         {"open <color=red>end", "open end"},
      {"</color>stray", "</color>stray"},
  };
  // A tag is removed only when its colour is understood, so "nope" stays along with its closing
  // tag. An unclosed colour tag is still removed, while a closing tag with no opener stays.
  for (const auto& c : cases) EXPECT_EQ(TextLayout::StripTags(c.in), c.out) << c.in;
  auto plain = TextLayout::ParseRichText("<color=red>x</color>", Color(), false);
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(plain[0].text, "<color=red>x</color>") << "rich text off";
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndBetweenCjkCharacters) {
  // The extra unit of width keeps rounding from pushing "world" to the next line. The space at the
  // break belongs to neither line, and the preferred width is that of the unwrapped text.
  TextLayoutResult words = TextLayout::Layout("hello world again", Box(W("hello world") + 1, 500));
  EXPECT_EQ(Lines(words), (std::vector<std::string>{"hello world", "again"}));
  EXPECT_NEAR(words.preferredWidth, W("hello world again"), 1e-3f);

  float three = W("가나다");
  // Seven characters without spaces at three to a line give 3 + 3 + 1.
  TextLayoutResult korean = TextLayout::Layout("가나다라마바사", Box(three + 1, 500));
  EXPECT_EQ(Lines(korean), (std::vector<std::string>{"가나다", "라마바", "사"}));
  TextLayoutResult japanese = TextLayout::Layout("こんにちは世界", Box(W("こんにち") + 1, 500));
  EXPECT_EQ(Lines(japanese).size(), 2u);

  TextLayoutResult longWord = TextLayout::Layout("abcdefghij", Box(W("abcd") + 1, 500));
  // Letter widths differ between fonts, so the exact number of pieces is left open and the run
  // widths are bounded instead.
  EXPECT_GE(Lines(longWord).size(), 2u) << "a word wider than the line is broken";
  for (const TextRunLayout& run : longWord.runs) EXPECT_LE(run.width, W("abcd") + 1);
}

TEST_F(TextLayoutTest, NewlinesAlignmentAndTruncation) {
  TextLayoutResult r =
      TextLayout::Layout("one\ntwo\nthree", Box(500, 1000, TextAnchor::UpperRight));
  EXPECT_EQ(Lines(r), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_NEAR(r.runs[0].x, 500 - W("one"), 1e-3f);
  EXPECT_FLOAT_EQ(r.preferredHeight, 3 * r.lineHeight);

  TextLayoutResult centred = TextLayout::Layout("mid", Box(300, 100, TextAnchor::MiddleCenter));
  // Centring puts half of the leftover space before the text, in both directions.
  EXPECT_NEAR(centred.runs[0].x, (300 - W("mid")) / 2, 1e-3f);
  EXPECT_NEAR(centred.runs[0].y, (100 - centred.lineHeight) / 2, 1e-3f);

  // A height of 1 is less than a line, so the default mode drops the second line and Overflow
  // keeps it.
  TextSettings tight = Box(500, 1);
  TextLayoutResult cut = TextLayout::Layout("one\ntwo", tight);
  EXPECT_EQ(cut.lineCount, 1) << "the first line shows even when it does not fit";
  tight.verticalOverflow = VerticalWrapMode::Overflow;
  EXPECT_EQ(TextLayout::Layout("one\ntwo", tight).lineCount, 2);
}

TEST_F(TextLayoutTest, Utf8HelpersCountAndCutWholeCharacters) {
  EXPECT_EQ(utf8::Utf16Length("abc"), 3u);
  EXPECT_EQ(utf8::Utf16Length("마스터"), 3u);
  EXPECT_EQ(utf8::Utf16Length("😀"), 2u);
  // The emoji needs two units, so with one already spent it would reach 3. It is dropped whole
  // instead of being split in half; a limit of 3 lets it in.
  EXPECT_EQ(utf8::TruncateUtf16("가😀나", 2), "가");
  EXPECT_EQ(utf8::TruncateUtf16("가😀나", 3), "가😀");
  EXPECT_EQ(utf8::LastCharStart("a가"), 1u);
  std::string bad = "a\xE0\x80";  // cut-off sequence
  // Reading starts at the lead byte, and the stray byte after it is left for the next call.
  size_t pos = 1;
  EXPECT_EQ(utf8::Next(bad, pos), 0xFFFDu);
  EXPECT_EQ(pos, 2u) << "malformed bytes advance one at a time";
}

TEST(ColorUtilityTest, HtmlColoursAndNames) {
  const struct {
    const char* text;
    bool ok;
    Color color;
  } cases[] = {
      {"#84BEC1", true, {0x84 / 255.0f, 0xBE / 255.0f, 0xC1 / 255.0f, 1}},
      {"#cf8121", true, {0xcf / 255.0f, 0x81 / 255.0f, 0x21 / 255.0f, 1}},
      {"#ffffff00", true, {1, 1, 1, 0}},
      {"#F00", true, {1, 0, 0, 1}},
      {"red", true, {1, 0, 0, 1}},
      {"Green", true, {0, 0.5f, 0, 1}},
      {"#12345", false, {}},
      {"#GG0000", false, {}},
      {"", false, {}},
      {"rouge", false, {}},
  };
  for (const auto& c : cases) {
    // The starting value equals none of the expected colours, so a write on failure would be
    // noticed.
    Color out(0.3f, 0.3f, 0.3f, 0.3f);
    EXPECT_EQ(TryParseHtmlColor(c.text, out), c.ok) << c.text;
    if (c.ok)
      EXPECT_EQ(out, c.color) << c.text;
    else
      EXPECT_EQ(out, Color(0.3f, 0.3f, 0.3f, 0.3f)) << "untouched on failure: " << c.text;
  }
  // Alpha 0.5 * 255 = 127.5 is rounded up to 128, which is 80 in hex.
  EXPECT_EQ(ToHtmlColor(Color(1, 0, 0, 0.5f)), "#FF000080");
}

}  // namespace
}  // namespace engine
