#pragma once
// AppleLoginButtonBehaviour: the Sign in with Apple button of "Login" (iPhone). When it starts it
// takes the platform's service where it is supported (else the box "Not Supported") and, when a
// last Apple user id is stored in plain ("AppleUserId"), asks its credential state: an error shows
// "Error while trying to get credential state " with the error; the state is not used. Every
// frame it lets the service hand over its answers.
//
// The button starts the Apple sign-in under the overlay. An error hides it and shows the error's
// code name and description / "Sign in with Apple failed"; a credential that is not an Apple ID
// credential just hides it. An Apple ID credential fills the Apple column (identity token and
// authorization code as UTF-8 text; the reported e-mail, stored as "iosEmailAddress", else the
// stored one, else empty), stores "platformUserId", "guest" = "False" and the plain "AppleUserId",
// and signs in to the game server with the overlay still shown. A press while one is under way is
// ignored.

#include "client/net/models/Models.h"
#include "engine/core/Behaviour.h"

namespace engine {
struct AppleCredential;
struct AppleSignInError;
}  // namespace engine

namespace Vestrel {

class AppleLoginButtonBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(AppleLoginButtonBehaviour, engine::Behaviour)
 public:
  static constexpr const char* AppleUserIdKey = "AppleUserId";

  Vestrel::Client::Models::RequestTokenInfo tokenInfo;

  void Start() override;
  void Update() override;
  void SignInWithAppleButtonPressed();

  // Shared with the Apple account link: whether the service is there (else the "Not Supported"
  // box), and the credential-state check of the stored Apple user id.
  static bool OpenService();
  static void CheckStoredCredential();
  // "<code name> <description>".
  static std::string ErrorText(const engine::AppleSignInError& error);
  // The Apple column of the sign-in table; stores the reported e-mail.
  static Vestrel::Client::Models::RequestTokenInfo AppleTokenInfo(
      const engine::AppleCredential& credential);

 private:
  engine::Routine Attempt();
  bool supported_ = false;
  bool busy_ = false;
};

}  // namespace Vestrel
