/*
 * Signs a developer in to the game server without any platform account, then returns to the
 * callback scene.
 */
#include "client/auth/EditorLoginButtonBehaviour.h"

#include "client/auth/SignInSupport.h"
#include "client/net/AuthConstants.h"
#include "client/net/Config.h"
#include "client/net/Router.h"
#include "engine/core/Log.h"

namespace Vestrel {

using Vestrel::Client::SignInSupport;

void EditorLoginButtonBehaviour::Auth() {
  if (!Vestrel::Client::Config::DEVELOPER_TOOLS) {
    engine::Log::Error("the developer sign-in is not part of this build");
    return;
  }
  // The grant type is the one field filled in; the others keep their defaults.
  Vestrel::Client::Models::RequestTokenInfo info;
  info.grantType = std::string(VestrelServer::Common::Constants::GrantTypes::PlatformAuthCode);
  // The last argument names a separate key for the refresh token, so the player's own stays
  // untouched.
  StartRoutine(SignInSupport::SignIn(
      std::move(info), [] { Vestrel::Client::Utils::Router::GoCallbackScene(); },
      SignInSupport::EDITOR_REFRESH_TOKEN_KEY));
}

VESTREL_TYPE(EditorLoginButtonBehaviour) { type.Method("Auth", &EditorLoginButtonBehaviour::Auth); }

}  // namespace Vestrel
