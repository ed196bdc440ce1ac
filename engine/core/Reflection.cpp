/*
 * Stores the type descriptions and answers lookups on them by name. Defining a type runs NewType,
 * then the describe function, then Finish, which flattens the inherited fields and publishes the
 * name. Afterwards fields are searched in that flat list, while methods are found by walking the
 * base chain.
 */
#include "engine/core/Reflection.h"

#include <map>

namespace engine {
namespace {

struct Registry {
  // Held by pointer because defining a type can define its base midway, growing this vector while
  // a reference to the first TypeInfo is still in use.
  std::vector<std::unique_ptr<TypeInfo>> types;
  std::map<std::string, const TypeInfo*, std::less<>> byName;
};

Registry& TheRegistry() {
  static Registry* registry = new Registry();  // lives for the whole process
  return *registry;
}

}  // namespace

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base_)
    if (t == &other) return true;
  return false;
}

// Base fields come first in the list, so a base field wins over a derived one of the same name.
const FieldInfo* TypeInfo::FindField(std::string_view name) const {
  for (const FieldInfo* f : allFields_)
    if (f->name == name) return f;
  return nullptr;
}

// The most derived match wins. Within one type declaration order decides, so an Int argument takes
// a Float overload declared before the Int one.
const MethodInfo* TypeInfo::FindMethod(std::string_view name, ArgKind arg) const {
  for (const TypeInfo* t = this; t; t = t->base_) {
    for (const MethodInfo& m : t->ownMethods_) {
      if (m.name != name) continue;
      if (m.arg == arg || (m.arg == ArgKind::Float && arg == ArgKind::Int)) return &m;
    }
  }
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
  for (const TypeInfo* t = this; t; t = t->base_)
    for (const MethodInfo& m : t->ownMethods_)
      if (m.name == name) return &m;
  return nullptr;
}

Result<void> TypeInfo::Invoke(void* instance, std::string_view method, const MethodArg& arg) const {
  const MethodInfo* m = FindMethod(method, arg.kind);
  if (!m) return Fail(Str("type ", name_, " has no method ", method, " for that argument"));
  m->invoke(instance, arg);
  return Ok();
}

void TypeInfo::CopyFields(void* dst, const void* src, const RemapContext* ctx) const {
  for (const FieldInfo* f : allFields_) {
    void* to = f->address(dst);
    f->type->assign(to, f->address(const_cast<void*>(src)));
    // Remapping must follow the assignment, since it rewrites the copied value in place; the
    // source keeps its own references.
    if (ctx && f->type->hasRefs) f->type->remap(to, *ctx);
  }
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  Registry& r = TheRegistry();
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> all;
  for (auto& t : TheRegistry().types) all.push_back(t.get());
  return all;
}

TypeInfo& TypeRegistry::NewType(const char* name) {
  Registry& r = TheRegistry();
  r.types.push_back(std::make_unique<TypeInfo>());
  TypeInfo& info = *r.types.back();
  info.name_ = name;
  return info;
}

// The base must already be finished, because its flat list is copied here; Define ensures this by
// calling the base's StaticType first.
void TypeRegistry::Finish(TypeInfo& info) {
  if (info.base_) info.allFields_ = info.base_->allFields_;
  for (auto& f : info.ownFields_) info.allFields_.push_back(f.get());
  info.hasRefs_ = false;
  for (const FieldInfo* f : info.allFields_) info.hasRefs_ = info.hasRefs_ || f->type->hasRefs;
  Registry& r = TheRegistry();
  // emplace leaves an existing entry alone, so a second type of the same name stays in All() but
  // Find never returns it.
  if (!r.byName.emplace(info.name_, &info).second)
    Log::Error(Str("reflection: type name ", info.name_, " is declared twice; the first wins"));
}

std::string RecordToText(const TypeInfo& type, const void* record) {
  std::string out = "{";
  bool first = true;
  for (const FieldInfo* f : type.fields()) {
    if (!first) out += ", ";
    first = false;
    out += f->name + ": " + f->ToText(record);
  }
  return out + "}";
}

// Changes the record in place, skipping fields whose type holds no references.
void RecordRemap(const TypeInfo& type, void* record, const RemapContext& ctx) {
  for (const FieldInfo* f : type.fields())
    if (f->type->hasRefs) f->type->remap(f->address(record), ctx);
}

bool RecordHasRefs(const TypeInfo& type) { return type.HasRefs(); }

}  // namespace engine
