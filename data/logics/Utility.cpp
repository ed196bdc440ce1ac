#include "data/logics/Utility.h"

#include <cmath>

#include "engine/core/Log.h"

namespace Vestrel::Common::Logics {

const std::array<uint32_t, 100> Utility::levelTable = {
    0,       80,      205,     393,     662,     1030,    1515,    2135,    2908,    3852,
    4985,    6325,    7890,    9698,    11767,   14115,   16760,   19720,   23013,   26657,
    30670,   35070,   39875,   45103,   50772,   56900,   63505,   70605,   78218,   86362,
    95055,   104315,  114160,  124608,  135677,  147385,  159750,  172790,  186523,  200967,
    216140,  232060,  248745,  266213,  284482,  303570,  323495,  344275,  365928,  388472,
    411925,  436305,  461630,  487918,  515187,  543455,  572740,  603060,  634433,  666877,
    700410,  745050,  795815,  847723,  900792,  955040,  1010485, 1067145, 1120038, 1174182,
    1229595, 1307107, 1385010, 1464731, 1546292, 1629715, 1715022, 1802235, 1891376, 1982467,
    2075530, 8188040, 8290085, 8313633, 8428702, 8545310, 8613475, 8783215, 8854548, 8927492,
    9002065, 9178285, 9256170, 9335738, 9417007, 9599995, 9684720, 9771200, 9859453, 9949497,
};

uint32_t Utility::GetLevel(int64_t exp) {
  // Below the first entry (0) there is no level to find: the halving below would step its upper
  // bound under index 0 and leave the table. A negative EXP is level 1.
  if (exp < static_cast<int64_t>(levelTable[0])) return 1;
  uint32_t lower = 0;
  uint32_t upper = static_cast<uint32_t>(levelTable.size() - 1);
  while (lower <= upper) {
    uint32_t m = lower + (upper - lower) / 2;
    if (exp < static_cast<int64_t>(levelTable[m])) {
      upper = m - 1;  // m > 0 here: exp >= levelTable[0]
    } else if (m == levelTable.size() - 1 || exp < static_cast<int64_t>(levelTable[m + 1])) {
      return m + 1;
    } else {
      lower = m + 1;
    }
  }
  return 1;  // not reached: the table is sorted and starts at 0
}

uint32_t Utility::GetRequiredExp(uint32_t level) {
  if (level < 1 || level > levelTable.size()) {
    engine::Log::Error(engine::Str("GetRequiredExp: level ", level, " is outside 1..100"));
    return level < 1 ? levelTable.front() : levelTable.back();
  }
  return levelTable[level - 1];
}

std::vector<std::string_view> Utility::SplitKey(std::string_view key) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t end = key.find('_', start);
    if (end == std::string_view::npos) {
      parts.push_back(key.substr(start));
      return parts;
    }
    parts.push_back(key.substr(start, end - start));
    start = end + 1;
  }
}

std::string Utility::ExtractUnitName(std::string_view type) {
  std::vector<std::string_view> parts = SplitKey(type);
  if (parts.size() < 2) {
    engine::Log::Error(
        engine::Str("ExtractUnitName: the unit key \"", type, "\" has no name part"));
    return {};
  }
  return std::string(parts[1]);
}

namespace {

// ASCII letters and every byte of a non-ASCII UTF-8 sequence: the non-ASCII characters of names
// ("É", "한") are letters.
bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80;
}

// Characters that end a word in en-US title casing: white space, control characters and the
// punctuation and math-symbol classes. Letters, digits, apostrophes, currency and modifier signs,
// and any byte of a non-ASCII character stay inside the word.
bool IsWordSeparator(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  if (u >= 0x80) return false;
  if (u <= 0x20 || u == 0x7f) return true;
  // ASCII punctuation and math symbols; '$', '^', '`' and '\'' do not separate words.
  constexpr std::string_view SEPARATORS = "!\"#%&()*+,-./:;<=>?@[\\]_{|}~";
  return SEPARATORS.find(c) != std::string_view::npos;
}

// The letters that change case: ASCII, and the Latin-1 letters U+00C0..U+00DE <-> U+00E0..U+00FE
// (UTF-8 "\xC3" followed by 0x80..0x9E or 0xA0..0xBE; not the signs U+00D7 and U+00F7). Other
// characters keep their case. Each changes the character at `i` and returns its length in bytes.
size_t LowerAt(std::string& text, size_t i) {
  unsigned char c = static_cast<unsigned char>(text[i]);
  if (c >= 'A' && c <= 'Z') {
    text[i] = static_cast<char>(c - 'A' + 'a');
    return 1;
  }
  if (c == 0xC3 && i + 1 < text.size()) {
    unsigned char next = static_cast<unsigned char>(text[i + 1]);
    if (next >= 0x80 && next <= 0x9E && next != 0x97) text[i + 1] = static_cast<char>(next + 0x20);
    return 2;
  }
  return 1;
}
size_t UpperAt(std::string& text, size_t i) {
  unsigned char c = static_cast<unsigned char>(text[i]);
  if (c >= 'a' && c <= 'z') {
    text[i] = static_cast<char>(c - 'a' + 'A');
    return 1;
  }
  if (c == 0xC3 && i + 1 < text.size()) {
    unsigned char next = static_cast<unsigned char>(text[i + 1]);
    if (next >= 0xA0 && next <= 0xBE && next != 0xB7) text[i + 1] = static_cast<char>(next - 0x20);
    return 2;
  }
  return 1;
}

}  // namespace

std::string Utility::ToTitleCase(std::string_view source) {
  std::string text(source);
  size_t i = 0;
  while (i < text.size()) {
    if (!IsLetter(text[i])) {
      ++i;
      continue;
    }
    i += UpperAt(text, i);
    while (i < text.size() && !IsWordSeparator(text[i])) i += LowerAt(text, i);
  }
  return text;
}

std::string Utility::ExtractMaidEnglishName(std::string_view type) {
  return ToTitleCase(ExtractUnitName(type));
}

uint32_t Utility::GetCommandPowerOnLost(uint32_t commandPower) {
  const float tenth = static_cast<float>(commandPower) / 10.0f;
  // Round half to even, independent of the floating-point environment's rounding mode.
  float whole = std::floor(tenth);
  const float fraction = tenth - whole;
  if (fraction > 0.5f || (fraction == 0.5f && std::fmod(whole, 2.0f) != 0.0f)) whole += 1.0f;
  return static_cast<uint32_t>(whole);
}

}  // namespace Vestrel::Common::Logics
