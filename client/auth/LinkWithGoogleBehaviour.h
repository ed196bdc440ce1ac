#pragma once
// LinkWithGoogleBehaviour and LinkWithAppleBehaviour: turn the guest account into a normal one
// bound to a Google or Apple identity, keeping everything it owns. Each signs in to the platform
// as the login screen does (the same boxes for a refused platform sign-in), then sends the guest
// identity with the new one to UserController::ChangeGuestToNormal under the overlay. On success:
// the overlay goes, "platformUserId" becomes the platform's user id, "guest" becomes "False"
// ("guestAuthCode" and "guestEmail" stay), the new refresh token is stored, the access token set
// and `successPanel` shown; the player stays on the screen. A failure goes to
// ErrorHandler::ChangeGuestToNormalErrorHandler and changes nothing stored. A press while a link
// is under way is ignored. A Google press while the platform keeps the user signed in (a link
// refused after the platform's sign-in) sends the link again with that identity.

#include "client/net/controllers/UserController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Vestrel {

class LinkWithGoogleBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(LinkWithGoogleBehaviour, engine::Behaviour)
 public:
  engine::Ref<engine::GameObject> successPanel;
  Client::Models::RequestTokenInfo tokenInfo;

  void Start() override;
  void OnGoogleLinkButtonClicked();

  // The link request from a filled token info: the stored guest identity (user id and ID token)
  // and the new platform's members.
  static Client::Controllers::UserController::ChangeGuestToNormalParams LinkParams(
      const Client::Models::RequestTokenInfo& tokenInfo);
  // Sends the link on `host`; on success takes the new account in and shows `successPanel`.
  static void StartLink(engine::Behaviour& host, const Client::Models::RequestTokenInfo& tokenInfo,
                        engine::Ref<engine::GameObject> successPanel, bool* busy);

 private:
  bool busy_ = false;
};

}  // namespace Vestrel
