#include "client/net/Config.h"

#include "engine/platform/Settings.h"

namespace Vestrel::Client {

std::string Config::ServerUrl() {
  std::string url =
      engine::Settings::Global().GetString(engine::build::SERVER_URL_SETTING, SERVER_URL);
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

}  // namespace Vestrel::Client
