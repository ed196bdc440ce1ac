#pragma once
// RequestError: what the request layer hands an error handler when a call fails. Code that reacts
// to a failure asks its kind and its status ("was this a 401?" is `HasStatus(401)`); the texts
// are for the player and the log. Only a reply of 400 or more carries a status, so a transport
// failure whose description happens to hold digits (a port, a duration) can never pass for one.
//
// The two texts the shared error handlers show:
//   code()     the code line of the error box: "" when the network is not reachable,
//              "HTTP error 401 Unauthorized" for a failure status, "NETWORK_ERROR" when no reply
//              came, INVALID_REPLY_ERROR for a success reply that does not decode,
//              REPLY_TOO_LARGE_ERROR for a reply past the size limit;
//   message()  the server's reply body (possibly empty), or NETWORK_NOT_REACHABLE when nothing
//              was sent.

#include <string>
#include <utility>

#include "engine/core/Result.h"

namespace engine {
class HttpRequest;
}

namespace Vestrel::Client::Utils {

// The code text of a success reply whose body is not the expected record.
inline constexpr const char* INVALID_REPLY_ERROR = "INVALID_REPLY";
// The message when the network is not reachable (nothing was sent).
inline constexpr const char* NETWORK_NOT_REACHABLE = "NETWORK_NOT_REACHABLE";
// The code text of a failure without a reply: connection, name resolution, TLS.
inline constexpr const char* NETWORK_ERROR = "NETWORK_ERROR";
// The code text of a reply larger than the request layer accepts.
inline constexpr const char* REPLY_TOO_LARGE_ERROR = "REPLY_TOO_LARGE";

struct RequestError {
  // Unreachable, Network (no reply; also a request refused before sending), Status, Malformed
  // (a success reply that does not decode) or TooLarge.
  engine::ErrorKind kind = engine::ErrorKind::Network;
  // The HTTP status when kind is Status, else 0.
  int status = 0;
  // The reply body as it came (empty when there was no reply); for Unreachable, the text
  // NETWORK_NOT_REACHABLE.
  std::string body;

  static RequestError Unreachable();
  static RequestError NoReply();
  static RequestError FromStatus(int status, std::string body);
  static RequestError InvalidReply();
  static RequestError ReplyTooLarge();
  // The failure of a finished, failed platform request.
  static RequestError From(const engine::HttpRequest& request);

  bool HasStatus() const { return kind == engine::ErrorKind::Status; }
  bool HasStatus(int code) const { return HasStatus() && status == code; }

  // The error box's code line (the handlers' `errorCode`), derived from the kind and status.
  std::string code() const;
  // The server's message (the handlers' `errorMessage`).
  const std::string& message() const { return body; }
};

}  // namespace Vestrel::Client::Utils
