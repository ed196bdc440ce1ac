/*
 * Turns a record's JSON into a Base64 document that names its type, and back again, for the
 * templates in the header. Store and Load only move text to and from the preferences store, which
 * lets DataStore encrypt the same serialised form and keep it under its own keys.
 */
#include "client/util/LocalSave.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Preferences.h"

namespace Vestrel::Client::Utils {

void LocalSave::Store(std::string_view key, const std::string& stored) {
  engine::Preferences::Shared().SetString(key, stored);
}

std::string LocalSave::Load(std::string_view key) {
  return engine::Preferences::Shared().GetString(key);
}

std::string LocalSave::Wrap(std::string_view typeName, const std::string& fieldsJson) {
  std::string document = "{\"type\":";
  // The type name goes through Json to be quoted and escaped; fieldsJson is inserted as it is and
  // must already be valid JSON.
  document += engine::Json(std::string(typeName)).dump();
  document += ",\"value\":";
  document += fieldsJson;
  document += "}";
  return engine::crypto::Base64Encode(engine::crypto::ToBytes(document));
}

std::optional<std::string> LocalSave::Unwrap(std::string_view stored, std::string_view typeName) {
  // Nothing stored yet is not an error, so nothing is logged.
  if (stored.empty()) return std::nullopt;
  engine::Result<engine::crypto::Bytes> bytes = engine::crypto::Base64Decode(stored);
  if (!bytes) {
    ReportUnreadable(typeName, engine::ErrorKind::Malformed);
    return std::nullopt;
  }
  std::string text = engine::crypto::ToText(bytes.value());
  // Zero bytes after the document are padding.
  size_t end = text.find_last_not_of('\0');
  // A text of zero bytes alone becomes empty and is then reported as malformed.
  text.resize(end == std::string::npos ? 0 : end + 1);
  engine::Result<engine::Json> document = engine::ParseJson(text, typeName);
  if (!document || !document->is_object() || !document->contains("type") ||
      !document->contains("value")) {
    ReportUnreadable(typeName, engine::ErrorKind::Malformed);
    return std::nullopt;
  }
  const engine::Json& type = (*document)["type"];
  // Checked before the fields are handed on, so that another type's record is not read into this
  // one.
  if (!type.is_string() || type.get<std::string>() != typeName) {
    engine::Log::Debug(engine::Str("LocalSave: the stored record is not a ", typeName));
    return std::nullopt;
  }
  return (*document)["value"].dump();
}

void LocalSave::ReportUnreadable(std::string_view typeName, engine::ErrorKind kind) {
  engine::Log::Debug(engine::Str("LocalSave: a stored ", typeName, " cannot be read (",
                                 engine::ErrorKindName(kind), "); starting afresh"));
}

}  // namespace Vestrel::Client::Utils
