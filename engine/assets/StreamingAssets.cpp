/*
 * Locates the streaming-assets folder on first use and keeps the answer in the EngineContext. A
 * search that finds nothing is cached as an empty string, so it is not repeated; SetPath replaces
 * the cached value.
 */
#include "engine/assets/StreamingAssets.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/core/EngineContext.h"

namespace engine {
namespace {

struct StreamingAssetsPath {
  std::optional<std::string> path;
};
std::optional<std::string>& Current() { return EngineContext::Get<StreamingAssetsPath>().path; }

std::string Find() {
  // An empty variable counts as unset; a non-empty one is returned without checking that the
  // folder exists.
  if (const char* env = std::getenv("VESTREL_STREAMING_ASSETS"); env && *env) return env;
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
  if (ec) return {};
  for (int up = 0; up <= 3 && !dir.empty(); ++up, dir = dir.parent_path()) {
    const std::filesystem::path candidate = dir / "StreamingAssets";
    if (std::filesystem::is_directory(candidate, ec)) return candidate.string();
    // The root's parent is the root itself, so without this the loop would test it again.
    if (dir == dir.root_path()) break;
  }
  return {};
}

}  // namespace

const std::string& StreamingAssets::Path() {
  if (!Current()) Current() = Find();
  return *Current();
}

void StreamingAssets::SetPath(std::string path) { Current() = std::move(path); }

std::string StreamingAssets::BundlesPath() { return Path() + "/AssetBundles"; }

}  // namespace engine
