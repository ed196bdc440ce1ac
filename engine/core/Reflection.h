#pragma once
// Reflection: one explicit declaration per class serves template and data-asset loading, field
// values read as text (formulas in translated texts), animation property tracks and methods called
// by name (animation events, widget bindings with one constant argument).
//
// In the class body:          VESTREL_OBJECT(UnitBehaviour, engine::Behaviour)   (Objects)
//                             VESTREL_RECORD(Stat) / VESTREL_RECORD_BASE(QuestReward, Reward)
// In the class's .cpp, inside the class's namespace:
//   VESTREL_TYPE(UnitBehaviour) {
//     type.Field("runtimeStat", &UnitBehaviour::runtimeStat);
//     type.Method("OnAnimationAttack", &UnitBehaviour::OnAnimationAttack);
//     type.ExecutionOrder(-10);   // optional: Start order of this type (lower first)
//   }
// A field's type must have a ValueTraits specialisation (ValueTraits.h). A type is registered by
// its unqualified name when the program starts; TypeRegistry::Find gives it back by name.
//
// Instance pointers: reflection takes `void*` that point, for Object types, at the Object base
// (any `Object*` converted to `void*`) and, for records, at the record itself.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Result.h"
#include "engine/core/ValueTraits.h"

namespace engine {

// The type-erased operations of one value type, built once from ValueTraits<T>.
struct ValueType {
  std::string (*toText)(const void* value);
  void (*assign)(void* dst, const void* src);
  void (*remap)(void* value, const RemapContext& ctx);
  bool hasRefs;
  // JSON form (ValueTraits<T>::ReadJson / WriteJson); readJson returns false with the reason in
  // the reader.
  bool (*readJson)(const Json& json, void* value, JsonReader& reader);
  void (*writeJson)(const void* value, JsonWriter& writer);
};

template <typename T>
const ValueType& ValueTypeOf() {
  static const ValueType type{
      [](const void* v) { return ValueTraits<T>::ToText(*static_cast<const T*>(v)); },
      [](void* d, const void* s) { *static_cast<T*>(d) = *static_cast<const T*>(s); },
      [](void* v, const RemapContext& ctx) { ValueTraits<T>::Remap(*static_cast<T*>(v), ctx); },
      ValueTraits<T>::HAS_REFS,
      [](const Json& j, void* v, JsonReader& r) {
        return ValueTraits<T>::ReadJson(j, *static_cast<T*>(v), r);
      },
      [](const void* v, JsonWriter& w) {
        ValueTraits<T>::WriteJson(*static_cast<const T*>(v), w);
      }};
  return type;
}

struct FieldInfo {
  std::string name;
  const ValueType* type = nullptr;
  std::function<void*(void*)> address;  // instance -> address of the field

  // Typed access, checked: null when the field is not of type V.
  template <typename V>
  V* Get(void* instance) const {
    return type == &ValueTypeOf<V>() ? static_cast<V*>(address(instance)) : nullptr;
  }
  template <typename V>
  bool Set(void* instance, const V& value) const {
    V* slot = Get<V>(instance);
    if (!slot) return false;
    *slot = value;
    return true;
  }
  template <typename V>
  bool Is() const {
    return type == &ValueTypeOf<V>();
  }
  std::string ToText(const void* instance) const {
    return type->toText(address(const_cast<void*>(instance)));
  }
};

// The constant argument of a call by name. Which member is meaningful is given by `kind`.
enum class ArgKind { None, Bool, Int, Float, String };

struct MethodArg {
  ArgKind kind = ArgKind::None;
  bool boolValue = false;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;

  static MethodArg None() { return {}; }
  static MethodArg Bool(bool v) { return {ArgKind::Bool, v, 0, 0, {}}; }
  static MethodArg Int(int v) { return {ArgKind::Int, false, v, 0, {}}; }
  static MethodArg Float(float v) { return {ArgKind::Float, false, 0, v, {}}; }
  static MethodArg String(std::string v) { return {ArgKind::String, false, 0, 0, std::move(v)}; }
};

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(void*, const MethodArg&)> invoke;
};

class TypeInfo {
 public:
  const std::string& name() const { return name_; }
  const TypeInfo* base() const { return base_; }
  bool IsObject() const { return isObject_; }
  // True when this type is `other` or derives from it.
  bool IsA(const TypeInfo& other) const;

  bool CanCreate() const { return factory_ != nullptr; }
  // A new default instance of an Object type; null for abstract types and records.
  std::unique_ptr<Object> Create() const { return factory_ ? factory_() : nullptr; }

  // Fields of this type and its bases, base fields first.
  const std::vector<const FieldInfo*>& fields() const { return allFields_; }
  const FieldInfo* FindField(std::string_view name) const;
  // The method of that name taking `arg` (an int argument also matches a float parameter).
  const MethodInfo* FindMethod(std::string_view name, ArgKind arg) const;
  const MethodInfo* FindMethod(std::string_view name) const;  // any argument kind
  Result<void> Invoke(void* instance, std::string_view method, const MethodArg& arg) const;

  // Copies every reflected field from `src` to `dst` (both of this type); then, when `ctx` is
  // given, retargets the copied Refs that point into the copied tree.
  void CopyFields(void* dst, const void* src, const RemapContext* ctx) const;
  bool HasRefs() const { return hasRefs_; }

  int executionOrder() const { return executionOrder_; }

 private:
  template <typename T>
  friend class TypeBuilder;
  friend class TypeRegistry;

  std::string name_;
  const TypeInfo* base_ = nullptr;
  bool isObject_ = false;
  bool hasRefs_ = false;
  int executionOrder_ = 0;
  std::unique_ptr<Object> (*factory_)() = nullptr;
  std::vector<std::unique_ptr<FieldInfo>> ownFields_;
  std::vector<const FieldInfo*> allFields_;
  std::vector<MethodInfo> ownMethods_;
};

namespace detail {
template <typename A>
constexpr ArgKind ArgKindOf() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>)
    return ArgKind::Bool;
  else if constexpr (std::is_same_v<D, int>)
    return ArgKind::Int;
  else if constexpr (std::is_same_v<D, float>)
    return ArgKind::Float;
  else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
    return ArgKind::String;
  else
    static_assert(sizeof(A) == 0, "methods called by name take bool, int, float or text");
}

template <typename A>
decltype(auto) ArgValue(const MethodArg& arg) {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>)
    return arg.boolValue;
  else if constexpr (std::is_same_v<D, int>)
    return arg.intValue;
  else if constexpr (std::is_same_v<D, float>)
    return arg.kind == ArgKind::Int ? static_cast<float>(arg.intValue) : arg.floatValue;
  else if constexpr (std::is_same_v<D, std::string_view>)
    return std::string_view(arg.stringValue);
  else
    return (arg.stringValue);
}

template <typename T>
T* Cast(void* instance) {
  if constexpr (std::is_base_of_v<Object, T>)
    return static_cast<T*>(static_cast<Object*>(instance));
  else
    return static_cast<T*>(instance);
}
}  // namespace detail

template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <typename V, typename C>
  TypeBuilder& Field(std::string name, V C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the field must belong to the type or its bases");
    auto field = std::make_unique<FieldInfo>();
    field->name = std::move(name);
    field->type = &ValueTypeOf<V>();
    field->address = [member](void* instance) -> void* {
      return &(detail::Cast<T>(instance)->*member);
    };
    info_.ownFields_.push_back(std::move(field));
    return *this;
  }

  template <typename R, typename C>
  TypeBuilder& Method(std::string name, R (C::*fn)()) {
    return AddMethod(std::move(name), ArgKind::None,
                     [fn](void* o, const MethodArg&) { (detail::Cast<T>(o)->*fn)(); });
  }
  template <typename R, typename C, typename A>
  TypeBuilder& Method(std::string name, R (C::*fn)(A)) {
    return AddMethod(std::move(name), detail::ArgKindOf<A>(), [fn](void* o, const MethodArg& a) {
      (detail::Cast<T>(o)->*fn)(detail::ArgValue<A>(a));
    });
  }
  template <typename R, typename C>
  TypeBuilder& Method(std::string name, R (C::*fn)() const) {
    return AddMethod(std::move(name), ArgKind::None,
                     [fn](void* o, const MethodArg&) { (detail::Cast<T>(o)->*fn)(); });
  }

  TypeBuilder& ExecutionOrder(int order) {
    info_.executionOrder_ = order;
    return *this;
  }

 private:
  TypeBuilder& AddMethod(std::string name, ArgKind kind,
                         std::function<void(void*, const MethodArg&)> invoke) {
    info_.ownMethods_.push_back({std::move(name), kind, std::move(invoke)});
    return *this;
  }
  TypeInfo& info_;
};

class TypeRegistry {
 public:
  static const TypeInfo* Find(std::string_view name);
  static std::vector<const TypeInfo*> All();

  template <typename T>
  static const TypeInfo& Define(const char* name, void (*describe)(TypeBuilder<T>&)) {
    TypeInfo& info = NewType(name);
    if constexpr (requires { typename T::Super; }) info.base_ = &T::Super::StaticType();
    info.isObject_ = std::is_base_of_v<Object, T>;
    if constexpr (std::is_base_of_v<Object, T> && !std::is_abstract_v<T> &&
                  std::is_default_constructible_v<T>) {
      info.factory_ = []() -> std::unique_ptr<Object> { return std::make_unique<T>(); };
    }
    if (info.base_) info.executionOrder_ = info.base_->executionOrder_;
    TypeBuilder<T> builder(info);
    describe(builder);
    Finish(info);
    return info;
  }

 private:
  static TypeInfo& NewType(const char* name);
  static void Finish(TypeInfo& info);
};

}  // namespace engine

// The describe function of VESTREL_TYPE is a friend, so private fields can be declared too.
#define VESTREL_OBJECT(Type, Base)                                       \
  friend void VestrelDescribe_##Type(::engine::TypeBuilder<Type>& type); \
                                                                         \
 public:                                                                 \
  using Super = Base;                                                    \
  static const ::engine::TypeInfo& StaticType();                         \
  const ::engine::TypeInfo& GetType() const override { return StaticType(); }

#define VESTREL_RECORD(Type)                                             \
  friend void VestrelDescribe_##Type(::engine::TypeBuilder<Type>& type); \
                                                                         \
 public:                                                                 \
  static const ::engine::TypeInfo& StaticType();

#define VESTREL_RECORD_BASE(Type, Base)                                  \
  friend void VestrelDescribe_##Type(::engine::TypeBuilder<Type>& type); \
                                                                         \
 public:                                                                 \
  using Super = Base;                                                    \
  static const ::engine::TypeInfo& StaticType();

// Two forms of VESTREL_TYPE for names that would otherwise meet in the registry:
//  - a record nested in a class (a request group's parameter records), registered as
//    "Outer.Type"; write it in the .cpp inside the namespace of Outer:
//      VESTREL_NESTED_TYPE(BattleController, StartParams) { type.Field("stageId", ...); }
//  - a type whose unqualified name another type already uses, registered under `name`:
//      VESTREL_TYPE_NAMED(Chip, "Possessions.Chip") { ... }
#define VESTREL_NESTED_TYPE(Outer, Type)                                                        \
  void VestrelDescribe_##Type(::engine::TypeBuilder<Outer::Type>& type);                        \
  const ::engine::TypeInfo& Outer::Type::StaticType() {                                         \
    static const ::engine::TypeInfo& info =                                                     \
        ::engine::TypeRegistry::Define<Outer::Type>(#Outer "." #Type, &VestrelDescribe_##Type); \
    return info;                                                                                \
  }                                                                                             \
  [[maybe_unused]] static const ::engine::TypeInfo& vestrelRegistered_##Outer##_##Type =        \
      Outer::Type::StaticType();                                                                \
  void VestrelDescribe_##Type([[maybe_unused]] ::engine::TypeBuilder<Outer::Type>& type)

#define VESTREL_TYPE_NAMED(Type, name)                                                             \
  void VestrelDescribe_##Type(::engine::TypeBuilder<Type>& type);                                  \
  const ::engine::TypeInfo& Type::StaticType() {                                                   \
    static const ::engine::TypeInfo& info =                                                        \
        ::engine::TypeRegistry::Define<Type>(name, &VestrelDescribe_##Type);                       \
    return info;                                                                                   \
  }                                                                                                \
  [[maybe_unused]] static const ::engine::TypeInfo& vestrelRegistered_##Type = Type::StaticType(); \
  void VestrelDescribe_##Type([[maybe_unused]] ::engine::TypeBuilder<Type>& type)

#define VESTREL_TYPE(Type)                                                                         \
  void VestrelDescribe_##Type(::engine::TypeBuilder<Type>& type);                                  \
  const ::engine::TypeInfo& Type::StaticType() {                                                   \
    static const ::engine::TypeInfo& info =                                                        \
        ::engine::TypeRegistry::Define<Type>(#Type, &VestrelDescribe_##Type);                      \
    return info;                                                                                   \
  }                                                                                                \
  [[maybe_unused]] static const ::engine::TypeInfo& vestrelRegistered_##Type = Type::StaticType(); \
  void VestrelDescribe_##Type([[maybe_unused]] ::engine::TypeBuilder<Type>& type)
