#pragma once
// Router: the plain scene loads of the sign-in road. The request layer needs only the part that
// UserController::Reauth uses: the remembered scene and the way to the re-authentication scene.

#include <optional>
#include <string>

namespace Vestrel::Client::Utils {

class Router {
 public:
  // The scene to return to after a successful sign-in; overwritten by every
  // UserController::Reauth, never cleared.
  static std::optional<std::string> callbackSceneName;

  // Loads the scene "Reauth" at the end of this frame (no transition).
  static void GoReauthScene();
};

}  // namespace Vestrel::Client::Utils
