#pragma once
// Small UTF-8 helpers for text layout and text fields. Malformed bytes decode as U+FFFD one byte
// at a time, so bad text never stops a loop or reads past the end.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::utf8 {

// Decodes the code point at `pos` and moves `pos` past it.
char32_t Next(std::string_view text, size_t& pos);
void Append(std::string& out, char32_t cp);
// Length in UTF-16 code units (a character outside the basic plane counts 2), the unit the game
// counts text lengths in.
size_t Utf16Length(std::string_view text);
// The longest prefix of whole characters whose UTF-16 length is at most `units`.
std::string_view TruncateUtf16(std::string_view text, size_t units);
// Byte offset of the start of the last character (text.size() when empty).
size_t LastCharStart(std::string_view text);
// Hangul, kana, CJK ideographs and full-width forms: lines may break between any two of them.
bool IsCjk(char32_t cp);

}  // namespace engine::utf8
