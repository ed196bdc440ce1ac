#pragma once
// GuestLoginButtonBehaviour: the guest sign-in button of "Login" (every platform).
//
// A device that has a guest account (stored "guest" reads "True") signs in with its stored
// identity: "platformUserId" (absent when nothing is stored) as user id and ID token,
// "guestAuthCode" and "guestEmail". Otherwise three fresh UUIDs become the identity (user id and
// ID token), the auth code and the mail address (third UUID + "@" + the guest mail domain), stored
// at once, before the request. On success the refresh token is stored, "guest" becomes "True",
// the access token is set and the player returns to the remembered scene. Failures show
// ErrorHandler::AuthErrorHandler's box; a failed first sign-in leaves the identity stored without
// the "guest" mark, so the next attempt makes a new one. A press while a sign-in is under way is
// ignored (no second request, no second overlay).

#include "client/net/models/Models.h"
#include "engine/core/Behaviour.h"

namespace Vestrel {

class GuestLoginButtonBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(GuestLoginButtonBehaviour, engine::Behaviour)
 public:
  void Auth();
  bool busy() const { return busy_; }

 private:
  engine::Routine Attempt(Vestrel::Client::Models::RequestTokenInfo info);
  bool busy_ = false;
};

}  // namespace Vestrel
