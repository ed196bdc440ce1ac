/*
 * Turns archive entries into objects and keeps one per slot, so repeated loads return the same
 * pointer. A load checks the manifest type, then LoadEntry takes the route its loader offers: from
 * the archive, from bytes or from JSON. JSON objects are published before their fields are read;
 * the outermost load works through the queue in RunBatch, while loads made by resolving references
 * only append to it through activeBatch. A table shared by all stores remembers the origin of each
 * published object, which WriteAssetReference turns back into a reference.
 */
#include "engine/assets/AssetStore.h"

#include <unordered_map>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetLoaders.h"
#include "engine/assets/Resources.h"
#include "engine/core/Assert.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace engine {
namespace {

// Keyed by address, so an entry has to go before its object is freed; otherwise a new object at
// the same address would inherit the old origin.
struct OriginTable {
  std::unordered_map<const Object*, AssetOrigin> origins;
};
std::unordered_map<const Object*, AssetOrigin>& Origins() {
  return EngineContext::Get<OriginTable>().origins;
}

}  // namespace

// The batch of JSON assets being loaded: a load that starts while none runs creates it, and the
// assets its references pull in join it (frame loop only, so one at a time).
AssetStore::Batch* AssetStore::activeBatch = nullptr;

AssetStore::AssetStore(std::unique_ptr<AssetArchive> archive, AssetOrigin::Kind kind,
                       std::string name)
    : archive_(std::move(archive)), kind_(kind), name_(std::move(name)) {
  // One slot per entry, sized once and not resized afterwards, so a Slot reference stays valid
  // while nested loads fill other slots.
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
  // "units/Rovezod" has its slash at 5, so the object is named "Rovezod"; a path without a slash
  // is used whole.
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

// The type check uses the manifest alone, so a mismatch is reported before any file is read, and
// it applies equally to assets already loaded.
Result<Object*> AssetStore::Load(const AssetEntry& entry, const TypeInfo& wanted) {
  const TypeInfo* type = EntryType(entry);
  if (!type) return Fail(Str(Describe(entry), ": unknown type name ", entry.type));
  if (!type->IsA(wanted))
    return Fail(Str(Describe(entry), ": the asset is a ", type->name(), ", not a ", wanted.name()));
  // The index comes from the entry's address, so callers must pass a reference into this archive's
  // own entry list; a copy of an entry would not do.
  const size_t index = static_cast<size_t>(&entry - archive_->entries().data());
  VESTREL_ASSERT(index < slots_.size(), "the entry belongs to another archive");
  return LoadEntry(index);
}

Result<Object*> AssetStore::LoadEntry(size_t index) {
  Slot& slot = slots_[index];
  // An asset of the running batch is already published here, fields filled or not: a reference
  // cycle closes on it.
  if (slot.object) return slot.object.get();
  const AssetEntry& entry = archive_->entries()[index];
  // Dereferenced without a check: Load has already refused entries whose type name is unknown.
  const TypeInfo& type = *EntryType(entry);
  const AssetLoader* loader = FindAssetLoader(type);
  if (!loader) return Fail(Str(Describe(entry), ": no loader for assets of type ", type.name()));

  // Here and in the bytes route, the slot is filled only after the loader succeeds, so a failed
  // load leaves it empty and a later request tries again.
  if (loader->fromArchive) {
    Result<std::unique_ptr<Object>> made = loader->fromArchive(ObjectName(entry), *archive_, entry);
    if (!made) return Fail(Str(Describe(entry), ": ", made.errorMessage()));
    Publish(index, std::move(made.value()));
    return slot.object.get();
  }
  if (loader->fromBytes) {
    Result<std::vector<uint8_t>> bytes = archive_->ReadBytes(entry);
    if (!bytes) return bytes.error();
    Result<std::unique_ptr<Object>> made =
        loader->fromBytes(ObjectName(entry), std::move(bytes.value()));
    if (!made) return Fail(Str(Describe(entry), ": ", made.errorMessage()));
    Publish(index, std::move(made.value()));
    return slot.object.get();
  }

  std::string source = Describe(entry);
  Result<Json> document = Fail("not read");
  // A document the archive hands over already parsed skips reading and parsing the text here.
  if (std::optional<Json> ahead = archive_->TakeParsed(entry)) {
    document = std::move(*ahead);
  } else {
    Result<std::string> text = archive_->ReadText(entry);
    if (!text) return text.error();
    document = ParseJson(text.value(), source);
  }
  if (!document) return document.error();
  JsonReader reader(source, this);
  Result<std::unique_ptr<Object>> made = loader->create(entry, type, document.value(), reader);
  if (!made) return made.error();
  // Published before its fields are read, so references to it (cycles too) find it.
  Publish(index, std::move(made.value()));
  PendingFill fill{this, index, loader, std::move(document.value()), std::move(source)};
  if (activeBatch) {
    // Referenced from an asset being filled: fill it later in the same batch, not in a nested
    // call, so chains of references of any length never deepen the stack.
    activeBatch->created.push_back({this, index});
    activeBatch->pending.push_back(std::move(fill));
    // The fields of this object may still be unread, so code resolving a reference should keep the
    // pointer and not rely on the contents yet.
    return slot.object.get();
  }
  return RunBatch(std::move(fill));
}

// Moving the pointer into the slot leaves the object at the same address, so the origin key
// recorded just before remains correct.
void AssetStore::Publish(size_t index, std::unique_ptr<Object> object) {
  const AssetEntry& entry = archive_->entries()[index];
  object->SetName(ObjectName(entry));
  Origins()[object.get()] = {kind_, name_, entry.name};
  slots_[index].object = std::move(object);
}

void AssetStore::Discard(size_t index) {
  Slot& slot = slots_[index];
  if (!slot.object) return;
  Origins().erase(slot.object.get());
  slot.object.reset();
}

// If A refers to B and B back to A, the queue starts with A; filling A creates and publishes B and
// queues it. Filling B finds A in its slot, adds nothing, and the loop ends with both filled.
Result<Object*> AssetStore::RunBatch(PendingFill first) {
  Batch batch;
  batch.created.push_back({this, first.index});
  batch.pending.push_back(std::move(first));
  // Points at a local, so it must be cleared before this function returns. While it is set, JSON
  // loads from any store join this batch.
  activeBatch = &batch;
  std::string failure;
  const AssetEntry* failedEntry = nullptr;
  while (!batch.pending.empty() && failure.empty()) {
    PendingFill fill = std::move(batch.pending.front());
    batch.pending.pop_front();
    // The resolver is the store that owns this asset, not the one that began the batch, so a bare
    // name refers to the asset's own bundle.
    JsonReader reader(fill.source, fill.store);
    Object& asset = *fill.store->slots_[fill.index].object;
    if (!fill.loader->fill(asset, fill.document, reader)) {
      failure = reader.ErrorText();
      failedEntry = &fill.store->archive_->entries()[fill.index];
    }
  }
  activeBatch = nullptr;
  // The argument has been moved into the queue; the first creation record still holds the index of
  // the asset originally requested.
  const size_t index = batch.created.front().second;
  if (failure.empty()) return slots_[index].object.get();
  // All or nothing: an asset never stays loaded with a reference to one that failed. Refs that
  // were taken to the discarded assets read as gone.
  for (auto it = batch.created.rbegin(); it != batch.created.rend(); ++it)
    it->first->Discard(it->second);
  const AssetEntry& entry = archive_->entries()[index];
  // A failure in the requested asset itself is passed on as it is. If A was requested and B
  // failed, the message names A first, then B and its reason.
  if (failedEntry == &entry) return Fail(failure);
  return Fail(Str(Describe(entry), ": the referenced asset ", failedEntry->name,
                  " failed to load: ", failure));
}

Result<std::vector<Object*>> AssetStore::LoadAll(
    const TypeInfo& wanted, const std::function<bool(const AssetEntry&)>& filter) {
  std::vector<Object*> out;
  std::string errors;
  size_t failed = 0;
  for (const AssetEntry& entry : archive_->entries()) {
    // Entries with an unknown type name are skipped here too, so they do not appear among the
    // errors.
    if (!IsOfType(entry, wanted) || (filter && !filter(entry))) continue;
    Result<Object*> asset = Load(entry, wanted);
    if (asset) {
      out.push_back(asset.value());
    } else {
      // The old count is tested: 0 for the first error, so no newline precedes it, and nonzero for
      // later ones, which each start a new line.
      if (failed++) errors += "\n";
      errors += asset.errorMessage();
    }
  }
  if (failed)
    return Fail(Str(failed, " of the ", wanted.name(), " assets failed to load:\n", errors));
  return out;
}

// Resources pass no current store, so inside them a name without a bundle is an error and does not
// refer to a sibling.
Object* AssetStore::Resolve(const Json& reference, const TypeInfo& wanted, std::string& error) {
  return ResolveAssetReference(reference, wanted,
                               kind_ == AssetOrigin::Kind::Bundle ? this : nullptr, error);
}

// Returns null with the reason in error on failure. When both keys are present, "resource" wins
// and "asset" is not looked at.
Object* ResolveAssetReference(const Json& reference, const TypeInfo& wanted, AssetStore* current,
                              std::string& error) {
  // A key whose value is not a string counts as absent.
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
  // Both views point into the string held by the reference, so they are usable only while that
  // document lives.
  SplitAssetReference(*spec, bundleName, assetName);
  AssetStore* store = current;
  if (!bundleName.empty()) {
    // A reference does not open bundles; the one it names must be open beforehand.
    AssetBundle* bundle = AssetBundle::Find(bundleName);
    if (!bundle) {
      error = Str("the asset ", *spec, " is in the bundle ", bundleName, ", which is not open");
      return nullptr;
    }
    store = &bundle->store();
  } else if (!store) {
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

// One stateless resolver shared by all callers. It has no current bundle, so bare asset names
// fail.
ReferenceResolver& AssetReferences() {
  struct Global : ReferenceResolver {
    Object* Resolve(const Json& reference, const TypeInfo& wanted, std::string& error) override {
      return ResolveAssetReference(reference, wanted, nullptr, error);
    }
  };
  static Global global;
  return global;
}

// The address is only compared, not followed. The result points into the table and is valid until
// that asset is discarded or its store destroyed.
const AssetOrigin* AssetStore::OriginOf(const Object* asset) {
  auto& origins = Origins();
  auto it = origins.find(asset);
  return it == origins.end() ? nullptr : &it->second;
}

// Returns false before writing anything when the object has no origin, so the caller can still
// write a value of its own.
bool WriteAssetReference(const Object& target, JsonWriter& writer) {
  const AssetOrigin* origin = AssetStore::OriginOf(&target);
  if (!origin) return false;
  writer.BeginObject();
  if (origin->kind == AssetOrigin::Kind::Resources) {
    writer.Key("resource");
    writer.String(origin->name);
  } else {
    writer.Key("asset");
    // SplitAssetReference cuts at the last slash, so this reads back correctly as long as the
    // asset name itself contains none.
    writer.String(origin->archive + "/" + origin->name);
  }
  writer.EndObject();
  return true;
}

// In "quest/dailybundle/DAILY_1" the last slash is at 17, giving the first 17 characters as bundle
// and the rest from 18 as asset. A leading slash alone gives an empty bundle, like a bare name; a
// trailing one gives an empty asset name.
void SplitAssetReference(std::string_view text, std::string_view& bundle, std::string_view& asset) {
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
