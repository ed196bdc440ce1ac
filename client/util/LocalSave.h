#pragma once
// LocalSave: whole records kept in plain in the preferences store, such as the remembered squad
// positions ("LastDeploymentPositions", "LastArenaDeploymentPositions").
//
// Stored form: standard Base64 of the record's serialised bytes, under the caller's key. The
// serialiser is JSON naming the record's type beside its fields,
//   {"type":"LastDeploymentPositions","value":{...}}
// and the reader ignores zero bytes after the document (earlier stores padded their buffer with
// them). Reading never fails towards the caller: an absent or empty entry, bad Base64, a text that
// is not such a document, a record of another type or one whose fields do not fit all read as no
// record (with a debug line naming the key, never the value), and the caller starts afresh.
// Frame loop only.

#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/JsonRecords.h"
#include "engine/core/Reflection.h"
#include "engine/core/ValueTraits.h"

namespace Vestrel::Client::Utils {

class LocalSave {
 public:
  template <engine::Reflected T>
  static void SetObject(std::string_view key, const T& record) {
    Store(key, Serialise(record));
  }
  template <engine::Reflected T>
  static std::optional<T> GetObject(std::string_view key) {
    return Deserialise<T>(Load(key));
  }

  // The stored form of a record (Base64 of the document) and back; none for anything that is not
  // a record of type T.
  template <engine::Reflected T>
  static std::string Serialise(const T& record) {
    return Wrap(T::StaticType().name(), engine::ToJson(record));
  }
  template <engine::Reflected T>
  static std::optional<T> Deserialise(std::string_view stored) {
    std::optional<std::string> fields = Unwrap(stored, T::StaticType().name());
    if (!fields) return std::nullopt;
    engine::Result<T> record = engine::FromJson<T>(*fields, T::StaticType().name());
    if (!record) {
      ReportUnreadable(T::StaticType().name(), record.errorKind());
      return std::nullopt;
    }
    return std::move(record).value();
  }

 private:
  static void Store(std::string_view key, const std::string& stored);
  static std::string Load(std::string_view key);
  static std::string Wrap(std::string_view typeName, const std::string& fieldsJson);
  // The fields' JSON text when `stored` holds a record of `typeName`.
  static std::optional<std::string> Unwrap(std::string_view stored, std::string_view typeName);
  static void ReportUnreadable(std::string_view typeName, engine::ErrorKind kind);
};

}  // namespace Vestrel::Client::Utils
