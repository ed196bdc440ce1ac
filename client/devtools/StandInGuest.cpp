/*
 * Creates a throwaway guest by signing in under an id not used before, and writes nothing to the
 * device's store, so a real guest account kept there stays untouched.
 */
#include "client/devtools/StandInGuest.h"

#include <string>
#include <utility>

#include "client/net/AuthConstants.h"
#include "client/net/controllers/UserController.h"
#include "client/net/models/Models.h"
#include "engine/platform/Crypto.h"

namespace Vestrel::Client {

engine::Routine SignInNewGuest(std::string_view prefix, std::function<void()> onSignedIn,
                               Utils::Request::ErrorCallback onError) {
  Models::RequestTokenInfo guest;
  guest.grantType = std::string(VestrelServer::Common::Constants::GrantTypes::PlatformAuthCode);
  // The fresh UUID keeps runs with the same prefix apart: "bench" gives "bench-" and the UUID.
  guest.platformUserId = std::string(prefix) + "-" + engine::crypto::NewUuid();
  guest.guest = true;
  return Controllers::UserController::Auth(
      std::move(guest),
      [onSignedIn = std::move(onSignedIn)](const Models::RequestTokenResult& tokens) {
        // Set before the callback, which may send requests that need the token.
        Utils::Request::accessToken = tokens.accessToken;
        if (onSignedIn) onSignedIn();
      },
      std::move(onError));
}

}  // namespace Vestrel::Client
