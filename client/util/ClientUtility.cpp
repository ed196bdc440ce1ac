#include "client/util/ClientUtility.h"

#include <algorithm>

namespace {

bool IsAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Characters that count as letters: ASCII letters and every byte of a non-ASCII UTF-8 sequence.
bool IsLetter(unsigned char c) { return IsAsciiLetter(c) || c >= 0x80; }

// Inside a word, what keeps the word going besides letters: digits and the apostrophe. Everything
// else of ASCII (spaces, controls, punctuation, symbols) separates words.
bool ContinuesWord(unsigned char c) { return IsLetter(c) || IsAsciiDigit(c) || c == '\''; }

char ToLower(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
char ToUpper(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

}  // namespace

std::string ClientUtility::ToTitleCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool inWord = false;
  for (unsigned char c : text) {
    if (inWord) {
      inWord = ContinuesWord(c);
      out += ToLower(c);
    } else if (IsLetter(c)) {
      inWord = true;
      out += ToUpper(c);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void ClientUtility::RemoveNullElements(std::vector<std::optional<std::string>>& list) {
  std::erase_if(list, [](const std::optional<std::string>& text) { return !text || text->empty(); });
}
