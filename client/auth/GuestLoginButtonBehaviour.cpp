/*
 * Signs the player in as a guest, under an identity made on the device. Auth either reloads the
 * stored identity or creates and stores a new one, then hands the request to Attempt. Attempt
 * marks the player as a guest and leaves the scene from the sign-in callback.
 */
#include "client/auth/GuestLoginButtonBehaviour.h"

#include "client/auth/SignInSupport.h"
#include "client/net/AuthConstants.h"
#include "client/net/ErrorHandler.h"
#include "client/net/Router.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/util/DataStore.h"
#include "engine/platform/Crypto.h"

namespace Vestrel {

using Vestrel::Client::SignInSupport;
using Vestrel::Client::Utils::DataStore;

void GuestLoginButtonBehaviour::Auth() {
  if (busy_) return;
  Vestrel::Client::Models::RequestTokenInfo info;
  info.grantType = std::string(VestrelServer::Common::Constants::GrantTypes::PlatformAuthCode);
  info.platform = SignInSupport::PlatformName();
  info.guest = true;
  // A returning guest sends the same identity again, so the server can match it to the existing
  // account.
  if (SignInSupport::StoredGuest()) {
    std::string userId = DataStore::GetString(SignInSupport::PLATFORM_USER_ID_KEY, "");
    // With no stored id, both id fields stay unset instead of being sent as empty text.
    if (!userId.empty()) {
      info.platformUserId = userId;
      info.platformIdToken = userId;
    }
    info.platformAuthCode = DataStore::GetString(SignInSupport::GUEST_AUTH_CODE_KEY, "");
    info.email = DataStore::GetString(SignInSupport::GUEST_EMAIL_KEY, "");
  } else {
    std::string userId = engine::crypto::NewUuid();
    std::string authCode = engine::crypto::NewUuid();
    std::string email = engine::crypto::NewUuid() + "@" + SignInSupport::GuestMailDomain();
    // The new identity is stored before the request is sent, so it is not lost if the reply never
    // arrives.
    DataStore::SetString(SignInSupport::PLATFORM_USER_ID_KEY, userId);
    DataStore::SetString(SignInSupport::GUEST_AUTH_CODE_KEY, authCode);
    DataStore::SetString(SignInSupport::GUEST_EMAIL_KEY, email);
    info.platformUserId = userId;
    // A guest has no platform token, so the user id is sent in its place, as in the branch above.
    info.platformIdToken = userId;
    info.platformAuthCode = authCode;
    info.email = email;
  }
  // Set before the routine starts, so a second press cannot start another attempt; Attempt clears
  // it at its end.
  busy_ = true;
  LoadingCanvasBehaviour::ShowCanvas();
  StartRoutine(Attempt(std::move(info)));
}

// The routine belongs to this behaviour: it stops with it, so `this` is alive throughout.
engine::Routine GuestLoginButtonBehaviour::Attempt(Vestrel::Client::Models::RequestTokenInfo info) {
  co_await SignInSupport::SignIn(std::move(info), [] {
    LoadingCanvasBehaviour::HideCanvas();
    DataStore::SetString(SignInSupport::GUEST_KEY, "True");
    Vestrel::Client::Utils::Router::GoCallbackScene();
  });
  busy_ = false;
}

VESTREL_TYPE(GuestLoginButtonBehaviour) { type.Method("Auth", &GuestLoginButtonBehaviour::Auth); }

}  // namespace Vestrel
