/*
 * Reads bundle files through asynchronous requests and hands the opened bundle to the waiting
 * routine. ReadAhead files its requests by full path in a map held by the engine context; Open
 * takes the matching request out of that map, or starts one, and waits for it. Both look for an
 * open bundle by name first. Open finds a read started ahead only when it is given the same folder
 * and file.
 */
#include "data/catalogue/BundleOpener.h"

#include <filesystem>
#include <map>
#include <memory>

#include "engine/assets/AssetBundle.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"

namespace Vestrel {
namespace {

// The reads started ahead and not yet taken by an Open, by file path.
struct PendingReads {
  std::map<std::string, std::shared_ptr<engine::AssetBundleCreateRequest>> byPath;
};

std::string PathOf(const std::string& folder, const std::string& file) {
  return (std::filesystem::path(folder) / file).string();
}

}  // namespace

void BundleOpener::ReadAhead(const std::string& folder, const std::vector<std::string>& files) {
  auto& pending = engine::EngineContext::Get<PendingReads>().byPath;
  for (const std::string& file : files) {
    if (engine::AssetBundle::Find(file)) continue;
    const std::string path = PathOf(folder, file);
    // A path already in the map keeps its running request instead of starting a second read.
    if (!pending.contains(path)) pending[path] = engine::AssetBundle::LoadFromFileAsync(path);
  }
}

engine::Routine BundleOpener::Open(std::string folder, std::string file, engine::AssetBundle** into,
                                   std::string* error) {
  *into = nullptr;
  if (engine::AssetBundle* open = engine::AssetBundle::Find(file)) {
    *into = open;
    co_return;
  }
  const std::string path = PathOf(folder, file);
  std::shared_ptr<engine::AssetBundleCreateRequest> request;
  auto& pending = engine::EngineContext::Get<PendingReads>().byPath;
  bool tookAhead = false;
  if (auto ahead = pending.find(path); ahead != pending.end()) {
    tookAhead = true;
    request = std::move(ahead->second);
    // Erased before the wait, so no iterator into the map is held while other calls may change it;
    // the local pointer keeps the request alive.
    pending.erase(ahead);
  } else {
    request = engine::AssetBundle::LoadFromFileAsync(path);
  }
  co_await engine::WaitFor(*request);
  // Only a read taken from the map is repeated, and only once; a fresh read that fails is final.
  if (!request->result() && tookAhead) {
    // A read started ahead may be older than the file (one that appeared since): read it again.
    request = engine::AssetBundle::LoadFromFileAsync(path);
    co_await engine::WaitFor(*request);
  }
  // Success leaves *error untouched, so callers decide by *into.
  const engine::Result<engine::AssetBundle*>& result = request->result();
  if (result)
    *into = result.value();
  else
    *error = engine::Str("Unable to load the asset bundle \"", file, "\": ", result.errorMessage());
}

}  // namespace Vestrel
