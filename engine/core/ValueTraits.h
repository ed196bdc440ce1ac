#pragma once
// ValueTraits<T>: what reflection can do with a field of type T. Each supported value type has a
// specialisation with:
//   static std::string ToText(const T& value);              // locale-independent text form
//   static void Remap(T& value, const RemapContext& ctx);     // retarget Refs after a copy
//   static constexpr bool HAS_REFS;                          // false: Remap is a no-op
//   static bool ReadJson(const Json& json, T& value, JsonReader& reader);  // false: see reader
//   static void WriteJson(const T& value, JsonWriter& writer);
// Reflected records (VESTREL_RECORD) and enumerations are covered by the generic forms below.
// The JSON conventions (engine/core/Json.h): members by declared name, missing members keep
// their values, unknown members are ignored, enumerations are numbers, pairs are
// {"Key": ..., "Value": ...}, a null text or list reads as empty, a null record as a new one,
// and std::optional holds the values that may be null.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class TypeInfo;

// Maps the objects of a copied tree to their copies, so Refs into the source tree can be
// retargeted at the copy. Refs to objects outside the tree are kept.
struct RemapContext {
  std::unordered_map<const Object*, Object*> map;
  Object* Find(const Object* source) const {
    auto it = map.find(source);
    return it == map.end() ? nullptr : it->second;
  }
};

// A type that declares its fields with VESTREL_OBJECT / VESTREL_RECORD has a StaticType().
template <typename T>
concept Reflected = requires {
  { T::StaticType() } -> std::same_as<const TypeInfo&>;
};

template <typename T, typename Enable = void>
struct ValueTraits;  // no specialisation: the type cannot be a reflected field

// Text form and remap of a reflected record; defined in Reflection.h (needs TypeInfo).
std::string RecordToText(const TypeInfo& type, const void* record);
void RecordRemap(const TypeInfo& type, void* record, const RemapContext& ctx);
bool RecordHasRefs(const TypeInfo& type);
// JSON form of a reflected record (engine/assets/JsonRecords.cpp): an object of its fields.
bool RecordReadJson(const TypeInfo& type, void* record, const Json& json, JsonReader& reader);
void RecordWriteJson(const TypeInfo& type, const void* record, JsonWriter& writer);
// The JSON form of a Ref: the installed resolver and reference writer decide (Json.h).
bool ReadJsonReference(const Json& json, const TypeInfo& wanted, Object*& out, JsonReader& reader);
void WriteJsonReference(const Object* target, JsonWriter& writer);

namespace detail {
// Reads the members of a small value type ({"x": 1, "y": 2}); members left out keep their values.
struct FloatMember {
  const char* name;
  float* value;
};
bool ReadFloatMembers(const Json& json, std::initializer_list<FloatMember> members,
                      JsonReader& reader);
void WriteFloatMembers(JsonWriter& writer, std::initializer_list<std::pair<const char*, float>>);
}  // namespace detail

template <typename T>
struct ScalarTraits {
  static constexpr bool HAS_REFS = false;
  static std::string ToText(const T& v) { return Str(v); }
  static void Remap(T&, const RemapContext&) {}
};

template <>
struct ValueTraits<bool> : ScalarTraits<bool> {
  static std::string ToText(const bool& v) { return v ? "true" : "false"; }
  static bool ReadJson(const Json& j, bool& v, JsonReader& r) {
    if (!j.is_boolean()) return r.FailKind(j, "true or false");
    v = j.get<bool>();
    return true;
  }
  static void WriteJson(const bool& v, JsonWriter& w) { w.Bool(v); }
};

// Integers: exact within their range, 64-bit ones included.
template <typename T>
struct IntegerTraits : ScalarTraits<T> {
  static bool ReadJson(const Json& j, T& v, JsonReader& r) { return ReadJsonIntegral(j, v, r); }
  static void WriteJson(const T& v, JsonWriter& w) {
    if constexpr (std::is_signed_v<T>)
      w.Int(v);
    else
      w.UInt(v);
  }
};
template <>
struct ValueTraits<int32_t> : IntegerTraits<int32_t> {};
template <>
struct ValueTraits<uint32_t> : IntegerTraits<uint32_t> {};
template <>
struct ValueTraits<int64_t> : IntegerTraits<int64_t> {};
template <>
struct ValueTraits<uint64_t> : IntegerTraits<uint64_t> {};

template <>
struct ValueTraits<float> : ScalarTraits<float> {
  static bool ReadJson(const Json& j, float& v, JsonReader& r) {
    double d;
    if (!ReadJsonDouble(j, d, r)) return false;
    v = static_cast<float>(d);
    return true;
  }
  static void WriteJson(const float& v, JsonWriter& w) { w.Float(v); }
};
template <>
struct ValueTraits<double> : ScalarTraits<double> {
  static bool ReadJson(const Json& j, double& v, JsonReader& r) { return ReadJsonDouble(j, v, r); }
  static void WriteJson(const double& v, JsonWriter& w) { w.Double(v); }
};
template <>
struct ValueTraits<std::string> : ScalarTraits<std::string> {
  static std::string ToText(const std::string& v) { return v; }
  static bool ReadJson(const Json& j, std::string& v, JsonReader& r) {
    if (j.is_null()) {
      v.clear();
      return true;
    }
    if (!j.is_string()) return r.FailKind(j, "a text");
    v = j.get_ref<const std::string&>();
    return true;
  }
  static void WriteJson(const std::string& v, JsonWriter& w) { w.String(v); }
};
template <>
struct ValueTraits<Vector2> : ScalarTraits<Vector2> {
  static std::string ToText(const Vector2& v) { return Str("(", v.x, ", ", v.y, ")"); }
  static bool ReadJson(const Json& j, Vector2& v, JsonReader& r) {
    return detail::ReadFloatMembers(j, {{"x", &v.x}, {"y", &v.y}}, r);
  }
  static void WriteJson(const Vector2& v, JsonWriter& w) {
    detail::WriteFloatMembers(w, {{"x", v.x}, {"y", v.y}});
  }
};
template <>
struct ValueTraits<Vector3> : ScalarTraits<Vector3> {
  static std::string ToText(const Vector3& v) { return Str("(", v.x, ", ", v.y, ", ", v.z, ")"); }
  static bool ReadJson(const Json& j, Vector3& v, JsonReader& r) {
    return detail::ReadFloatMembers(j, {{"x", &v.x}, {"y", &v.y}, {"z", &v.z}}, r);
  }
  static void WriteJson(const Vector3& v, JsonWriter& w) {
    detail::WriteFloatMembers(w, {{"x", v.x}, {"y", v.y}, {"z", v.z}});
  }
};
template <>
struct ValueTraits<Quaternion> : ScalarTraits<Quaternion> {
  static std::string ToText(const Quaternion& v) {
    return Str("(", v.x, ", ", v.y, ", ", v.z, ", ", v.w, ")");
  }
  static bool ReadJson(const Json& j, Quaternion& v, JsonReader& r) {
    return detail::ReadFloatMembers(j, {{"x", &v.x}, {"y", &v.y}, {"z", &v.z}, {"w", &v.w}}, r);
  }
  static void WriteJson(const Quaternion& v, JsonWriter& w) {
    detail::WriteFloatMembers(w, {{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}});
  }
};
template <>
struct ValueTraits<Color> : ScalarTraits<Color> {
  static std::string ToText(const Color& v) {
    return Str("RGBA(", v.r, ", ", v.g, ", ", v.b, ", ", v.a, ")");
  }
  static bool ReadJson(const Json& j, Color& v, JsonReader& r) {
    return detail::ReadFloatMembers(j, {{"r", &v.r}, {"g", &v.g}, {"b", &v.b}, {"a", &v.a}}, r);
  }
  static void WriteJson(const Color& v, JsonWriter& w) {
    detail::WriteFloatMembers(w, {{"r", v.r}, {"g", v.g}, {"b", v.b}, {"a", v.a}});
  }
};
template <>
struct ValueTraits<Rect> : ScalarTraits<Rect> {
  static std::string ToText(const Rect& v) {
    return Str("(x:", v.x, ", y:", v.y, ", width:", v.width, ", height:", v.height, ")");
  }
  static bool ReadJson(const Json& j, Rect& v, JsonReader& r) {
    return detail::ReadFloatMembers(
        j, {{"x", &v.x}, {"y", &v.y}, {"width", &v.width}, {"height", &v.height}}, r);
  }
  static void WriteJson(const Rect& v, JsonWriter& w) {
    detail::WriteFloatMembers(w,
                              {{"x", v.x}, {"y", v.y}, {"width", v.width}, {"height", v.height}});
  }
};

// Enumerations are numbers, as the server and the data files write them.
template <typename T>
struct ValueTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
  static constexpr bool HAS_REFS = false;
  static std::string ToText(const T& v) {
    return Str(static_cast<long long>(static_cast<std::underlying_type_t<T>>(v)));
  }
  static void Remap(T&, const RemapContext&) {}
  static bool ReadJson(const Json& j, T& v, JsonReader& r) {
    std::underlying_type_t<T> n;
    if (!ReadJsonIntegral(j, n, r)) return false;
    v = static_cast<T>(n);
    return true;
  }
  static void WriteJson(const T& v, JsonWriter& w) {
    using U = std::underlying_type_t<T>;
    if constexpr (std::is_signed_v<U>)
      w.Int(static_cast<int64_t>(static_cast<U>(v)));
    else
      w.UInt(static_cast<uint64_t>(static_cast<U>(v)));
  }
};

template <typename T>
struct ValueTraits<Ref<T>> {
  static constexpr bool HAS_REFS = true;
  static std::string ToText(const Ref<T>& v) {
    T* target = v.Get();
    return target ? target->name() : "null";
  }
  static void Remap(Ref<T>& v, const RemapContext& ctx) {
    if (Object* copy = ctx.Find(v.Get())) v = Ref<T>(static_cast<T*>(copy));
  }
  // null, or a reference object resolved when read (Json.h): the target must be a T.
  static bool ReadJson(const Json& j, Ref<T>& v, JsonReader& r) {
    Object* target = nullptr;
    if (!ReadJsonReference(j, T::StaticType(), target, r)) return false;
    v = Ref<T>(static_cast<T*>(target));
    return true;
  }
  static void WriteJson(const Ref<T>& v, JsonWriter& w) { WriteJsonReference(v.Get(), w); }
};

template <typename T>
struct ValueTraits<std::vector<T>> {
  static constexpr bool HAS_REFS = ValueTraits<T>::HAS_REFS;
  static std::string ToText(const std::vector<T>& v) {
    std::string out = "[";
    for (size_t i = 0; i < v.size(); ++i) {
      if (i) out += ", ";
      out += ValueTraits<T>::ToText(v[i]);
    }
    return out + "]";
  }
  static void Remap(std::vector<T>& v, const RemapContext& ctx) {
    if constexpr (HAS_REFS)
      for (T& item : v) ValueTraits<T>::Remap(item, ctx);
  }
  // A list replaces the field's items; null reads as an empty list.
  static bool ReadJson(const Json& j, std::vector<T>& v, JsonReader& r) {
    v.clear();
    if (j.is_null()) return true;
    if (!j.is_array()) return r.FailKind(j, "a list");
    v.resize(j.size());
    for (size_t i = 0; i < v.size(); ++i) {
      bool read;
      if constexpr (std::is_same_v<T, bool>) {
        // std::vector<bool> hands out proxies, not bool&: read each flag into a local.
        bool flag = false;
        read = ValueTraits<bool>::ReadJson(j[i], flag, r);
        v[i] = flag;
      } else {
        read = ValueTraits<T>::ReadJson(j[i], v[i], r);
      }
      if (!read) {
        r.AtIndex(i);
        return false;
      }
    }
    return true;
  }
  static void WriteJson(const std::vector<T>& v, JsonWriter& w) {
    w.BeginArray();
    for (const T& item : v) ValueTraits<T>::WriteJson(item, w);
    w.EndArray();
  }
};

template <typename T>
struct ValueTraits<std::optional<T>> {
  static constexpr bool HAS_REFS = ValueTraits<T>::HAS_REFS;
  static std::string ToText(const std::optional<T>& v) {
    return v ? ValueTraits<T>::ToText(*v) : "null";
  }
  static void Remap(std::optional<T>& v, const RemapContext& ctx) {
    if (v) ValueTraits<T>::Remap(*v, ctx);
  }
  static bool ReadJson(const Json& j, std::optional<T>& v, JsonReader& r) {
    if (j.is_null()) {
      v.reset();
      return true;
    }
    if (!v) v.emplace();
    return ValueTraits<T>::ReadJson(j, *v, r);
  }
  static void WriteJson(const std::optional<T>& v, JsonWriter& w) {
    if (v)
      ValueTraits<T>::WriteJson(*v, w);
    else
      w.Null();
  }
};

template <typename K, typename V>
struct ValueTraits<std::pair<K, V>> {
  static constexpr bool HAS_REFS = ValueTraits<K>::HAS_REFS || ValueTraits<V>::HAS_REFS;
  static std::string ToText(const std::pair<K, V>& v) {
    return "[" + ValueTraits<K>::ToText(v.first) + ", " + ValueTraits<V>::ToText(v.second) + "]";
  }
  static void Remap(std::pair<K, V>& v, const RemapContext& ctx) {
    ValueTraits<K>::Remap(v.first, ctx);
    ValueTraits<V>::Remap(v.second, ctx);
  }
  // {"Key": ..., "Value": ...}, as the server writes its key-value pairs.
  static bool ReadJson(const Json& j, std::pair<K, V>& v, JsonReader& r) {
    if (!j.is_object()) return r.FailKind(j, "an object with \"Key\" and \"Value\"");
    if (auto it = j.find("Key"); it != j.end() && !ValueTraits<K>::ReadJson(*it, v.first, r)) {
      r.AtMember("Key");
      return false;
    }
    if (auto it = j.find("Value"); it != j.end() && !ValueTraits<V>::ReadJson(*it, v.second, r)) {
      r.AtMember("Value");
      return false;
    }
    return true;
  }
  static void WriteJson(const std::pair<K, V>& v, JsonWriter& w) {
    w.BeginObject();
    w.Key("Key");
    ValueTraits<K>::WriteJson(v.first, w);
    w.Key("Value");
    ValueTraits<V>::WriteJson(v.second, w);
    w.EndObject();
  }
};

// A reflected record held by value: its own fields give its text and its remap.
template <typename T>
struct ValueTraits<T, std::enable_if_t<Reflected<T> && !std::is_base_of_v<Object, T>>> {
  static constexpr bool HAS_REFS = true;  // decided per type at run time (RecordHasRefs)
  static std::string ToText(const T& v) { return RecordToText(T::StaticType(), &v); }
  static void Remap(T& v, const RemapContext& ctx) {
    if (RecordHasRefs(T::StaticType())) RecordRemap(T::StaticType(), &v, ctx);
  }
  // An object of the record's fields; null gives a new record (all fields at their defaults).
  static bool ReadJson(const Json& j, T& v, JsonReader& r) {
    if (j.is_null()) {
      v = T{};
      return true;
    }
    return RecordReadJson(T::StaticType(), &v, j, r);
  }
  static void WriteJson(const T& v, JsonWriter& w) { RecordWriteJson(T::StaticType(), &v, w); }
};

}  // namespace engine
