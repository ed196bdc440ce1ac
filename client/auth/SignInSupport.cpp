/*
 * Builds sign-in requests from the encrypted store and takes the replies back into it. A refresh
 * token that Accept stores under the default key is the one RefreshRequest reads next time, so the
 * two form a loop across sessions. SignIn wraps the request and Accept, so its callers see only
 * success, while failures end in the error handler.
 */
#include "client/auth/SignInSupport.h"

#include "client/net/AuthConstants.h"
#include "client/net/ErrorHandler.h"
#include "client/net/Request.h"
#include "client/net/controllers/UserController.h"
#include "client/util/DataStore.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"
#include "engine/platform/TextParse.h"

namespace Vestrel::Client {

using Utils::DataStore;
using VestrelServer::Common::Constants::GrantTypes;

std::string SignInSupport::GuestMailDomain() {
  return engine::Settings::Global().GetString(GUEST_MAIL_DOMAIN_SETTING, DEFAULT_GUEST_MAIL_DOMAIN);
}

std::optional<std::string> SignInSupport::PlatformName() {
  switch (engine::Platform::Kind()) {
    case engine::PlatformKind::Android: return "Android";
    case engine::PlatformKind::IPhone: return "iOS";
    case engine::PlatformKind::Other: break;
  }
  return std::nullopt;
}

bool SignInSupport::StoredGuest() {
  // An absent entry reads as the empty text, which does not match, so the device counts as having
  // no guest account.
  return engine::text::EqualsIgnoreCaseAscii(DataStore::GetString(GUEST_KEY, ""), "True");
}

Models::RequestTokenInfo SignInSupport::RefreshRequest(bool guest) {
  Models::RequestTokenInfo info;
  info.grantType = std::string(GrantTypes::RefreshToken);
  info.platformUserId = DataStore::GetString(PLATFORM_USER_ID_KEY, "");
  info.refreshToken = DataStore::GetString(REFRESH_TOKEN_KEY, "");
  info.guest = guest;
  return info;
}

bool SignInSupport::Accept(const Models::RequestTokenResult& tokens,
                           std::string_view refreshTokenKey) {
  // This test comes before both writes, so a reply without an access token replaces neither the
  // stored refresh token nor the current access token.
  if (tokens.accessToken.empty()) {
    engine::Log::Error("sign-in: the token reply carries no access token");
    return false;
  }
  DataStore::SetString(refreshTokenKey, tokens.refreshToken);
  Utils::Request::accessToken = tokens.accessToken;
  return true;
}

engine::Routine SignInSupport::SignIn(Models::RequestTokenInfo info,
                                      std::function<void()> onSignedIn,
                                      std::string refreshTokenKey) {
  return Controllers::UserController::Auth(
      std::move(info),
      [onSignedIn = std::move(onSignedIn),
       refreshTokenKey = std::move(refreshTokenKey)](const Models::RequestTokenResult& tokens) {
        if (!Accept(tokens, refreshTokenKey)) {
          Utils::ErrorHandler::AuthErrorHandler(Utils::RequestError::InvalidReply());
          return;
        }
        // Runs last, so the callback can send requests with the new access token at once. An empty
        // callback is allowed.
        if (onSignedIn) onSignedIn();
      },
      Utils::ErrorHandler::AuthErrorHandler);
}

}  // namespace Vestrel::Client
