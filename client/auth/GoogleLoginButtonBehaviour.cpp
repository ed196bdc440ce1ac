/*
 * Signs the player in to Google and then to the game server. Start sets up the platform service,
 * and a click asks it for a sign-in. When that succeeds, GoogleTokenInfo reads the user's data
 * from the service into tokenInfo, and Attempt sends it. busy_ stays set across both stages, while
 * the overlay is taken down and shown again between them.
 */
#include "client/auth/GoogleLoginButtonBehaviour.h"

#include "client/auth/SignInSupport.h"
#include "client/net/AuthConstants.h"
#include "client/net/Router.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/util/DataStore.h"
#include "data/AlertBoxCreator.h"
#include "engine/platform/PlatformServices.h"

namespace Vestrel {

using Vestrel::Client::SignInSupport;
using Vestrel::Client::Utils::DataStore;

void GoogleLoginButtonBehaviour::Start() {
  engine::GoogleSignIn& google = engine::PlatformServices::Google();
  google.Configure(engine::GoogleSignInOptions{});
  google.SetDebugLog(true);
  google.Activate();
}

// Reads the service's current user, so it belongs after a successful sign-in.
Vestrel::Client::Models::RequestTokenInfo GoogleLoginButtonBehaviour::GoogleTokenInfo() {
  engine::GoogleSignIn& google = engine::PlatformServices::Google();
  Vestrel::Client::Models::RequestTokenInfo info;
  info.grantType = std::string(VestrelServer::Common::Constants::GrantTypes::PlatformAuthCode);
  info.platform = "Android";
  info.platformUserId = google.UserId();
  info.platformIdToken = google.IdToken();
  info.platformAuthCode = google.ServerAuthCode();
  info.email = google.Email();
  info.guest = false;
  return info;
}

void GoogleLoginButtonBehaviour::OnGoogleLoginButtonClicked() {
  if (busy_) return;
  LoadingCanvasBehaviour::ShowCanvas();
  engine::GoogleSignIn& google = engine::PlatformServices::Google();
  // The overlay is already up at this point, so this path takes it down itself. busy_ has not been
  // set yet and needs no reset.
  if (google.IsSignedIn()) {
    LoadingCanvasBehaviour::HideCanvas();
    return;
  }
  busy_ = true;
  engine::Ref<GoogleLoginButtonBehaviour> self(this);
  google.SignIn([self](bool success) {
    // Hiding first covers all three outcomes: refusal, a button that is gone, and success, which
    // shows the overlay again for the server stage.
    LoadingCanvasBehaviour::HideCanvas();
    GoogleLoginButtonBehaviour* button = self.Get();
    if (!success) {
      if (button) button->busy_ = false;
      AlertBoxCreator::CreateErrorAlertBox("Google Login failed", "GOOGLE_LOGIN_FAILED");
      return;
    }
    if (!button) return;  // the screen went away meanwhile
    button->tokenInfo = GoogleTokenInfo();
    DataStore::SetString(SignInSupport::PLATFORM_USER_ID_KEY,
                         button->tokenInfo.platformUserId.value_or(""));
    LoadingCanvasBehaviour::ShowCanvas();
    button->StartRoutine(button->Attempt());
  });
}

engine::Routine GoogleLoginButtonBehaviour::Attempt() {
  co_await SignInSupport::SignIn(tokenInfo, [] {
    LoadingCanvasBehaviour::HideCanvas();
    // Written in the callback, unlike the user id, which is stored before the request goes out.
    DataStore::SetString(SignInSupport::GUEST_KEY, "False");
    Vestrel::Client::Utils::Router::GoCallbackScene();
  });
  busy_ = false;
}

VESTREL_TYPE(GoogleLoginButtonBehaviour) {
  type.Method("OnGoogleLoginButtonClicked",
              &GoogleLoginButtonBehaviour::OnGoogleLoginButtonClicked);
}

}  // namespace Vestrel
