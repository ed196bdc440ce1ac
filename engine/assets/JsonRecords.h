#pragma once
// The record mapping: any value with a ValueTraits specialisation (numbers, texts, lists, pairs,
// optionals, enumerations, DateTime, and every VESTREL_RECORD type with its declared fields) to
// and from JSON text. One declaration per type (VESTREL_TYPE) serves these records, data assets
// and templates alike.
//
//   Result<UnitStaticData> unit = engine::FromJson<UnitStaticData>(text, "MAID_ROVEZOD.json");
//   std::string text = engine::ToJson(unit.value());
//
// Members keep their declared names; members the text lacks keep the value's defaults; members
// the type lacks are ignored. Nothing here throws: a malformed text or a value of the wrong kind
// is an error naming the source, the member path and what was wrong.

#include <string>
#include <string_view>

#include "engine/core/Json.h"
#include "engine/core/Reflection.h"
#include "engine/core/Result.h"

namespace engine {

// Reads `json` into `value` (which keeps what the JSON does not mention).
template <typename T>
Result<void> ReadJson(const Json& json, T& value, JsonReader& reader) {
  if (!ValueTraits<T>::ReadJson(json, value, reader)) return reader.TakeError();
  return Ok();
}

// From a document already parsed.
template <typename T>
Result<T> FromJsonValue(const Json& json, std::string_view source = {}) {
  JsonReader reader{std::string(source)};
  T value{};
  if (!ValueTraits<T>::ReadJson(json, value, reader)) return reader.TakeError();
  return value;
}

template <typename T>
Result<T> FromJson(std::string_view text, std::string_view source = {}) {
  Result<Json> json = ParseJson(text, source);
  if (!json) return json.error();
  return FromJsonValue<T>(json.value(), source);
}

// Compact text by default; `indent` >= 0 puts one member per line.
template <typename T>
std::string ToJson(const T& value, int indent = -1) {
  JsonWriter writer(indent);
  ValueTraits<T>::WriteJson(value, writer);
  return writer.Take();
}

// The fields of a reflected type (record or Object) from and to a JSON object, by address. Used
// by the asset loaders for components and data assets; `instance` as Reflection.h describes.
bool ReadFields(const TypeInfo& type, void* instance, const Json& object, JsonReader& reader);
void WriteFields(const TypeInfo& type, const void* instance, JsonWriter& writer);

}  // namespace engine
