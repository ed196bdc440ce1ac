#pragma once
// The stand-in server's side of the wire: time texts, request bodies read without exceptions,
// and reply helpers. It speaks the client's JSON conventions (member names as the records
// declare them, ISO 8601 times, numbers and booleans as JSON numbers and booleans) through
// nlohmann-json directly, so the client's records are checked against an independent writer.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devserver {

using nlohmann::json;

// How deep a request body may nest: the client reads no deeper either.
inline constexpr size_t MAX_JSON_DEPTH = 256;
// The longest text member of a request (in bytes); platform ID tokens are the longest real ones.
inline constexpr size_t MAX_TEXT_BYTES = 8192;
// The longest master or room name, in characters (code points).
inline constexpr size_t MAX_NAME_CHARS = 12;

// Whether brackets in a JSON text nest deeper than `limit` (strings and their escapes skipped).
// Scans without parsing, so a body can be refused before anything is built from it.
bool NestsDeeperThan(std::string_view text, size_t limit);
// The number of code points of a UTF-8 text.
size_t CodePoints(std::string_view text);

// A unix time in milliseconds as ISO 8601 UTC: "2025-03-01T12:00:00Z" (".250" when it has
// milliseconds).
std::string IsoUtc(int64_t unixMs);
// The same instant in the machine's local zone with its offset: "2025-03-01T21:00:00+09:00".
std::string IsoLocal(int64_t unixMs);
// The game day of a moment: days since the epoch, each starting at 05:00 local time (the daily
// reset of purchases and the login reward).
int64_t GameDay(int64_t unixMs);
// A time member that is never null: an unset time is the earliest date-time, without a zone.
json TimeValue(std::optional<int64_t> unixMs);
// A time member that may be absent: null when unset.
json OptionalTimeValue(std::optional<int64_t> unixMs);

// Reads the members of a request body by name. Members the body lacks keep their defaults (0,
// false, empty), as a record reader would; a member of the wrong kind is an error, kept as the
// first one, and the handler answers 400 with it.
class Fields {
 public:
  explicit Fields(const json* object) : object_(object) {}

  int64_t Id(const char* name);
  uint32_t Unsigned(const char* name);
  int32_t Int(const char* name);
  bool Flag(const char* name);
  double Number(const char* name);
  // At most MAX_TEXT_BYTES; a longer text is an error.
  std::string Text(const char* name);
  // A master or room name: at most MAX_NAME_CHARS characters.
  std::string Name(const char* name);
  std::vector<int64_t> IdList(const char* name);
  std::vector<std::string> TextList(const char* name);
  // An object member (a nested record); null when absent or null.
  const json* Object(const char* name);
  template <typename T>
  std::vector<T> List(const char* name, T (*read)(Fields&)) {
    std::vector<T> out;
    const json* list = Member(name);
    if (!list) return out;
    if (!list->is_array()) {
      Fail(name, "a list");
      return out;
    }
    for (const json& item : *list) {
      if (!item.is_object()) {
        Fail(name, "a list of objects");
        return out;
      }
      Fields inner(&item);
      out.push_back(read(inner));
      if (!inner.ok()) {
        Fail(name, inner.error());
        return out;
      }
    }
    return out;
  }

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  const json* Member(const char* name) const;
  void Fail(const char* name, const std::string& expected);

  const json* object_;
  std::string error_;
};

}  // namespace devserver
