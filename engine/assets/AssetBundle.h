#pragma once
// AssetBundle: one bundle file (AssetArchive.h) opened for the run. Bundles are registered by the
// name their manifest gives ("unitbundle", "quest/dailybundle"), which is also how references in
// other assets name them; they stay open until the process ends (tests and tools may unload them).
//
//   auto request = AssetBundle::LoadFromFileAsync(path);   // reads on a worker thread
//   co_await WaitFor(*request);                            // in a routine, step 7 of a frame
//   if (!request->result()) { ... request->result().errorMessage() names the file ... }
//   AssetBundle* units = request->assetBundle();
//   Result<Unit*> unit = units->LoadAsset<Unit>("MAID_ROVEZOD");
//
// Names are listed in lower case and looked up ignoring ASCII case. Assets load on first request
// (sprites and clips decode later still, on first use) and are owned by the bundle.
// Frame loop only, except for the archive read that LoadFromFileAsync does in the background.

#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Reflection.h"
#include "engine/core/Result.h"

namespace engine {

class AssetBundleCreateRequest;

class AssetBundle {
 public:
  // Opens and registers the bundle at once. Fails when the file is missing or not a bundle, or
  // when a bundle of the same name is already open.
  static Result<AssetBundle*> LoadFromFile(const std::string& path);
  // The same for archive bytes in memory; `label` names them in errors.
  static Result<AssetBundle*> LoadFromMemory(std::vector<uint8_t> bytes, std::string label);
  // Reads and checks the archive on a worker thread; the bundle is registered on the frame loop
  // when the request is first seen done (IsDone, as WaitFor polls it). Keep the request alive
  // until then.
  static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(std::string path);

  // An open bundle by name (ignoring ASCII case); null when none.
  static AssetBundle* Find(std::string_view name);
  static std::vector<AssetBundle*> GetAllLoadedAssetBundles();
  // Closes a bundle and destroys its assets (Refs to them read as gone). The game never does;
  // tests and tools do.
  void Unload();
  static void UnloadAll();

  const std::string& name() const { return store_->name(); }
  const std::string& path() const { return store_->archive().label(); }

  // Every asset name, in lower case, in bundle order.
  std::vector<std::string> GetAllAssetNames() const;
  bool Contains(std::string_view name) const { return store_->archive().Find(name) != nullptr; }

  // The asset of that name, which must be a T (or a subclass).
  template <typename T>
  Result<T*> LoadAsset(std::string_view name) {
    Result<Object*> asset = store_->Load(name, T::StaticType());
    if (!asset) return asset.error();
    return static_cast<T*>(asset.value());
  }
  Result<Object*> LoadAsset(std::string_view name, const TypeInfo& type) {
    return store_->Load(name, type);
  }
  // Every asset that is a T, in bundle order.
  template <typename T>
  Result<std::vector<T*>> LoadAllAssets() {
    Result<std::vector<Object*>> all = store_->LoadAll(T::StaticType());
    if (!all) return all.error();
    std::vector<T*> out;
    out.reserve(all->size());
    for (Object* o : all.value()) out.push_back(static_cast<T*>(o));
    return out;
  }
  Result<std::vector<Object*>> LoadAllAssets(const TypeInfo& type) { return store_->LoadAll(type); }

  AssetStore& store() { return *store_; }

 private:
  friend class AssetBundleCreateRequest;
  explicit AssetBundle(std::unique_ptr<AssetStore> store) : store_(std::move(store)) {}
  static Result<AssetBundle*> Register(Result<std::unique_ptr<AssetArchive>> archive);

  std::unique_ptr<AssetStore> store_;
};

// The asynchronous open of a bundle file, awaited with WaitFor from a routine.
class AssetBundleCreateRequest : public AsyncOperation {
 public:
  explicit AssetBundleCreateRequest(std::string path);
  ~AssetBundleCreateRequest() override;

  bool IsDone() const override;
  const std::string& path() const { return path_; }
  // The bundle, or why it could not open. Before IsDone() it is an error saying so.
  const Result<AssetBundle*>& result() const;
  AssetBundle* assetBundle() const { return result().ok() ? result().value() : nullptr; }

 private:
  void Finish() const;
  std::string path_;
  // What the worker hands over: the archive, or why it could not be opened.
  struct Opened {
    std::unique_ptr<AssetArchive> archive;
    std::string error;
  };
  mutable std::future<Opened> pending_;
  mutable Result<AssetBundle*> result_;
  mutable bool done_ = false;
};

}  // namespace engine
