#pragma once
// ValueTraits<T>: what reflection can do with a field of type T. Each supported value type has a
// specialisation with:
//   static std::string ToText(const T& value);              // locale-independent text form
//   static void Remap(T& value, const RemapContext& ctx);     // retarget Refs after a copy
//   static constexpr bool HAS_REFS;                          // false: Remap is a no-op
// Reflected records (VESTREL_RECORD) and enumerations are covered by the generic forms below.
// The JSON reading and writing of each kind lives beside these (engine/assets).

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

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

template <typename T>
struct ScalarTraits {
  static constexpr bool HAS_REFS = false;
  static std::string ToText(const T& v) { return Str(v); }
  static void Remap(T&, const RemapContext&) {}
};

template <>
struct ValueTraits<bool> : ScalarTraits<bool> {
  static std::string ToText(const bool& v) { return v ? "true" : "false"; }
};
template <> struct ValueTraits<int32_t> : ScalarTraits<int32_t> {};
template <> struct ValueTraits<uint32_t> : ScalarTraits<uint32_t> {};
template <> struct ValueTraits<int64_t> : ScalarTraits<int64_t> {};
template <> struct ValueTraits<uint64_t> : ScalarTraits<uint64_t> {};
template <> struct ValueTraits<float> : ScalarTraits<float> {};
template <> struct ValueTraits<double> : ScalarTraits<double> {};
template <> struct ValueTraits<std::string> : ScalarTraits<std::string> {
  static std::string ToText(const std::string& v) { return v; }
};
template <>
struct ValueTraits<Vector2> : ScalarTraits<Vector2> {
  static std::string ToText(const Vector2& v) { return Str("(", v.x, ", ", v.y, ")"); }
};
template <>
struct ValueTraits<Vector3> : ScalarTraits<Vector3> {
  static std::string ToText(const Vector3& v) { return Str("(", v.x, ", ", v.y, ", ", v.z, ")"); }
};
template <>
struct ValueTraits<Quaternion> : ScalarTraits<Quaternion> {
  static std::string ToText(const Quaternion& v) {
    return Str("(", v.x, ", ", v.y, ", ", v.z, ", ", v.w, ")");
  }
};
template <>
struct ValueTraits<Color> : ScalarTraits<Color> {
  static std::string ToText(const Color& v) {
    return Str("RGBA(", v.r, ", ", v.g, ", ", v.b, ", ", v.a, ")");
  }
};
template <>
struct ValueTraits<Rect> : ScalarTraits<Rect> {
  static std::string ToText(const Rect& v) {
    return Str("(x:", v.x, ", y:", v.y, ", width:", v.width, ", height:", v.height, ")");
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
};

// A reflected record held by value: its own fields give its text and its remap.
template <typename T>
struct ValueTraits<T, std::enable_if_t<Reflected<T> && !std::is_base_of_v<Object, T>>> {
  static constexpr bool HAS_REFS = true;  // decided per type at run time (RecordHasRefs)
  static std::string ToText(const T& v) { return RecordToText(T::StaticType(), &v); }
  static void Remap(T& v, const RemapContext& ctx) {
    if (RecordHasRefs(T::StaticType())) RecordRemap(T::StaticType(), &v, ctx);
  }
};

}  // namespace engine
