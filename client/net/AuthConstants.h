#pragma once
// Constants of the sign-in protocol, shared by the client and the server.

#include <cstdint>
#include <string_view>

namespace VestrelServer::Common::Constants {

// RequestTokenInfo::grantType.
struct GrantTypes {
  static constexpr std::string_view PlatformAuthCode = "PLATFORM_AUTH_CODE";
  static constexpr std::string_view RefreshToken = "REFRESH_TOKEN";
};

struct AuthConstants {
  // The lifetime the server gives an access token, in seconds.
  static constexpr uint32_t AccessTokenExpiresIn = 3600;
};

}  // namespace VestrelServer::Common::Constants
