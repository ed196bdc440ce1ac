#pragma once
// GoogleLoginButtonBehaviour: the Google sign-in button of "Login" (Android). When it starts it
// configures the games-service sign-in (server auth code, ID token, e-mail) and makes it the
// active social platform. The button signs the local user in to the platform (nothing more when
// already signed in) and then to the game server with the platform's user id, ID token, server
// auth code and e-mail; "platformUserId" is stored before the server answers and "guest" =
// "False" after. A refused platform sign-in shows "Google Login failed" / "GOOGLE_LOGIN_FAILED".
// Every attempt takes back the overlay it showed. A press while one is under way is ignored.

#include "client/net/models/Models.h"
#include "engine/core/Behaviour.h"

namespace Vestrel {

class GoogleLoginButtonBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(GoogleLoginButtonBehaviour, engine::Behaviour)
 public:
  // The attempt under way.
  Vestrel::Client::Models::RequestTokenInfo tokenInfo;

  void Start() override;
  void OnGoogleLoginButtonClicked();

  // The Google column of the sign-in table, from the platform's signed-in user.
  static Vestrel::Client::Models::RequestTokenInfo GoogleTokenInfo();

 private:
  engine::Routine Attempt();
  bool busy_ = false;
};

}  // namespace Vestrel
