#pragma once
// SignInSupport: what the sign-in road shares: the names of the encrypted entries it keeps, the
// refresh request, and taking a token reply in (refresh token stored, access token set).
// Tokens are never logged. Frame loop only.

#include <functional>
#include <string>
#include <string_view>

#include "client/net/models/Models.h"
#include "engine/core/Routine.h"

namespace Vestrel::Client {

class SignInSupport {
 public:
  // Entries of the encrypted store (DataStore).
  static constexpr const char* REFRESH_TOKEN_KEY = "refreshToken";
  static constexpr const char* EDITOR_REFRESH_TOKEN_KEY = "refreshToken-Editor";
  static constexpr const char* PLATFORM_USER_ID_KEY = "platformUserId";
  static constexpr const char* GUEST_KEY = "guest";
  static constexpr const char* GUEST_AUTH_CODE_KEY = "guestAuthCode";
  static constexpr const char* GUEST_EMAIL_KEY = "guestEmail";
  static constexpr const char* IOS_EMAIL_KEY = "iosEmailAddress";
  // Plain preference of the last Apple user id.
  static constexpr const char* APPLE_USER_ID_KEY = "AppleUserId";

  // The guest mail domain (a build setting) and the platform name a sign-in sends: "Android",
  // "iOS", or absent on any other platform.
  static constexpr std::string_view GUEST_MAIL_DOMAIN_SETTING = "guest.mailDomain";
  static constexpr std::string_view DEFAULT_GUEST_MAIL_DOMAIN = "guest.vestrel.example";
  static std::string GuestMailDomain();
  static std::optional<std::string> PlatformName();

  // The stored "guest" entry read as a flag ("True" in any letter case); false when absent.
  static bool StoredGuest();
  // The refresh-token sign-in: grant type "REFRESH_TOKEN", the stored platform user id and
  // refresh token (the empty text when absent), `guest`; every other member absent.
  static Models::RequestTokenInfo RefreshRequest(bool guest);
  // Stores the reply's refresh token under `refreshTokenKey` and makes its access token current.
  // A reply without an access token (a success reply of "{}", say) is no sign-in: nothing is
  // stored, and false says the caller must treat it as a failed one.
  [[nodiscard]] static bool Accept(const Models::RequestTokenResult& tokens,
                                   std::string_view refreshTokenKey = REFRESH_TOKEN_KEY);

  // UserController::Auth with ErrorHandler::AuthErrorHandler for the login screen's sign-ins:
  // `onSignedIn` runs for a reply that carries tokens (already taken in, under
  // `refreshTokenKey`); a reply without them goes to the error handler as an invalid reply.
  static engine::Routine SignIn(Models::RequestTokenInfo info, std::function<void()> onSignedIn,
                                std::string refreshTokenKey = REFRESH_TOKEN_KEY);
};

}  // namespace Vestrel::Client
