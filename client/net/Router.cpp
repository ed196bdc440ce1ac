#include "client/net/Router.h"

#include "engine/scene/SceneManager.h"

namespace Vestrel::Client::Utils {

std::optional<std::string> Router::callbackSceneName;

void Router::GoReauthScene() { engine::SceneManager::LoadScene("Reauth"); }

}  // namespace Vestrel::Client::Utils
