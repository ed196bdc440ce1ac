/*
 * Trades the stored guest identity for a platform identity in one server request. The button
 * handler takes the identity from an existing platform sign-in or from a new one, fills tokenInfo,
 * raises busy_ and calls StartLink. StartLink is static and receives its host, panel and flag as
 * arguments, which lets the Apple component use the same request and the same handling of the
 * reply. Stored entries change only once a reply with an access token is in.
 */
#include "client/auth/LinkWithGoogleBehaviour.h"

#include "client/auth/GoogleLoginButtonBehaviour.h"
#include "client/auth/SignInSupport.h"
#include "client/net/ErrorHandler.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/state/MyInfo.h"
#include "client/util/DataStore.h"
#include "data/AlertBoxCreator.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlatformServices.h"

namespace Vestrel {

using Client::SignInSupport;
using Client::Utils::DataStore;
using Client::Utils::ErrorHandler;

Client::Controllers::UserController::ChangeGuestToNormalParams LinkWithGoogleBehaviour::LinkParams(
    const Client::Models::RequestTokenInfo& tokenInfo) {
  std::string guestId = DataStore::GetString(SignInSupport::PLATFORM_USER_ID_KEY, "");
  // The guest's one stored id fills both old-identity members. Absent members of the token info go
  // out as empty text, so an identity without a mail address gives newEmail "".
  return {.platformUserId = guestId,
          .platformIdToken = guestId,
          .newPlatformUserId = tokenInfo.platformUserId.value_or(""),
          .newPlatform = tokenInfo.platform.value_or(""),
          .newPlatformIdToken = tokenInfo.platformIdToken.value_or(""),
          .newPlatformAuthCode = tokenInfo.platformAuthCode.value_or(""),
          .newEmail = tokenInfo.email.value_or("")};
}

void LinkWithGoogleBehaviour::StartLink(engine::Behaviour& host,
                                        const Client::Models::RequestTokenInfo& tokenInfo,
                                        engine::Ref<engine::GameObject> successPanel, bool* busy) {
  std::string newUserId = tokenInfo.platformUserId.value_or("");
  // The busy pointer leads into the host component, so it may be written only while the host
  // lives. Both callbacks test owner before they touch it.
  engine::Ref<engine::Behaviour> owner(&host);
  LoadingCanvasBehaviour::ShowCanvas();
  host.StartRoutine(Client::Controllers::UserController::ChangeGuestToNormal(
      LinkParams(tokenInfo),
      [newUserId, successPanel, busy, owner](const Client::Models::RequestTokenResult& tokens) {
        if (owner && busy) *busy = false;
        // Tested before the first store: a reply without an access token must leave the guest
        // entries intact, since LinkParams reads them again on the next attempt.
        if (tokens.accessToken.empty()) {
          ErrorHandler::ChangeGuestToNormalErrorHandler(
              Client::Utils::RequestError::InvalidReply());
          return;
        }
        LoadingCanvasBehaviour::HideCanvas();
        // LinkParams takes the guest id from this same entry, so it may be overwritten only after
        // the server has accepted the link. Written earlier, a failed link would lose the guest's
        // id.
        DataStore::SetString(SignInSupport::PLATFORM_USER_ID_KEY, newUserId);
        DataStore::SetString(SignInSupport::GUEST_KEY, "False");
        Client::MyInfo::RefreshGuestState();  // the settings screen's link button goes
        if (!SignInSupport::Accept(tokens)) return;
        // The panel may be unset or destroyed by the time the reply comes; the account is linked
        // all the same.
        if (engine::GameObject* panel = successPanel.Get()) panel->SetActive(true);
      },
      [busy, owner](const Client::Utils::RequestError& error) {
        if (owner && busy) *busy = false;
        ErrorHandler::ChangeGuestToNormalErrorHandler(error);
      }));
}

void LinkWithGoogleBehaviour::Start() {
  engine::GoogleSignIn& google = engine::PlatformServices::Google();
  google.Configure(engine::GoogleSignInOptions{});
  google.SetDebugLog(true);
  google.Activate();
}

void LinkWithGoogleBehaviour::OnGoogleLinkButtonClicked() {
  if (busy_) return;
  LoadingCanvasBehaviour::ShowCanvas();
  engine::GoogleSignIn& google = engine::PlatformServices::Google();
  if (google.IsSignedIn()) {
    // Signed in to the platform already: a link that failed after the platform's sign-in (a
    // server error, a broken connection) is tried again with that identity. (Doing nothing here
    // left the guest unable to link for as long as the platform kept the sign-in.)
    LoadingCanvasBehaviour::HideCanvas();
    tokenInfo = GoogleLoginButtonBehaviour::GoogleTokenInfo();
    // StartLink only clears the flag and never raises it, so each caller sets it first.
    busy_ = true;
    StartLink(*this, tokenInfo, successPanel, &busy_);
    return;
  }
  busy_ = true;
  engine::Ref<LinkWithGoogleBehaviour> self(this);
  google.SignIn([self](bool success) {
    LoadingCanvasBehaviour::HideCanvas();
    LinkWithGoogleBehaviour* link = self.Get();
    // Cleared before the outcome is looked at, so a refused sign-in leaves the button usable. A
    // successful one raises it again below for the server request.
    if (link) link->busy_ = false;
    if (!success) {
      AlertBoxCreator::CreateErrorAlertBox("Google Login failed", "GOOGLE_LOGIN_FAILED");
      return;
    }
    // Without the component there is no host to run the request on, so the link is not sent,
    // though the platform sign-in has succeeded.
    if (!link) return;
    link->tokenInfo = GoogleLoginButtonBehaviour::GoogleTokenInfo();
    link->busy_ = true;
    StartLink(*link, link->tokenInfo, link->successPanel, &link->busy_);
  });
}

VESTREL_TYPE(LinkWithGoogleBehaviour) {
  type.Field("successPanel", &LinkWithGoogleBehaviour::successPanel);
  type.Method("OnGoogleLinkButtonClicked", &LinkWithGoogleBehaviour::OnGoogleLinkButtonClicked);
}

}  // namespace Vestrel
