/*
 * Trades the stored refresh token for a new token pair as soon as the scene starts, then leaves
 * the scene. The callbacks capture nothing, so they work only through static helpers.
 */
#include "client/auth/ReauthBehaviour.h"

#include "client/auth/SignInSupport.h"
#include "client/net/ErrorHandler.h"
#include "client/net/Router.h"
#include "client/net/controllers/UserController.h"
#include "client/scene/LoadingCanvasBehaviour.h"

namespace Vestrel {

using Vestrel::Client::SignInSupport;
using Vestrel::Client::Controllers::UserController;
using Vestrel::Client::Utils::ErrorHandler;
using Vestrel::Client::Utils::Router;

void ReauthBehaviour::Start() {
  LoadingCanvasBehaviour::ShowCanvas();
  StartRoutine(UserController::Auth(
      SignInSupport::RefreshRequest(SignInSupport::StoredGuest()),
      [](const Vestrel::Client::Models::RequestTokenResult& tokens) {
        // Accept must come before the scene change: it sets the access token that requests of the
        // next scene carry. When it returns false nothing was stored, and the reply takes the same
        // road as a failed request.
        if (!SignInSupport::Accept(tokens)) {
          ErrorHandler::RequestTokenErrorHandler(
              Vestrel::Client::Utils::RequestError::InvalidReply());
          return;
        }
        LoadingCanvasBehaviour::HideCanvas();
        Router::GoCallbackScene();
      },
      ErrorHandler::RequestTokenErrorHandler));
}

VESTREL_TYPE(ReauthBehaviour) {}

}  // namespace Vestrel
