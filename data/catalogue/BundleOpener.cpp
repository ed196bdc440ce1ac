#include "data/catalogue/BundleOpener.h"

#include <filesystem>
#include <memory>

#include "engine/assets/AssetBundle.h"
#include "engine/core/Log.h"

namespace Vestrel {

engine::Routine BundleOpener::Open(std::string folder, std::string file, engine::AssetBundle** into,
                                   std::string* error) {
  *into = nullptr;
  if (engine::AssetBundle* open = engine::AssetBundle::Find(file)) {
    *into = open;
    co_return;
  }
  std::shared_ptr<engine::AssetBundleCreateRequest> request =
      engine::AssetBundle::LoadFromFileAsync((std::filesystem::path(folder) / file).string());
  co_await engine::WaitFor(*request);
  const engine::Result<engine::AssetBundle*>& result = request->result();
  if (result)
    *into = result.value();
  else
    *error = engine::Str("Unable to load the asset bundle \"", file, "\": ", result.errorMessage());
}

}  // namespace Vestrel
