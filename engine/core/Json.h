#pragma once
// JSON plumbing shared by records, data assets, templates and scene files.
//
// Reading goes through nlohmann-json's document, parsed once by ParseJson (which never throws and
// names the line and column of a syntax error). Each value kind reads itself from a node with a
// JsonReader that collects the first error and the member path that led to it. Writing goes
// straight to text through JsonWriter: members in declared order, locale-independent numbers,
// floats in their shortest round-trip form ("0.1", not "0.10000000149011612").
//
// References between objects (Ref<T> fields) go through two small interfaces that the asset
// loaders install: ReferenceResolver turns {"asset": "bundle/name"}, {"resource": "path"} or
// {"path": "../Panel"} into an object, ReferenceWriter does the reverse.

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

class Object;
class TypeInfo;
class JsonWriter;

using Json = nlohmann::json;

// Parses `text`; on failure the error names `source` (a file or asset name), the line and column.
Result<Json> ParseJson(std::string_view text, std::string_view source = {});

// "a number", "a string", ... for error messages.
const char* JsonKindName(const Json& value);

class ReferenceResolver {
 public:
  virtual ~ReferenceResolver() = default;
  // `reference` is the JSON object of a Ref field. Returns an object that is a `wanted` (or a
  // subclass), or null with `error` explaining why.
  virtual Object* Resolve(const Json& reference, const TypeInfo& wanted, std::string& error) = 0;
};

class ReferenceWriter {
 public:
  virtual ~ReferenceWriter() = default;
  // Writes the reference form of `target` (never null); returns false when it has none.
  virtual bool Write(const Object& target, JsonWriter& writer) = 0;
};

// The state of one read: the first error and where it happened. The path is built while the
// failure unwinds (each record and list adds its member name or index), so a successful read
// pays nothing for it.
class JsonReader {
 public:
  explicit JsonReader(std::string source = {}, ReferenceResolver* resolver = nullptr)
      : source_(std::move(source)), resolver_(resolver) {}

  ReferenceResolver* resolver() const { return resolver_; }
  void SetResolver(ReferenceResolver* resolver) { resolver_ = resolver; }
  const std::string& source() const { return source_; }

  // Records `message` as the error (the first one wins) and returns false.
  bool Fail(std::string message);
  // "expected <expected>, found <kind of value>".
  bool FailKind(const Json& value, std::string_view expected);
  // Called on the way out of a failed member or list item.
  void AtMember(std::string_view name);
  void AtIndex(size_t index);

  bool failed() const { return failed_; }
  // "<source>: at <path>: <message>" (parts left out when empty).
  std::string ErrorText() const;
  Error TakeError() const { return Error{ErrorText(), ErrorKind::Malformed}; }

 private:
  std::string source_;
  ReferenceResolver* resolver_ = nullptr;
  bool failed_ = false;
  std::string message_;
  std::vector<std::string> path_;  // innermost first
};

// Builds JSON text. Compact by default; with indent >= 0, one member or item per line.
class JsonWriter {
 public:
  explicit JsonWriter(int indent = -1) : indent_(indent) {}

  void Null();
  void Bool(bool value);
  void Int(int64_t value);
  void UInt(uint64_t value);
  // Non-finite values are written as the strings "NaN", "Infinity" and "-Infinity", which the
  // readers of floats accept back.
  void Float(float value);
  void Double(double value);
  // Invalid UTF-8 is written as U+FFFD, so the output always parses.
  void String(std::string_view value);
  void BeginObject();
  void Key(std::string_view key);
  void EndObject();
  void BeginArray();
  void EndArray();
  // A whole document node, as nlohmann-json holds it.
  void Value(const Json& value);

  ReferenceWriter* references() const { return references_; }
  void SetReferences(ReferenceWriter* references) { references_ = references; }

  const std::string& text() const { return out_; }
  std::string Take() { return std::move(out_); }

 private:
  void BeforeValue();
  void NewLine();
  struct Level {
    bool object;
    int count;
  };
  std::string out_;
  std::vector<Level> levels_;
  bool afterKey_ = false;
  int indent_;
  ReferenceWriter* references_ = nullptr;
};

// Number readers shared by the value kinds: integers accept integral JSON numbers within the
// target's range (5.0 reads as 5, 5.5 and 300 for a byte do not); floats accept any number and
// the non-finite strings written by JsonWriter.
bool ReadJsonInt64(const Json& value, int64_t& out, JsonReader& reader);
bool ReadJsonUInt64(const Json& value, uint64_t& out, JsonReader& reader);
bool ReadJsonDouble(const Json& value, double& out, JsonReader& reader);

template <typename T>
bool ReadJsonIntegral(const Json& value, T& out, JsonReader& reader) {
  static_assert(std::is_integral_v<T>);
  if constexpr (std::is_signed_v<T>) {
    int64_t v;
    if (!ReadJsonInt64(value, v, reader)) return false;
    if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
      return reader.Fail("the number " + std::to_string(v) + " does not fit the field");
    out = static_cast<T>(v);
  } else {
    uint64_t v;
    if (!ReadJsonUInt64(value, v, reader)) return false;
    if (v > std::numeric_limits<T>::max())
      return reader.Fail("the number " + std::to_string(v) + " does not fit the field");
    out = static_cast<T>(v);
  }
  return true;
}

}  // namespace engine
