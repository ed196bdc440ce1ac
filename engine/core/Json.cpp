/*
 * Parses JSON text into documents, converts numbers for record readers, and writes JSON text piece
 * by piece. Parsing checks nesting depth before the library sees the text, and turns its
 * exceptions into results with a line and column. JsonReader keeps the first error and the path to
 * it, which readers add to as they return. JsonWriter holds a stack of open levels, and
 * BeforeValue uses it to place commas and line breaks, so the calls must come in document order,
 * with Key before each member's value.
 */
#include "engine/core/Json.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Documents nest at most this deep. Our own files nest a handful of levels; the limit keeps every
// recursive consumer of a document (record readers, template builders) far from the stack's end.
constexpr int MAX_DEPTH = 256;

// Finds the line and column of byte `offset` (1-based), for error messages.
void LineAndColumn(std::string_view text, size_t offset, size_t& line, size_t& column) {
  line = 1;
  column = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
}

// The offset at which brackets first nest deeper than MAX_DEPTH, or npos.
size_t FindTooDeep(std::string_view text) {
  // A plain scan without recursion, so the depth of the text costs no stack. Brackets inside
  // strings do not count. Whether brackets match is left to the parser.
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the escaped character too, so that \" does not end the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"')
      inString = true;
    else if (c == '{' || c == '[') {
      // The 257th bracket open at once is the one reported; 256 are accepted.
      if (++depth > MAX_DEPTH) return i;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return std::string_view::npos;
}

std::string Where(std::string_view source) {
  return source.empty() ? std::string("JSON") : std::string(source);
}

// Length of the valid UTF-8 sequence at s[i], or 0 when it is not one.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
  // Bytes are compared as unsigned, because a plain char may be signed and would turn 0x80 and up
  // negative.
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  if (c < 0x80) return 1;
  size_t n;
  uint32_t cp;
  // The lead byte gives the length and the top bits of the code point. For the bytes C3 A9, n is 2
  // and cp starts at 3; the second byte makes it 3 * 64 + 41 = 233, which is U+00E9.
  if ((c & 0xE0) == 0xC0)
    n = 2, cp = c & 0x1F;
  else if ((c & 0xF0) == 0xE0)
    n = 3, cp = c & 0x0F;
  else if ((c & 0xF8) == 0xF0)
    n = 4, cp = c & 0x07;
  else
    return 0;
  // A sequence cut off by the end of the text is invalid; this also keeps the loop below within
  // bounds.
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  if ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000)) return 0;
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
  return n;
}

}  // namespace

Result<Json> ParseJson(std::string_view text, std::string_view source) {
  // Has to come before the parse, so that a document that is too deep is never built.
  if (size_t deep = FindTooDeep(text); deep != std::string_view::npos) {
    size_t line, column;
    LineAndColumn(text, deep, line, column);
    return Fail(ErrorKind::Malformed, Str(Where(source), ": line ", line, ", column ", column,
                                          ": nested deeper than ", MAX_DEPTH, " levels"));
  }
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    size_t line, column;
    // The library counts bytes from 1, and LineAndColumn takes an offset from 0. A byte of 0 stays
    // 0 rather than wrapping round.
    LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0, line, column);
    // what() reads "[json.exception.parse_error.101] parse error at line 1, column 5: syntax
    // error ..."; keep the part after the position, which says what was wrong.
    std::string_view what = e.what();
    if (size_t colon = what.find(": "); colon != std::string_view::npos)
      what.remove_prefix(colon + 2);
    return Fail(ErrorKind::Malformed,
                Str(Where(source), ": line ", line, ", column ", column, ": ", what));
  } catch (const std::exception& e) {
    // Other library errors, such as a number too large for a double, carry no byte position, so
    // only the source is named.
    return Fail(ErrorKind::Malformed, Str(Where(source), ": ", e.what()));
  }
}

// The phrases carry their own article so that they read well after "found": "expected a number,
// found a list".
const char* JsonKindName(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "a list";
    case Json::value_t::string: return "a text";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number with a fraction";
    case Json::value_t::binary: return "binary data";
    case Json::value_t::discarded: return "nothing";
  }
  return "something else";
}

// --- JsonReader ---

bool JsonReader::Fail(std::string message) {
  // The first failure wins; later calls leave its message alone. Returning false lets a reader
  // fail and return in one statement.
  if (!failed_) {
    failed_ = true;
    message_ = std::move(message);
  }
  return false;
}

bool JsonReader::FailKind(const Json& value, std::string_view expected) {
  return Fail(Str("expected ", expected, ", found ", JsonKindName(value)));
}

// Path steps are added from the inside out, as each reader returns to its caller. A bad "hp" in
// the third entry of "units" adds ".hp", "[2]" and ".units"; ErrorText joins them backwards and
// drops the leading dot, giving "units[2].hp".
void JsonReader::AtMember(std::string_view name) { path_.emplace_back(Str(".", name)); }
void JsonReader::AtIndex(size_t index) { path_.emplace_back(Str("[", index, "]")); }

// Builds "source: at path: message", leaving out the source or the path when it is empty.
std::string JsonReader::ErrorText() const {
  std::string out = source_;
  if (!path_.empty()) {
    if (!out.empty()) out += ": ";
    out += "at ";
    std::string path;
    for (auto it = path_.rbegin(); it != path_.rend(); ++it) path += *it;
    if (!path.empty() && path[0] == '.') path.erase(0, 1);
    out += path;
  }
  if (!out.empty()) out += ": ";
  out += message_;
  return out;
}

// --- number readers ---

bool ReadJsonInt64(const Json& value, int64_t& out, JsonReader& reader) {
  switch (value.type()) {
    case Json::value_t::number_integer: out = value.get<int64_t>(); return true;
    case Json::value_t::number_unsigned: {
      const uint64_t u = value.get<uint64_t>();
      if (u > static_cast<uint64_t>(INT64_MAX))
        return reader.Fail(Str("the number ", u, " does not fit the field"));
      out = static_cast<int64_t>(u);
      return true;
    }
    case Json::value_t::number_float: {
      const double d = value.get<double>();
      // Whole values written with a fraction are accepted: 3.0 reads as 3, while 3.5 is refused.
      // NaN differs from itself and so fails here too.
      if (std::trunc(d) != d) return reader.Fail(Str("expected a whole number, found ", d));
      // The upper bound is 2^63 and is excluded, because a double cannot hold INT64_MAX exactly.
      // Converting a value outside this range would be undefined behaviour.
      if (!(d >= -9.2233720368547758e18 && d < 9.2233720368547758e18))
        return reader.Fail(Str("the number ", d, " does not fit the field"));
      out = static_cast<int64_t>(d);
      return true;
    }
    default: return reader.FailKind(value, "a whole number");
  }
}

bool ReadJsonUInt64(const Json& value, uint64_t& out, JsonReader& reader) {
  switch (value.type()) {
    case Json::value_t::number_unsigned: out = value.get<uint64_t>(); return true;
    // Parsed numbers of 0 or more arrive as unsigned, but a document built in code may hold them
    // as signed, so the sign is what decides.
    case Json::value_t::number_integer: {
      const int64_t v = value.get<int64_t>();
      if (v < 0) return reader.Fail(Str("expected a number of 0 or more, found ", v));
      out = static_cast<uint64_t>(v);
      return true;
    }
    case Json::value_t::number_float: {
      const double d = value.get<double>();
      if (std::trunc(d) != d) return reader.Fail(Str("expected a whole number, found ", d));
      // The excluded bound is 2^64, the first double too large for the field.
      if (!(d >= 0 && d < 1.8446744073709552e19))
        return reader.Fail(Str("the number ", d, " does not fit the field"));
      out = static_cast<uint64_t>(d);
      return true;
    }
    default: return reader.FailKind(value, "a whole number");
  }
}

// Accepts integers as well, since Float and Double write 3.0 as "3". Integers beyond 2^53 may be
// rounded to the nearest double.
bool ReadJsonDouble(const Json& value, double& out, JsonReader& reader) {
  switch (value.type()) {
    case Json::value_t::number_float: out = value.get<double>(); return true;
    case Json::value_t::number_integer:
      out = static_cast<double>(value.get<int64_t>());
      return true;
    case Json::value_t::number_unsigned:
      out = static_cast<double>(value.get<uint64_t>());
      return true;
    case Json::value_t::string: {
      const std::string& s = value.get_ref<const std::string&>();
      // These three spellings, matched exactly, are the ones WriteNonFinite produces, as JSON has
      // no number for them.
      if (s == "NaN")
        out = std::numeric_limits<double>::quiet_NaN();
      else if (s == "Infinity")
        out = std::numeric_limits<double>::infinity();
      else if (s == "-Infinity")
        out = -std::numeric_limits<double>::infinity();
      else
        return reader.Fail(Str("expected a number, found the text \"", s, "\""));
      return true;
    }
    default: return reader.FailKind(value, "a number");
  }
}

// --- JsonWriter ---

void JsonWriter::NewLine() {
  // A negative indent means compact output with no line breaks. With an indent of 2 and two open
  // levels, the next line starts with four spaces.
  if (indent_ < 0) return;
  out_ += '\n';
  out_.append(levels_.size() * static_cast<size_t>(indent_), ' ');
}

// Must run exactly once before each value or key. A value right after its key needs no separator,
// nor does one at the top level; otherwise a comma goes before all but the first entry. In
// {"a":1,"b":2} the count is 0 at "a" and 1 at "b", so only "b" gets a comma.
void JsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (levels_.empty()) return;
  Level& level = levels_.back();
  if (level.count++ > 0) out_ += ',';
  NewLine();
}

void JsonWriter::Null() {
  BeforeValue();
  out_ += "null";
}
void JsonWriter::Bool(bool value) {
  BeforeValue();
  out_ += value ? "true" : "false";
}
void JsonWriter::Int(int64_t value) {
  BeforeValue();
  // Large enough for the longest case, 20 characters for the lowest int64_t, so the result of
  // to_chars needs no check.
  char buffer[24];
  auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  out_.append(buffer, r.ptr);
}
void JsonWriter::UInt(uint64_t value) {
  BeforeValue();
  char buffer[24];
  auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  out_.append(buffer, r.ptr);
}

namespace {
// Writes NaN and the infinities as texts and says whether it did. Callers ask before their own
// BeforeValue, because String makes that call itself and a second one would add a stray comma.
template <typename F>
bool WriteNonFinite(JsonWriter& w, F value) {
  if (std::isnan(value))
    w.String("NaN");
  else if (std::isinf(value))
    w.String(value > 0 ? "Infinity" : "-Infinity");
  else
    return false;
  return true;
}
}  // namespace

void JsonWriter::Float(float value) {
  if (WriteNonFinite(*this, value)) return;
  BeforeValue();
  char buffer[32];
  // Gives the shortest text that reads back as the same float: 0.1f becomes 0.1, where widening to
  // double first would give 0.10000000149011612.
  auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  out_.append(buffer, r.ptr);
  // "-0" would read back as the integer 0; the fraction keeps the sign.
  if (value == 0 && std::signbit(value)) out_ += ".0";
}
void JsonWriter::Double(double value) {
  if (WriteNonFinite(*this, value)) return;
  BeforeValue();
  char buffer[40];
  auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  out_.append(buffer, r.ptr);
  if (value == 0 && std::signbit(value)) out_ += ".0";
}

void JsonWriter::String(std::string_view value) {
  BeforeValue();
  out_ += '"';
  static const char* HEX = "0123456789abcdef";
  // The step is taken inside the loop, because a UTF-8 sequence moves on by its whole length and
  // other bytes by one.
  for (size_t i = 0; i < value.size();) {
    const unsigned char c = static_cast<unsigned char>(value[i]);
    if (c >= 0x80) {
      const size_t n = Utf8SequenceLength(value, i);
      if (n == 0) {
        out_ += "\xEF\xBF\xBD";  // U+FFFD for a byte that starts no valid sequence
        // Only one byte is skipped, so valid text right after it is kept. A cut-off E2 82 at the
        // end yields two replacement characters.
        ++i;
      } else {
        out_.append(value.substr(i, n));
        i += n;
      }
      continue;
    }
    switch (c) {
      case '"': out_ += "\\\""; break;
      case '\\': out_ += "\\\\"; break;
      case '\n': out_ += "\\n"; break;
      case '\r': out_ += "\\r"; break;
      case '\t': out_ += "\\t"; break;
      case '\b': out_ += "\\b"; break;
      case '\f': out_ += "\\f"; break;
      default:
        if (c < 0x20) {
          out_ += "\\u00";
          out_ += HEX[c >> 4];
          out_ += HEX[c & 15];
        } else {
          out_ += static_cast<char>(c);
        }
    }
    ++i;
  }
  out_ += '"';
}

void JsonWriter::BeginObject() {
  BeforeValue();
  out_ += '{';
  // Pushed after BeforeValue, so the object counts as one entry of the level around it and its own
  // count starts at 0.
  levels_.push_back({true, 0});
}
void JsonWriter::Key(std::string_view key) {
  String(key);  // counts as the member's first token: comma and new line come from here
  out_ += indent_ >= 0 ? ": " : ":";
  // Tells the next BeforeValue that its value belongs to this key.
  afterKey_ = true;
}
void JsonWriter::EndObject() {
  // Needs an open level. The count is read before the level goes, and the line break comes after,
  // so the closing brace lines up with the line that opened it. An empty object stays "{}".
  const bool empty = levels_.back().count == 0;
  levels_.pop_back();
  if (!empty) NewLine();
  out_ += '}';
}
void JsonWriter::BeginArray() {
  BeforeValue();
  out_ += '[';
  levels_.push_back({false, 0});
}
void JsonWriter::EndArray() {
  const bool empty = levels_.back().count == 0;
  levels_.pop_back();
  if (!empty) NewLine();
  out_ += ']';
}

// Writes a whole document through the calls above, recursing once per level of nesting. It can
// also stand for a single value inside a larger piece of output.
void JsonWriter::Value(const Json& value) {
  switch (value.type()) {
    // Binary data and discarded values have no JSON form and are written as null, so they do not
    // survive being read back.
    case Json::value_t::null:
    case Json::value_t::discarded:
    case Json::value_t::binary: Null(); return;
    case Json::value_t::boolean: Bool(value.get<bool>()); return;
    case Json::value_t::number_integer: Int(value.get<int64_t>()); return;
    case Json::value_t::number_unsigned: UInt(value.get<uint64_t>()); return;
    case Json::value_t::number_float: Double(value.get<double>()); return;
    case Json::value_t::string: String(value.get_ref<const std::string&>()); return;
    case Json::value_t::array:
      BeginArray();
      for (const Json& item : value) Value(item);
      EndArray();
      return;
    case Json::value_t::object:
      BeginObject();
      for (auto it = value.begin(); it != value.end(); ++it) {
        Key(it.key());
        Value(it.value());
      }
      EndObject();
      return;
  }
}

}  // namespace engine
