#include "engine/assets/AssetStore.h"

#include <unordered_map>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetLoaders.h"
#include "engine/assets/Resources.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/meta/Reflection.h"

namespace engine {
namespace {

std::unordered_map<const Object*, AssetOrigin>& Origins() {
  static auto* origins = new std::unordered_map<const Object*, AssetOrigin>();
  return *origins;
}

int loadDepth = 0;  // nested loads in progress, across all stores (frame loop only)

struct DepthGuard {
  DepthGuard() { ++loadDepth; }
  ~DepthGuard() { --loadDepth; }
};

}  // namespace

AssetStore::AssetStore(std::unique_ptr<AssetArchive> archive, AssetOrigin::Kind kind,
                       std::string name)
    : archive_(std::move(archive)), kind_(kind), name_(std::move(name)) {
  slots_.resize(archive_->entries().size());
}

AssetStore::~AssetStore() {
  auto& origins = Origins();
  for (Slot& slot : slots_)
    if (slot.object) origins.erase(slot.object.get());
  // Destroy in reverse load order's stead: reverse archive order, so templates that point at
  // earlier assets go first. Refs make either order safe.
  for (auto it = slots_.rbegin(); it != slots_.rend(); ++it) it->object.reset();
}

const TypeInfo* AssetStore::EntryType(const AssetEntry& entry) const {
  return TypeRegistry::Find(entry.type);
}

bool AssetStore::IsOfType(const AssetEntry& entry, const TypeInfo& type) const {
  const TypeInfo* t = EntryType(entry);
  return t && t->IsA(type);
}

std::string AssetStore::Describe(const AssetEntry& entry) const {
  return Str(archive_->label(), ": ", entry.file, " (asset ", entry.name, ")");
}

std::string AssetStore::ObjectName(const AssetEntry& entry) const {
  if (kind_ != AssetOrigin::Kind::Resources) return entry.name;
  // A resource is named after its file, as the path's last part.
  const size_t slash = entry.name.rfind('/');
  return slash == std::string::npos ? entry.name : entry.name.substr(slash + 1);
}

Result<Object*> AssetStore::Load(std::string_view name, const TypeInfo& wanted) {
  const AssetEntry* entry = archive_->Find(name);
  if (!entry) {
    return Fail(Str(archive_->label(), ": no asset named ", name,
                    kind_ == AssetOrigin::Kind::Bundle ? Str(" in the bundle ", name_) : ""));
  }
  return Load(*entry, wanted);
}

Result<Object*> AssetStore::Load(const AssetEntry& entry, const TypeInfo& wanted) {
  const TypeInfo* type = EntryType(entry);
  if (!type) return Fail(Str(Describe(entry), ": unknown type name ", entry.type));
  if (!type->IsA(wanted))
    return Fail(Str(Describe(entry), ": the asset is a ", type->name(), ", not a ", wanted.name()));
  const size_t index = static_cast<size_t>(&entry - archive_->entries().data());
  VESTREL_ASSERT(index < slots_.size(), "the entry belongs to another archive");
  return LoadEntry(index);
}

Result<Object*> AssetStore::LoadEntry(size_t index) {
  Slot& slot = slots_[index];
  // An asset still filling its fields further up this load (a reference cycle) is already
  // published here, so the cycle closes on it.
  if (slot.object) return slot.object.get();
  const AssetEntry& entry = archive_->entries()[index];
  const TypeInfo& type = *EntryType(entry);
  const AssetLoader* loader = FindAssetLoader(type);
  if (!loader) return Fail(Str(Describe(entry), ": no loader for assets of type ", type.name()));
  if (loadDepth >= MAX_LOAD_DEPTH)
    return Fail(Str(Describe(entry), ": references nest deeper than ", MAX_LOAD_DEPTH, " assets"));
  DepthGuard depth;

  std::unique_ptr<Object> object;
  if (loader->fromBytes) {
    Result<std::vector<uint8_t>> bytes = archive_->ReadBytes(entry);
    if (!bytes) return bytes.error();
    Result<std::unique_ptr<Object>> made = loader->fromBytes(ObjectName(entry), std::move(bytes.value()));
    if (!made) return Fail(Str(Describe(entry), ": ", made.errorMessage()));
    object = std::move(made.value());
  } else {
    Result<std::string> text = archive_->ReadText(entry);
    if (!text) return text.error();
    const std::string source = Describe(entry);
    Result<Json> document = ParseJson(text.value(), source);
    if (!document) return document.error();
    JsonReader reader(source, this);
    Result<std::unique_ptr<Object>> made = loader->create(entry, type, document.value(), reader);
    if (!made) return made.error();
    made.value()->SetName(ObjectName(entry));
    // Publish before the fields are read, so references back to this asset find it.
    slot.object = std::move(made.value());
    Origins()[slot.object.get()] = {kind_, name_, entry.name};
    if (!loader->fill(*slot.object, document.value(), reader)) {
      Origins().erase(slot.object.get());
      slot.object.reset();
      return reader.TakeError();
    }
    return slot.object.get();
  }
  object->SetName(ObjectName(entry));
  slot.object = std::move(object);
  Origins()[slot.object.get()] = {kind_, name_, entry.name};
  return slot.object.get();
}

Result<std::vector<Object*>> AssetStore::LoadAll(
    const TypeInfo& wanted, const std::function<bool(const AssetEntry&)>& filter) {
  std::vector<Object*> out;
  std::string errors;
  size_t failed = 0;
  for (const AssetEntry& entry : archive_->entries()) {
    if (!IsOfType(entry, wanted) || (filter && !filter(entry))) continue;
    Result<Object*> asset = Load(entry, wanted);
    if (asset) {
      out.push_back(asset.value());
    } else {
      if (failed++) errors += "\n";
      errors += asset.errorMessage();
    }
  }
  if (failed) return Fail(Str(failed, " of the ", wanted.name(), " assets failed to load:\n", errors));
  return out;
}

Object* AssetStore::Resolve(const Json& reference, const TypeInfo& wanted, std::string& error) {
  auto text = [&](const char* key) -> const std::string* {
    auto it = reference.find(key);
    return it != reference.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
  };
  if (const std::string* path = text("resource")) {
    Result<Object*> asset = Resources::Load(*path, wanted);
    if (!asset) error = asset.errorMessage();
    return asset ? asset.value() : nullptr;
  }
  const std::string* spec = text("asset");
  if (!spec) {
    error = reference.contains("path")
                ? "object paths are only valid inside templates and scene files"
                : "a reference needs \"asset\": \"bundle/name\" or \"resource\": \"path\"";
    return nullptr;
  }
  std::string_view bundleName, assetName;
  SplitAssetReference(*spec, bundleName, assetName);
  AssetStore* store = this;
  if (!bundleName.empty()) {
    AssetBundle* bundle = AssetBundle::Find(bundleName);
    if (!bundle) {
      error = Str("the asset ", *spec, " is in the bundle ", bundleName, ", which is not open");
      return nullptr;
    }
    store = &bundle->store();
  } else if (kind_ != AssetOrigin::Kind::Bundle) {
    error = Str("the reference ", *spec, " names no bundle (write \"bundle/name\")");
    return nullptr;
  }
  const AssetEntry* entry = store->archive().Find(assetName);
  if (!entry) {
    error = Str("missing asset ", store->name(), "/", assetName);
    return nullptr;
  }
  Result<Object*> asset = store->Load(*entry, wanted);
  if (!asset) {
    error = Str("cannot load the referenced asset ", store->name(), "/", assetName, ": ",
                asset.errorMessage());
    return nullptr;
  }
  return asset.value();
}

const AssetOrigin* AssetStore::OriginOf(const Object* asset) {
  auto& origins = Origins();
  auto it = origins.find(asset);
  return it == origins.end() ? nullptr : &it->second;
}

bool WriteAssetReference(const Object& target, JsonWriter& writer) {
  const AssetOrigin* origin = AssetStore::OriginOf(&target);
  if (!origin) return false;
  writer.BeginObject();
  if (origin->kind == AssetOrigin::Kind::Resources) {
    writer.Key("resource");
    writer.String(origin->name);
  } else {
    writer.Key("asset");
    writer.String(origin->archive + "/" + origin->name);
  }
  writer.EndObject();
  return true;
}

void SplitAssetReference(std::string_view text, std::string_view& bundle,
                         std::string_view& asset) {
  const size_t slash = text.rfind('/');
  if (slash == std::string_view::npos) {
    bundle = {};
    asset = text;
  } else {
    bundle = text.substr(0, slash);
    asset = text.substr(slash + 1);
  }
}

}  // namespace engine
