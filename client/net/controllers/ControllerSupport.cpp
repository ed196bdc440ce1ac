/*
 * Builds every group's operation URL by plain joining, so any query value in the path must arrive
 * already escaped.
 */
#include "client/net/controllers/ControllerSupport.h"

#include "client/net/Config.h"

namespace Vestrel::Client::Controllers {

std::string GroupUrl(std::string_view group, std::string_view path) {
  std::string url = Config::ServerUrl();
  url.append("/api/").append(group).append("/").append(path);
  return url;
}

}  // namespace Vestrel::Client::Controllers
