#pragma once
// The guest sign-in of the developer tools, tests and benchmarks that play against the stand-in
// server (devserver/): a new account each time, under a fresh platform user id, with nothing kept
// on the device. Its access token becomes the one the requests that follow carry.
//
//   host->StartRoutine(Vestrel::Client::SignInNewGuest("bench", [&] { signedIn = true; },
//                                                      [&](const RequestError&) { failed = true;
//                                                      }));

#include <functional>
#include <string_view>

#include "client/net/Request.h"
#include "engine/core/Routine.h"

namespace Vestrel::Client {

// UserController::Auth with a guest's platform auth code grant for the platform user id
// "<prefix>-<new uuid>". A reply makes its access token current (Request::accessToken), then
// `onSignedIn` runs (when given); a failure goes to `onError` and sets no token.
engine::Routine SignInNewGuest(std::string_view prefix, std::function<void()> onSignedIn,
                               Utils::Request::ErrorCallback onError);

}  // namespace Vestrel::Client
