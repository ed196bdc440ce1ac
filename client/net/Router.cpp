/*
 * Loads the sign-in scenes and returns to a remembered one, with a single static name as the
 * shared state.
 */
#include "client/net/Router.h"

#include "engine/core/EngineContext.h"
#include "engine/core/SceneManager.h"

namespace Vestrel::Client::Utils {

std::optional<std::string> Router::callbackSceneName;
VESTREL_ENGINE_STATE(Router::callbackSceneName);

void Router::Remember(const std::string& sceneName) {
  // Keeps the earlier name: Remember("Shop") followed by Remember("Login") still leads back to
  // "Shop".
  if (sceneName == REAUTH_SCENE || sceneName == LOGIN_SCENE) return;
  callbackSceneName = sceneName;
}

void Router::GoReauthScene() { Go(REAUTH_SCENE); }

void Router::GoLoginScene() { Go(LOGIN_SCENE); }

void Router::GoCallbackScene() { Go(callbackSceneName.value_or(TITLE_SCENE)); }

void Router::Go(const std::string& sceneName) { engine::SceneManager::LoadScene(sceneName); }

}  // namespace Vestrel::Client::Utils
