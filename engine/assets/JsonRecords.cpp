/*
 * Moves reflected values between memory and JSON by walking a type's declared fields and letting
 * each field's own type read or write it. Object references take a separate path: the reader's
 * resolver turns JSON into an object, and on writing several forms are tried in turn. Errors
 * collect in the JsonReader while the calls return false.
 */
#include "engine/assets/JsonRecords.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"

namespace engine {

bool ReadFields(const TypeInfo& type, void* instance, const Json& object, JsonReader& reader) {
  if (!object.is_object())
    return reader.FailKind(object, "an object of " + type.name() + " fields");
  // Walk the declared fields and look each up: unknown members are never visited, and the
  // document's own lookup is a balanced tree.
  for (const FieldInfo* field : type.fields()) {
    auto it = object.find(field->name);
    if (it == object.end()) continue;
    // Fields read before a failure keep their new values, so a false result leaves the instance
    // partly updated. AtMember runs as the failure unwinds, so an inner record names its member
    // before the outer one does.
    if (!field->type->readJson(*it, field->address(instance), reader)) {
      reader.AtMember(field->name);
      return false;
    }
  }
  return true;
}

void WriteFields(const TypeInfo& type, const void* instance, JsonWriter& writer) {
  writer.BeginObject();
  for (const FieldInfo* field : type.fields()) {
    writer.Key(field->name);
    // The cast is there because address() takes a mutable pointer; the field is only handed on for
    // writing.
    field->type->writeJson(field->address(const_cast<void*>(instance)), writer);
  }
  writer.EndObject();
}

bool RecordReadJson(const TypeInfo& type, void* record, const Json& json, JsonReader& reader) {
  return ReadFields(type, record, json, reader);
}

void RecordWriteJson(const TypeInfo& type, const void* record, JsonWriter& writer) {
  WriteFields(type, record, writer);
}

// JSON null is a valid empty reference: it returns true with `out` null. Every failure also leaves
// `out` null, so a caller never sees an object of the wrong type.
bool ReadJsonReference(const Json& json, const TypeInfo& wanted, Object*& out, JsonReader& reader) {
  out = nullptr;
  if (json.is_null()) return true;
  if (!json.is_object())
    return reader.FailKind(json,
                           "null or a reference ({\"asset\": \"bundle/name\"} or {\"path\": ...})");
  ReferenceResolver* resolver = reader.resolver();
  if (!resolver) return reader.Fail("references to other objects cannot be resolved here");
  std::string error;
  out = resolver->Resolve(json, wanted, error);
  if (!out) return reader.Fail(error.empty() ? std::string("unresolved reference") : error);
  if (!out->GetType().IsA(wanted)) {
    // The name is copied while `out` still points at the object; the message below needs it after
    // the reset.
    const std::string found = out->GetType().name();
    out = nullptr;
    return reader.Fail(Str("the reference names a ", found, ", not a ", wanted.name()));
  }
  return true;
}

void WriteJsonReference(const Object* target, JsonWriter& writer) {
  if (!target) {
    writer.Null();
    return;
  }
  ReferenceWriter* references = writer.references();
  // The writer's own reference form comes first, then the asset form. If neither applies a null is
  // still written, because WriteFields has already emitted the key and needs a value after it.
  if (references && references->Write(*target, writer)) return;
  if (WriteAssetReference(*target, writer)) return;
  Log::Warning(Str("JSON: no reference form for the ", target->GetType().name(), " \"",
                   target->name(), "\"; written as null"));
  writer.Null();
}

namespace detail {

// Members absent from the object leave their targets untouched. Each number is read as a double
// and then narrowed, so it may lose precision.
bool ReadFloatMembers(const Json& json, std::initializer_list<FloatMember> members,
                      JsonReader& reader) {
  if (!json.is_object()) return reader.FailKind(json, "an object");
  for (const FloatMember& m : members) {
    auto it = json.find(m.name);
    if (it == json.end()) continue;
    double d;
    if (!ReadJsonDouble(*it, d, reader)) {
      reader.AtMember(m.name);
      return false;
    }
    *m.value = static_cast<float>(d);
  }
  return true;
}

void WriteFloatMembers(JsonWriter& writer,
                       std::initializer_list<std::pair<const char*, float>> members) {
  writer.BeginObject();
  for (const auto& [name, value] : members) {
    writer.Key(name);
    writer.Float(value);
  }
  writer.EndObject();
}

}  // namespace detail
}  // namespace engine
