#include "engine/assets/AssetBundle.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "engine/assets/AssetLoaders.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace engine {
namespace {

// Open bundles in the order they were opened.
struct OpenBundleList {
  std::vector<std::unique_ptr<AssetBundle>> bundles;
};
std::vector<std::unique_ptr<AssetBundle>>& OpenBundles() {
  return EngineContext::Get<OpenBundleList>().bundles;
}

}  // namespace

Result<AssetBundle*> AssetBundle::Register(Result<std::unique_ptr<AssetArchive>> opened) {
  if (!opened) return opened.error();
  std::unique_ptr<AssetArchive> archive = std::move(opened.value());
  std::string name = archive->name();
  if (name.empty()) name = std::filesystem::path(archive->label()).filename().string();
  if (AssetBundle* open = Find(name))
    return Fail(
        Str(archive->label(), ": a bundle named ", name, " is already open (", open->path(), ")"));
  auto store =
      std::make_unique<AssetStore>(std::move(archive), AssetOrigin::Kind::Bundle, std::move(name));
  OpenBundles().push_back(std::unique_ptr<AssetBundle>(new AssetBundle(std::move(store))));
  return OpenBundles().back().get();
}

Result<AssetBundle*> AssetBundle::LoadFromFile(const std::string& path) {
  return Register(AssetArchive::OpenFile(path));
}

Result<AssetBundle*> AssetBundle::LoadFromMemory(std::vector<uint8_t> bytes, std::string label) {
  return Register(AssetArchive::OpenMemory(std::move(bytes), std::move(label)));
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(std::string path) {
  return std::make_shared<AssetBundleCreateRequest>(std::move(path));
}

AssetBundle* AssetBundle::Find(std::string_view name) {
  const std::string key = AsciiLower(name);
  for (auto& bundle : OpenBundles())
    if (AsciiLower(bundle->name()) == key) return bundle.get();
  return nullptr;
}

std::vector<AssetBundle*> AssetBundle::GetAllLoadedAssetBundles() {
  std::vector<AssetBundle*> out;
  for (auto& bundle : OpenBundles()) out.push_back(bundle.get());
  return out;
}

void AssetBundle::Unload() {
  auto& bundles = OpenBundles();
  auto it = std::find_if(bundles.begin(), bundles.end(), [&](auto& b) { return b.get() == this; });
  if (it == bundles.end()) return;
  std::unique_ptr<AssetBundle> self = std::move(*it);
  bundles.erase(it);
}  // `self` destroys the bundle and its assets here

void AssetBundle::UnloadAll() {
  auto& bundles = OpenBundles();
  while (!bundles.empty()) bundles.back()->Unload();
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  names.reserve(store_->archive().entries().size());
  for (const AssetEntry& entry : store_->archive().entries()) names.push_back(entry.key);
  return names;
}

// --- asynchronous open ---

AssetBundleCreateRequest::AssetBundleCreateRequest(std::string path)
    : path_(std::move(path)), result_(Fail("the bundle is still loading")) {
  // The worker only reads and checks the archive; it touches no engine object and writes no
  // log line. The bundle is made and registered on the frame loop in Finish().
  pending_ = std::async(std::launch::async, [path = path_]() {
    Result<std::unique_ptr<AssetArchive>> archive = AssetArchive::OpenFile(path);
    if (!archive) return Opened{nullptr, archive.errorMessage()};
    // The documents the frame loop would parse when it loads the assets (the type and loader
    // tables are filled before main and only read after).
    archive.value()->ParseAhead([](const AssetEntry& entry) {
      const TypeInfo* type = TypeRegistry::Find(entry.type);
      const AssetLoader* loader = type ? FindAssetLoader(*type) : nullptr;
      return loader && !loader->fromArchive && !loader->fromBytes;
    });
    return Opened{std::move(archive.value()), {}};
  });
}

AssetBundleCreateRequest::~AssetBundleCreateRequest() {
  // A request dropped before it finished still waits for its worker (the future's destructor);
  // the archive it read is closed unregistered.
}

bool AssetBundleCreateRequest::IsDone() const {
  if (!done_ && pending_.valid() &&
      pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
    Finish();
  return done_;
}

void AssetBundleCreateRequest::Finish() const {
  done_ = true;
  Opened opened = pending_.get();
  result_ = opened.archive ? AssetBundle::Register(std::move(opened.archive))
                           : Result<AssetBundle*>(Fail(opened.error));
  if (!result_) Log::Error(Str("asset bundle: ", result_.errorMessage()));
}

const Result<AssetBundle*>& AssetBundleCreateRequest::result() const {
  IsDone();
  return result_;
}

}  // namespace engine
