#pragma once
// Router: the plain scene loads of the sign-in road (no animated transition): the remembered
// scene to return to after signing in, and the ways to the re-authentication and login scenes.
// Every load happens at the end of the current frame. Frame loop only.

#include <optional>
#include <string>

namespace Vestrel::Client::Utils {

class Router {
 public:
  // The scene to return to after a successful sign-in; overwritten by every
  // UserController::Reauth, never cleared.
  static std::optional<std::string> callbackSceneName;

  static constexpr const char* REAUTH_SCENE = "Reauth";
  static constexpr const char* LOGIN_SCENE = "Login";
  static constexpr const char* TITLE_SCENE = "Title";

  // Remembers `sceneName` as the scene to return to, unless it is a scene of the sign-in road
  // itself ("Reauth", "Login"): returning there after a sign-in would start it over.
  static void Remember(const std::string& sceneName);

  static void GoReauthScene();
  static void GoLoginScene();
  // The remembered scene, or "Title" when none is remembered.
  static void GoCallbackScene();
  static void Go(const std::string& sceneName);
};

}  // namespace Vestrel::Client::Utils
