#pragma once
// Text layout: rich-text colour tags, line breaking, alignment and the preferred size of a text.
// Pure computation over font metrics, so the same layout serves the null and the SDL2 backends.
//
// Rich text: "<color=#RRGGBB>", "<color=#RRGGBBAA>", "<color=#RGB>", "<color=name>" ... "</color>",
// nested; a fully transparent colour ("#ffffff00") keeps its space but draws nothing. Any other
// tag, or a malformed one, is ordinary text.
//
// Line breaking: at spaces, before and after any Hangul, kana or CJK ideograph (so Korean,
// Japanese and Chinese wrap without spaces), and inside a word that is wider than the line on
// its own. "\n" always breaks. With vertical truncation, lines that do not fit the height are
// dropped, but the first line always shows.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Font;

enum class TextAnchor : int {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
enum class HorizontalWrapMode : int { Wrap, Overflow };
enum class VerticalWrapMode : int { Truncate, Overflow };

struct TextSettings {
  const Font* font = nullptr;  // null: FontFaces::Default()
  int fontSize = 14;           // pixels of the text's own space
  float lineSpacing = 1;
  bool richText = true;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  Vector2 extents;  // the box the text is laid out in
  Color color;      // colour of text outside colour tags
  bool operator==(const TextSettings&) const = default;
};

// One stretch of one colour on one line. x and y are measured from the box's top-left corner,
// y downwards to the top of the line.
struct TextRunLayout {
  std::string text;
  Color color;
  float x = 0;
  float y = 0;
  float width = 0;
  bool visible() const { return color.a > 0 && !text.empty(); }
};

struct TextLayoutResult {
  std::vector<TextRunLayout> runs;
  float lineHeight = 0;
  int lineCount = 0;
  // Width without wrapping and height when wrapped to the box width.
  float preferredWidth = 0;
  float preferredHeight = 0;
};

// A colour span of rich text after its tags are read.
struct TextSpan {
  std::string text;
  Color color;
};

class TextLayout {
 public:
  static std::vector<TextSpan> ParseRichText(std::string_view text, Color baseColor, bool rich);
  // The text without its colour tags.
  static std::string StripTags(std::string_view text);
  static TextLayoutResult Layout(std::string_view text, const TextSettings& settings);
};

}  // namespace engine
