/*
 * Turns unix milliseconds into ISO 8601 text and game-day numbers, bounds JSON nesting, and pulls
 * typed members out of a parsed request body. The time functions all split milliseconds with a
 * floor division, so moments before 1970 come out right too. The typed readers share one lookup,
 * which treats an absent member and a null one alike, and one error slot. A reader that meets a
 * bad value records the error and returns a default, so callers must check ok() before acting on
 * what they read.
 */
#include "devserver/Wire.h"

#include <ctime>
#include <limits>

#include "engine/core/Log.h"

namespace devserver {
namespace {

std::string Format(const std::tm& t, int millis) {
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  std::string out = text;
  // Zero milliseconds must skip this block: with no fraction to stop it, the trimming loop would
  // eat into the seconds, turning "12:00:00" into "12:00:".
  if (millis) {
    // The fraction without trailing zeros (".25", not ".250"), as the round-trip form writes it.
    std::snprintf(text, sizeof text, ".%03d", millis);
    out += text;
    while (out.back() == '0') out.pop_back();
  }
  return out;
}

// C++ division truncates toward zero, so one is subtracted when there is a remainder and the signs
// differ. For -1 and 1000 this gives -1, not 0, which leaves 999 as the millisecond part.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

std::string IsoUtc(int64_t unixMs) {
  std::time_t seconds = static_cast<std::time_t>(FloorDiv(unixMs, 1000));
  std::tm t{};
  gmtime_r(&seconds, &t);
  return Format(t, static_cast<int>(unixMs - FloorDiv(unixMs, 1000) * 1000)) + "Z";
}

std::string IsoLocal(int64_t unixMs) {
  std::time_t seconds = static_cast<std::time_t>(FloorDiv(unixMs, 1000));
  std::tm t{};
  localtime_r(&seconds, &t);
  int offset = static_cast<int>(t.tm_gmtoff / 60);  // minutes east of UTC
  // The sign is written apart from the digits, so -210 minutes becomes "-03:30" and an offset of
  // less than an hour west keeps its minus.
  int magnitude = offset < 0 ? -offset : offset;
  char zone[16];
  std::snprintf(zone, sizeof zone, "%c%02d:%02d", offset < 0 ? '-' : '+', (magnitude / 60) % 100,
                magnitude % 60);
  return Format(t, static_cast<int>(unixMs - FloorDiv(unixMs, 1000) * 1000)) + zone;
}

int64_t GameDay(int64_t unixMs) {
  constexpr int64_t DAY_MS = int64_t{24} * 3600 * 1000;
  constexpr int64_t DAILY_RESET_MS = int64_t{5} * 3600 * 1000;
  std::time_t seconds = static_cast<std::time_t>(FloorDiv(unixMs, 1000));
  std::tm local{};
  localtime_r(&seconds, &local);
  // Shifting to local time and back five hours puts the day boundary at midnight of the shifted
  // clock. On 2 January 1970, 04:59 local is 23:59 of day 0, and 05:00 starts day 1.
  return FloorDiv(unixMs + static_cast<int64_t>(local.tm_gmtoff) * 1000 - DAILY_RESET_MS, DAY_MS);
}

json TimeValue(std::optional<int64_t> unixMs) {
  return unixMs ? json(IsoUtc(*unixMs)) : json("0001-01-01T00:00:00");
}

json OptionalTimeValue(std::optional<int64_t> unixMs) {
  return unixMs ? json(IsoUtc(*unixMs)) : json(nullptr);
}

bool NestsDeeperThan(std::string_view text, size_t limit) {
  size_t depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    if (inString) {
      // Skips the escaped character, so \" does not end the string.
      if (ch == '\\')
        ++i;
      else if (ch == '"')
        inString = false;
      continue;
    }
    if (ch == '"') {
      inString = true;
    } else if (ch == '[' || ch == '{') {
      // The depth check on closing brackets below keeps a stray one from wrapping the unsigned
      // counter. Bracket kinds are not matched against each other.
      if (++depth > limit) return true;
    } else if ((ch == ']' || ch == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "é" is C3 A9, and only C3
// counts.
size_t CodePoints(std::string_view text) {
  size_t count = 0;
  for (unsigned char ch : text)
    if ((ch & 0xC0) != 0x80) ++count;
  return count;
}

// The pointer refers into the request body, so it is valid only while that body lives unchanged.
const json* Fields::Member(const char* name) const {
  if (!object_ || !object_->is_object()) return nullptr;
  auto it = object_->find(name);
  if (it == object_->end() || it->is_null()) return nullptr;
  return &*it;
}

void Fields::Fail(const char* name, const std::string& expected) {
  if (error_.empty()) error_ = engine::Str("INVALID_BODY: ", name, ": expected ", expected);
}

int64_t Fields::Id(const char* name) {
  const json* v = Member(name);
  if (!v) return 0;
  if (v->is_number_integer()) {
    // Above the signed maximum, get<int64_t>() would wrap to a negative id.
    if (v->is_number_unsigned() &&
        v->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      Fail(name, "a 64-bit signed integer");
      return 0;
    }
    return v->get<int64_t>();
  }
  Fail(name, "an integer");
  return 0;
}

uint32_t Fields::Unsigned(const char* name) {
  const json* v = Member(name);
  if (!v) return 0;
  // Values from 2^63 up turn negative in the conversion and fail the first test; 1.0 is refused as
  // a float.
  if (v->is_number_integer() && v->get<int64_t>() >= 0 &&
      v->get<int64_t>() <= std::numeric_limits<uint32_t>::max())
    return static_cast<uint32_t>(v->get<int64_t>());
  Fail(name, "an unsigned 32-bit integer");
  return 0;
}

int32_t Fields::Int(const char* name) {
  const json* v = Member(name);
  if (!v) return 0;
  if (v->is_number_integer() && v->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
      v->get<int64_t>() <= std::numeric_limits<int32_t>::max())
    return static_cast<int32_t>(v->get<int64_t>());
  Fail(name, "a 32-bit integer");
  return 0;
}

bool Fields::Flag(const char* name) {
  const json* v = Member(name);
  if (!v) return false;
  if (v->is_boolean()) return v->get<bool>();
  Fail(name, "a boolean");
  return false;
}

double Fields::Number(const char* name) {
  const json* v = Member(name);
  if (!v) return 0;
  if (v->is_number()) return v->get<double>();
  Fail(name, "a number");
  return 0;
}

std::string Fields::Text(const char* name) {
  const json* v = Member(name);
  if (!v) return {};
  if (!v->is_string()) {
    Fail(name, "a string");
    return {};
  }
  // Measured through a reference, so an oversized text is refused before it is copied.
  if (v->get_ref<const std::string&>().size() > MAX_TEXT_BYTES) {
    Fail(name, engine::Str("a string of at most ", MAX_TEXT_BYTES, " bytes"));
    return {};
  }
  return v->get<std::string>();
}

std::string Fields::Name(const char* name) {
  std::string text = Text(name);
  // If Text failed, the empty result passes here and its error stands.
  if (CodePoints(text) > MAX_NAME_CHARS) {
    Fail(name, engine::Str("a name of at most ", MAX_NAME_CHARS, " characters"));
    return {};
  }
  return text;
}

std::vector<int64_t> Fields::IdList(const char* name) {
  std::vector<int64_t> out;
  const json* v = Member(name);
  if (!v) return out;
  if (!v->is_array()) {
    Fail(name, "a list of integers");
    return out;
  }
  for (const json& item : *v) {
    if (!item.is_number_integer() ||
        (item.is_number_unsigned() &&
         item.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))) {
      Fail(name, "a list of integers");
      // One bad element discards the whole list, nulls included.
      return {};
    }
    out.push_back(item.get<int64_t>());
  }
  return out;
}

std::vector<std::string> Fields::TextList(const char* name) {
  std::vector<std::string> out;
  const json* v = Member(name);
  if (!v) return out;
  if (!v->is_array()) {
    Fail(name, "a list of strings");
    return out;
  }
  for (const json& item : *v) {
    if (item.is_null()) {
      // A null element becomes an empty string, so later elements keep their positions.
      out.emplace_back();
      continue;
    }
    if (!item.is_string() || item.get_ref<const std::string&>().size() > MAX_TEXT_BYTES) {
      Fail(name, engine::Str("a list of strings of at most ", MAX_TEXT_BYTES, " bytes"));
      return {};
    }
    out.push_back(item.get<std::string>());
  }
  return out;
}

const json* Fields::Object(const char* name) {
  const json* v = Member(name);
  if (!v) return nullptr;
  if (v->is_object()) return v;
  Fail(name, "an object");
  // Looks the same as an absent member; only ok() tells them apart.
  return nullptr;
}

}  // namespace devserver
