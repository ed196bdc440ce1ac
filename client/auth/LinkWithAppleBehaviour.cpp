/*
 * The link runs in two stages: the Apple service yields a credential, then
 * LinkWithGoogleBehaviour::StartLink sends it to the server with the guest identity. Start decides
 * through supported_ whether Update pumps the service. The busy_ flag covers both stages: it drops
 * when the credential arrives, rises again for the request, and StartLink's callbacks clear it
 * through the pointer they are given.
 */
#include "client/auth/LinkWithAppleBehaviour.h"

#include "client/auth/AppleLoginButtonBehaviour.h"
#include "client/auth/LinkWithGoogleBehaviour.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/ui/Localizer.h"
#include "data/AlertBoxCreator.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Preferences.h"

namespace Vestrel {

void LinkWithAppleBehaviour::Start() {
  supported_ = AppleLoginButtonBehaviour::OpenService();
  if (supported_) AppleLoginButtonBehaviour::CheckStoredCredential();
}

void LinkWithAppleBehaviour::Update() {
  if (supported_) engine::PlatformServices::Apple().Update();
}

void LinkWithAppleBehaviour::LinkWithAppleButtonPressed() {
  if (busy_) return;
  busy_ = true;
  LoadingCanvasBehaviour::ShowCanvas();
  // The answer may come after this component is destroyed, so both callbacks hold a Ref and look
  // the component up again instead of capturing a raw pointer.
  engine::Ref<LinkWithAppleBehaviour> self(this);
  engine::PlatformServices::Apple().SignIn(
      engine::AppleSignInOptions{},
      [self](const engine::AppleCredential& credential) {
        LoadingCanvasBehaviour::HideCanvas();
        LinkWithAppleBehaviour* link = self.Get();
        if (link) link->busy_ = false;
        // A credential of another kind ends the attempt without a box; the overlay is already down
        // and the flag clear, so the button can be pressed again.
        if (!credential.isAppleIdCredential || !link) return;
        link->tokenInfo = AppleLoginButtonBehaviour::AppleTokenInfo(credential);
        engine::Preferences::Shared().SetString(AppleUserIdKey, credential.userId);
        link->busy_ = true;
        LinkWithGoogleBehaviour::StartLink(*link, link->tokenInfo, link->successPanel,
                                           &link->busy_);
      },
      [self](const engine::AppleSignInError& error) {
        if (LinkWithAppleBehaviour* link = self.Get()) link->busy_ = false;
        LoadingCanvasBehaviour::HideCanvas();
        AlertBoxCreator::CreateErrorAlertBox(AppleLoginButtonBehaviour::ErrorText(error),
                                             ErrorMessageKey("Sign in with Apple failed"));
      });
}

VESTREL_TYPE(LinkWithAppleBehaviour) {
  type.Field("successPanel", &LinkWithAppleBehaviour::successPanel);
  type.Method("LinkWithAppleButtonPressed", &LinkWithAppleBehaviour::LinkWithAppleButtonPressed);
}

}  // namespace Vestrel
