/*
 * Turns a string with colour tags into positioned, single-colour runs plus the size the text would
 * like to have. Parsing yields coloured spans, flattening joins them into one plain string with a
 * colour per byte, tokenizing marks where lines may break, and breaking fills lines that are then
 * aligned in the box and cut into runs where the colour changes. From flattening on, positions are
 * byte offsets into that one plain string, so tokens, lines and colours line up without copying
 * text.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>

#include "engine/render/ColorUtility.h"
#include "engine/render/FontFaces.h"
#include "engine/render/Utf8.h"

namespace engine {
namespace {

// A piece of a line that breaking treats as one: a word, a space, one CJK character, a newline.
struct Token {
  size_t begin = 0, end = 0;  // bytes of the plain text
  bool space = false;
  bool newline = false;
};

struct Styled {
  std::string plain;
  std::vector<Color> colors;  // per byte of `plain`
};

// Repeats the colour for each byte, not each character, so colors and plain have equal length and
// one offset indexes both: a one-byte letter followed by a two-byte one gives three entries.
Styled Flatten(const std::vector<TextSpan>& spans) {
  Styled s;
  for (const TextSpan& span : spans) {
    s.plain += span.text;
    s.colors.insert(s.colors.end(), span.text.size(), span.color);
  }
  return s;
}

// The tokens cover the text without gaps. A CJK character ends the current word and stands alone,
// so "ab한c" gives the byte ranges 0-2, 2-5 and 5-6.
std::vector<Token> Tokenize(const std::string& plain) {
  std::vector<Token> tokens;
  size_t pos = 0;
  bool inWord = false;
  while (pos < plain.size()) {
    size_t start = pos;
    char32_t cp = utf8::Next(plain, pos);
    if (cp == '\n' || cp == ' ' || cp == '\t' || utf8::IsCjk(cp)) {
      inWord = false;
      tokens.push_back({start, pos, cp == ' ' || cp == '\t', cp == '\n'});
      continue;
    }
    if (inWord) {
      tokens.back().end = pos;
    } else {
      tokens.push_back({start, pos, false, false});
      inWord = true;
    }
  }
  return tokens;
}

struct Line {
  size_t begin = 0, end = 0;  // bytes, trailing spaces excluded
  float width = 0;
};

}  // namespace

// Keeps a stack of colours with the base at the bottom; text takes the colour on top. A piece in
// the same colour as the previous span is appended to it, so rejected tags do not split the text.
// A colour left unclosed lasts to the end.
std::vector<TextSpan> TextLayout::ParseRichText(std::string_view text, Color base, bool rich) {
  std::vector<TextSpan> spans;
  std::vector<Color> stack{base};
  auto emit = [&](std::string_view piece) {
    if (piece.empty()) return;
    if (!spans.empty() && spans.back().color == stack.back())
      spans.back().text.append(piece);
    else
      spans.push_back({std::string(piece), stack.back()});
  };
  if (!rich) {
    emit(text);
    return spans;
  }
  size_t pos = 0;
  while (pos < text.size()) {
    size_t open = text.find('<', pos);
    if (open == std::string_view::npos) {
      emit(text.substr(pos));
      break;
    }
    emit(text.substr(pos, open - pos));
    size_t close = text.find('>', open);
    if (close == std::string_view::npos) {
      emit(text.substr(open));
      break;
    }
    std::string_view tag = text.substr(open + 1, close - open - 1);
    Color c;
    if (tag.starts_with("color=")) {
      std::string_view value = tag.substr(6);
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
          value.back() == value.front())
        value = value.substr(1, value.size() - 2);
      if (TryParseHtmlColor(value, c)) {
        stack.push_back(c);
        pos = close + 1;
        continue;
      }
    } else if (tag == "/color" && stack.size() > 1) {
      // The size check above keeps the base colour on the stack, so stack.back() stays valid. A
      // surplus closing tag falls through and shows as text.
      stack.pop_back();
      pos = close + 1;
      continue;
    }
    // Only the '<' is consumed because the rejected stretch may hold a real tag: in "1 < 2"
    // followed by a colour tag, the first '<' pairs with the '>' of that tag, and the scan must
    // still find the tag's own '<'.
    emit(text.substr(open, 1));  // not a tag of ours: the '<' is text
    pos = open + 1;
  }
  return spans;
}

std::string TextLayout::StripTags(std::string_view text) {
  std::string out;
  for (const TextSpan& span : ParseRichText(text, Color(), true)) out += span.text;
  return out;
}

TextLayoutResult TextLayout::Layout(std::string_view text, const TextSettings& st) {
  TextLayoutResult result;
  const Font* font = st.font ? st.font : FontFaces::Default();
  int size = std::max(1, st.fontSize);
  result.lineHeight = FontFaces::LineHeight(font, size) * st.lineSpacing;
  Styled styled = Flatten(ParseRichText(text, st.color, st.richText));
  const std::string& plain = styled.plain;
  std::vector<Token> tokens = Tokenize(plain);
  auto measure = [&](size_t b, size_t e) {
    return FontFaces::Measure(font, std::string_view(plain).substr(b, e - b), size);
  };

  // Greedy filling, once with the box width (the laid-out lines) and once without (the
  // preferred width).
  auto breakLines = [&](bool wrap, float maxWidth) {
    std::vector<Line> lines;
    Line line;
    bool open = false;
    float pending = 0;  // width of spaces not yet followed by a word
    size_t pendingEnd = 0;
    // Resetting pending here drops the spaces at a wrap, so they neither widen the old line nor
    // indent the new one.
    auto finish = [&]() {
      lines.push_back(line);
      line = Line();
      open = false;
      pending = 0;
    };
    for (const Token& t : tokens) {
      if (t.newline) {
        // A newline with no line open still yields an empty line, so "a\n\nb" gives three lines.
        if (!open) line.begin = line.end = t.begin;
        finish();
        continue;
      }
      if (!open) {
        line.begin = line.end = t.begin;
        open = true;
      }
      if (t.space) {
        pending += measure(t.begin, t.end);
        pendingEnd = t.end;
        continue;
      }
      float w = measure(t.begin, t.end);
      bool empty = line.end == line.begin;
      if (wrap && !empty && line.width + pending + w > maxWidth) {
        finish();
        line.begin = line.end = t.begin;
        open = true;
        empty = true;
      }
      if (wrap && empty && w > maxWidth) {
        // A word wider than the line: break it between characters.
        size_t pos = t.begin;
        while (pos < t.end) {
          size_t start = pos;
          utf8::Next(plain, pos);
          float cw = measure(line.begin, pos);
          // Requiring start past line.begin puts at least one character on each line, even in a
          // box narrower than a character. With characters 10 wide and a limit of 25, a word of
          // five splits into 2, 2 and 1, and the last piece stays open for the next token.
          if (cw > maxWidth && start > line.begin) {
            line.end = start;
            line.width = measure(line.begin, start);
            finish();
            line.begin = start;
            open = true;
          }
          line.end = pos;
          line.width = measure(line.begin, pos);
        }
        continue;
      }
      (void)pendingEnd;
      line.end = t.end;
      // Measured from the start of the line, so the spaces between words count once a word follows
      // them.
      line.width = measure(line.begin, line.end);
      pending = 0;
    }
    // Keeps the last unfinished line. Text ending in a newline has none open, so "a\n" stays one
    // line.
    if (open || lines.empty()) {
      if (!open) line.begin = line.end = plain.size();
      lines.push_back(line);
    }
    return lines;
  };

  bool wrap = st.horizontalOverflow == HorizontalWrapMode::Wrap;
  std::vector<Line> unwrapped = breakLines(false, 0);
  for (const Line& l : unwrapped) result.preferredWidth = std::max(result.preferredWidth, l.width);
  std::vector<Line> lines = wrap ? breakLines(true, st.extents.x) : unwrapped;
  // Breaking returns one line even for empty text; dropping it makes the line count and preferred
  // height 0.
  if (plain.empty()) lines.clear();
  // Taken before truncation, so it reports the height the whole wrapped text needs.
  result.preferredHeight = result.lineHeight * static_cast<float>(lines.size());

  if (st.verticalOverflow == VerticalWrapMode::Truncate && !lines.empty()) {
    // The 0.01 absorbs rounding: a box 47.995 high with lines of 16 still fits three.
    size_t fit = static_cast<size_t>((st.extents.y + 0.01f) / std::max(result.lineHeight, 1e-3f));
    lines.resize(std::clamp<size_t>(fit, 1, lines.size()));
  }
  result.lineCount = static_cast<int>(lines.size());

  // The anchors are numbered row by row, three to a row: LowerCenter is 7, which gives column 1
  // and row 2.
  int column = static_cast<int>(st.alignment) % 3;
  int row = static_cast<int>(st.alignment) / 3;
  float total = result.lineHeight * static_cast<float>(lines.size());
  // Text taller than the box gives a negative top unless aligned to the upper row: 60 in a box of
  // 40 starts at -10 when centred.
  float top = row == 0 ? 0 : row == 1 ? (st.extents.y - total) * 0.5f : st.extents.y - total;
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& l = lines[i];
    float left = column == 0   ? 0
                 : column == 1 ? (st.extents.x - l.width) * 0.5f
                               : st.extents.x - l.width;
    float y = top + result.lineHeight * static_cast<float>(i);
    size_t runStart = l.begin;
    float x = left;
    for (size_t b = l.begin; b <= l.end; ++b) {
      // The test for l.end must come first, because on the last line it can equal the size of the
      // colour array.
      bool boundary = b == l.end || styled.colors[b] != styled.colors[runStart];
      if (!boundary) continue;
      if (b > runStart) {
        TextRunLayout run;
        run.text = plain.substr(runStart, b - runStart);
        run.color = styled.colors[runStart];
        run.x = x;
        run.y = y;
        run.width = measure(runStart, b);
        x += run.width;
        result.runs.push_back(std::move(run));
      }
      runStart = b;
    }
  }
  return result;
}

}  // namespace engine
