#pragma once
// EditorLoginButtonBehaviour: the developer panel's sign-in (developer builds only, see
// LoginCanvasBehaviour): UserController::Auth with only the grant type "PLATFORM_AUTH_CODE", no
// overlay. Its refresh token goes to "refreshToken-Editor"; "refreshToken", "platformUserId" and
// "guest" are never touched. In a build without developer tools Auth refuses with a log line.

#include "engine/core/Behaviour.h"

namespace Vestrel {

class EditorLoginButtonBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(EditorLoginButtonBehaviour, engine::Behaviour)
 public:
  void Auth();
};

}  // namespace Vestrel
