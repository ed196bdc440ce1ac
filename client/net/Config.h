#pragma once
// Where the game server is. The address is a constant of the build; local play and tests point
// the client elsewhere (the stand-in server) with the setting "server.url", or the environment
// variable VESTREL_SERVER_URL, read through the platform settings.

#include <string>
#include <string_view>

#include "engine/platform/BuildConfig.h"

namespace Vestrel::Client {

struct Config {
  // The game server's base address as built: "https://" followed by the host, no trailing slash.
  static constexpr std::string_view SERVER_URL = engine::build::SERVER_URL;

  // The base address in use: the "server.url" setting when one is set, else SERVER_URL. Trailing
  // slashes of a setting are dropped so that paths join with exactly one.
  static std::string ServerUrl();

  // The developer sign-in and test tools are offered (the build option VESTREL_DEVELOPER_TOOLS:
  // on in debug builds, which the tests use; never in a release client).
#ifdef VESTREL_DEVELOPER_TOOLS
  static constexpr bool DEVELOPER_TOOLS = true;
#else
  static constexpr bool DEVELOPER_TOOLS = false;
#endif
};

}  // namespace Vestrel::Client
