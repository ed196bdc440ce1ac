#include "client/net/Router.h"

#include "engine/core/EngineContext.h"
#include "engine/core/SceneManager.h"

namespace Vestrel::Client::Utils {

std::optional<std::string> Router::callbackSceneName;
VESTREL_ENGINE_STATE(Router::callbackSceneName);

void Router::GoReauthScene() { engine::SceneManager::LoadScene("Reauth"); }

}  // namespace Vestrel::Client::Utils
