#pragma once
// AssetStore: the loaded assets of one archive (a bundle or the compiled-in resources). It turns
// manifest entries into objects on first request, with the loader of each entry's type
// (AssetLoaders.h), and keeps them: a second load gives the same object. It owns every asset it
// loaded; they die with it.
//
// References inside JSON assets resolve through the store while they load:
//   {"asset": "bundle/name"}  an asset of an open bundle (the bundle name may hold slashes, as in
//                             "quest/dailybundle/DAILY_LOGIN"; the last part is the asset name)
//   {"asset": "name"}         an asset of the same bundle
//   {"resource": "path"}      a compiled-in resource
// Object paths ({"path": "../Panel"}) belong to templates and scene files (TemplateFile.h).
//
// A JSON asset is made and published first and its fields are read afterwards; the JSON assets
// its references pull in join the same batch, filled one after the other (never nested), so
// references may form cycles and chains of any length. If any asset of a batch fails, every asset
// the batch made is thrown away and the load reports which one failed and why.
//
// Frame loop only: loading creates engine objects.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetArchive.h"
#include "engine/core/Json.h"
#include "engine/core/Object.h"
#include "engine/core/Result.h"

namespace engine {

class TypeInfo;
struct AssetLoader;

// Where a loaded asset came from: what a written reference to it says.
struct AssetOrigin {
  enum class Kind { Bundle, Resources };
  Kind kind;
  std::string archive;  // the bundle name; empty for resources
  std::string name;     // the asset name, or the resource path
};

class AssetStore : public ReferenceResolver {
 public:
  AssetStore(std::unique_ptr<AssetArchive> archive, AssetOrigin::Kind kind, std::string name);
  ~AssetStore() override;
  AssetStore(const AssetStore&) = delete;
  AssetStore& operator=(const AssetStore&) = delete;

  const AssetArchive& archive() const { return *archive_; }
  const std::string& name() const { return name_; }
  AssetOrigin::Kind kind() const { return kind_; }

  // The registered type an entry's manifest names; null for an unknown type name.
  const TypeInfo* EntryType(const AssetEntry& entry) const;
  // True when the entry's type is `type` or a subclass of it.
  bool IsOfType(const AssetEntry& entry, const TypeInfo& type) const;

  // Loads (or returns the already loaded) asset, which must be a `wanted`.
  Result<Object*> Load(const AssetEntry& entry, const TypeInfo& wanted);
  Result<Object*> Load(std::string_view name, const TypeInfo& wanted);
  // Every entry of type `wanted` (and `filter`, when given), in archive order. When some fail, the
  // error lists each of them; the others stay loaded.
  Result<std::vector<Object*>> LoadAll(const TypeInfo& wanted,
                                       const std::function<bool(const AssetEntry&)>& filter = {});

  Object* Resolve(const Json& reference, const TypeInfo& wanted, std::string& error) override;

  // The origin of an asset loaded by any store; null for other objects.
  static const AssetOrigin* OriginOf(const Object* asset);

 private:
  struct Slot {
    std::unique_ptr<Object> object;
  };
  // A JSON asset created and published, whose fields are still to be read.
  struct PendingFill {
    AssetStore* store;
    size_t index;
    const AssetLoader* loader;
    Json document;
    std::string source;
  };
  struct Batch {
    std::deque<PendingFill> pending;
    std::vector<std::pair<AssetStore*, size_t>> created;  // in creation order
  };
  static Batch* activeBatch;

  Result<Object*> LoadEntry(size_t index);
  Result<Object*> RunBatch(PendingFill first);
  void Publish(size_t index, std::unique_ptr<Object> object);
  void Discard(size_t index);
  std::string Describe(const AssetEntry& entry) const;
  std::string ObjectName(const AssetEntry& entry) const;

  std::unique_ptr<AssetArchive> archive_;
  AssetOrigin::Kind kind_;
  std::string name_;
  std::vector<Slot> slots_;  // parallel to the archive's entries
};

// Resolves the asset forms of a reference ({"asset": ...}, {"resource": ...}); `current` is the
// bundle that a name without a bundle refers to (null: such a reference is an error).
Object* ResolveAssetReference(const Json& reference, const TypeInfo& wanted, AssetStore* current,
                              std::string& error);
// A resolver of asset references for JSON read outside any bundle (scene files, code, tools).
ReferenceResolver& AssetReferences();

// Writes {"asset": "bundle/name"} or {"resource": "path"} for an asset with an origin; the
// fallback of every JSON writer without its own reference writer.
bool WriteAssetReference(const Object& target, JsonWriter& writer);

// Splits "quest/dailybundle/DAILY_1" into bundle "quest/dailybundle" and asset "DAILY_1"; an
// asset name alone gives an empty bundle.
void SplitAssetReference(std::string_view text, std::string_view& bundle, std::string_view& asset);

}  // namespace engine
