/*
 * Converts between colours and their HTML text. Parsing branches on a leading '#': without it the
 * text is looked up in a fixed name table, with it the hex digits are decoded and their count
 * decides the layout. Writing uses the eight-digit form, which the parser can read back.
 */
#include "engine/render/ColorUtility.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {

struct NamedColor {
  std::string_view name;
  Color color;
};

// Names here must be in lower case, because the input is lowered before comparing. "green" is the
// half-bright HTML green; full green is "lime".
constexpr NamedColor NAMES[] = {
    {"red", {1, 0, 0, 1}},
    {"green", {0, 0.5f, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"white", {1, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"yellow", {1, 1, 0, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"aqua", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"fuchsia", {1, 0, 1, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"lime", {0, 1, 0, 1}},
    {"orange", {1, 0.647f, 0, 1}},
    {"purple", {0.5f, 0, 0.5f, 1}},
    {"brown", {0.647f, 0.165f, 0.165f, 1}},
    {"maroon", {0.5f, 0, 0, 1}},
    {"navy", {0, 0, 0.5f, 1}},
    {"olive", {0.5f, 0.5f, 0, 1}},
    {"teal", {0, 0.5f, 0.5f, 1}},
    {"silver", {0.75f, 0.75f, 0.75f, 1}},
    {"darkblue", {0, 0, 0.545f, 1}},
    {"lightblue", {0.678f, 0.847f, 0.902f, 1}},
    {"clear", {0, 0, 0, 0}},
};

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool TryParseHtmlColor(std::string_view text, Color& out) {
  if (text.empty()) return false;
  if (text[0] != '#') {
    std::string lower(text);
    // std::tolower needs a value in unsigned char range, which the lambda's parameter type
    // ensures.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const NamedColor& n : NAMES)
      if (n.name == lower) {
        out = n.color;
        return true;
      }
    return false;
  }
  std::string_view digits = text.substr(1);
  int values[8];
  for (size_t i = 0; i < digits.size(); ++i) {
    // The index test runs first, so a ninth character is refused before it could be written past
    // the array.
    if (i >= 8 || (values[i] = Hex(digits[i])) < 0) return false;
  }
  // Alpha stays 1 when the text has only three or six digits.
  float channels[4] = {1, 1, 1, 1};
  if (digits.size() == 3 || digits.size() == 4) {
    // Multiplying by 17 doubles the digit: 8 becomes 136, which is 0x88, and F becomes 255.
    for (size_t i = 0; i < digits.size(); ++i) channels[i] = values[i] * 17 / 255.0f;
  } else if (digits.size() == 6 || digits.size() == 8) {
    for (size_t i = 0; i < digits.size() / 2; ++i)
      channels[i] = (values[2 * i] * 16 + values[2 * i + 1]) / 255.0f;
  } else {
    return false;
  }
  out = Color(channels[0], channels[1], channels[2], channels[3]);
  return true;
}

std::string ToHtmlColor(Color c) {
  auto byte = [](float v) {
    // 0.5 * 255 is 127.5, which lround takes to 128, written as "80".
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  };
  // Room for '#', eight digits and the terminating null.
  char buf[10];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  return buf;
}

}  // namespace engine
