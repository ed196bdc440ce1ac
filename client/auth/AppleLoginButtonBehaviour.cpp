/*
 * Signs the player in with an Apple ID and then passes the credential on to the game server. Start
 * finds out whether the platform has the service, and Update drives it from then on. A press asks
 * Apple first; its success callback turns the credential into tokenInfo, which the Attempt routine
 * sends. The overlay and busy_ span both stages, so each way out has to release them.
 */
#include "client/auth/AppleLoginButtonBehaviour.h"

#include "client/auth/SignInSupport.h"
#include "client/net/AuthConstants.h"
#include "client/net/Router.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/ui/Localizer.h"
#include "client/util/DataStore.h"
#include "data/AlertBoxCreator.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Preferences.h"

namespace Vestrel {

using Vestrel::Client::SignInSupport;
using Vestrel::Client::Utils::DataStore;

namespace {

constexpr const char* NOT_SUPPORTED_MESSAGE = "Signin with Apple Not Supported on Current Platform";
constexpr const char* SIGN_IN_FAILED_MESSAGE = "Sign in with Apple failed";

}  // namespace

bool AppleLoginButtonBehaviour::OpenService() {
  if (engine::PlatformServices::Apple().IsSupported()) return true;
  AlertBoxCreator::CreateErrorAlertBox("Not Supported", ErrorMessageKey(NOT_SUPPORTED_MESSAGE));
  return false;
}

std::string AppleLoginButtonBehaviour::ErrorText(const engine::AppleSignInError& error) {
  return error.code + " " + error.description;
}

// Needs a user id stored by an earlier sign-in; without one nothing is asked. The returned state
// is dropped, and just an error reaches the player.
void AppleLoginButtonBehaviour::CheckStoredCredential() {
  engine::Preferences& preferences = engine::Preferences::Shared();
  if (!preferences.HasKey(AppleUserIdKey)) return;
  // The check shows no overlay, so it hides none.
  engine::PlatformServices::Apple().GetCredentialState(
      preferences.GetString(AppleUserIdKey), [](engine::AppleCredentialState) {},
      [](const engine::AppleSignInError& error) {
        AlertBoxCreator::CreateErrorAlertBox("Error while trying to get credential state ",
                                             ErrorText(error));
      });
}

Vestrel::Client::Models::RequestTokenInfo AppleLoginButtonBehaviour::AppleTokenInfo(
    const engine::AppleCredential& credential) {
  Vestrel::Client::Models::RequestTokenInfo info;
  info.grantType = std::string(VestrelServer::Common::Constants::GrantTypes::PlatformAuthCode);
  info.platform = "iOS";
  info.platformUserId = credential.userId;
  info.platformIdToken = engine::crypto::ToText(credential.identityToken);
  info.platformAuthCode = engine::crypto::ToText(credential.authorizationCode);
  // Apple reports the e-mail only the first time a user authorizes the app, so it is stored here
  // for later sign-ins. An empty e-mail counts as missing and does not overwrite the stored one.
  if (credential.email && !credential.email->empty()) {
    info.email = *credential.email;
    DataStore::SetString(SignInSupport::IOS_EMAIL_KEY, *credential.email);
  } else {
    info.email = DataStore::GetString(SignInSupport::IOS_EMAIL_KEY, "");
  }
  info.guest = false;
  return info;
}

void AppleLoginButtonBehaviour::Start() {
  supported_ = OpenService();
  if (supported_) CheckStoredCredential();
}

void AppleLoginButtonBehaviour::Update() {
  if (supported_) engine::PlatformServices::Apple().Update();
}

void AppleLoginButtonBehaviour::SignInWithAppleButtonPressed() {
  if (busy_) return;
  busy_ = true;
  LoadingCanvasBehaviour::ShowCanvas();
  // The answer can arrive after the button is gone, so the callbacks hold a Ref and test it
  // instead of using `this`.
  engine::Ref<AppleLoginButtonBehaviour> self(this);
  engine::PlatformServices::Apple().SignIn(
      engine::AppleSignInOptions{},
      [self](const engine::AppleCredential& credential) {
        AppleLoginButtonBehaviour* button = self.Get();
        // Cleared before the checks, so that a rejected credential leaves the button usable. It is
        // set again below once the server attempt is certain.
        if (button) button->busy_ = false;
        if (!credential.isAppleIdCredential || !button) {
          LoadingCanvasBehaviour::HideCanvas();
          return;
        }
        // Attempt reads the member, so it must be filled before the routine starts.
        button->tokenInfo = AppleTokenInfo(credential);
        DataStore::SetString(SignInSupport::PLATFORM_USER_ID_KEY, credential.userId);
        DataStore::SetString(SignInSupport::GUEST_KEY, "False");
        // CheckStoredCredential reads this copy at the next start; the DataStore entry above is
        // separate.
        engine::Preferences::Shared().SetString(AppleUserIdKey, credential.userId);
        button->busy_ = true;
        button->StartRoutine(button->Attempt());  // the overlay stays shown
      },
      [self](const engine::AppleSignInError& error) {
        if (AppleLoginButtonBehaviour* button = self.Get()) button->busy_ = false;
        // Hidden even when the button no longer exists, since the press showed it.
        LoadingCanvasBehaviour::HideCanvas();
        AlertBoxCreator::CreateErrorAlertBox(ErrorText(error),
                                             ErrorMessageKey(SIGN_IN_FAILED_MESSAGE));
      });
}

engine::Routine AppleLoginButtonBehaviour::Attempt() {
  // The callback captures nothing and so does not depend on the button. busy_ is cleared after
  // SignIn has finished, not in the callback.
  co_await SignInSupport::SignIn(tokenInfo, [] {
    LoadingCanvasBehaviour::HideCanvas();
    Vestrel::Client::Utils::Router::GoCallbackScene();
  });
  busy_ = false;
}

VESTREL_TYPE(AppleLoginButtonBehaviour) {
  type.Method("SignInWithAppleButtonPressed",
              &AppleLoginButtonBehaviour::SignInWithAppleButtonPressed);
}

}  // namespace Vestrel
