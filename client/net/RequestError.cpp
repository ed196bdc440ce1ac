/*
 * Builds the failure values that error handlers receive and derives their display code from kind
 * and status. From sorts a failed platform request into one of the factories; InvalidReply is not
 * among its results, so code that fails to decode a success reply must create that value itself.
 */
#include "client/net/RequestError.h"

#include "engine/net/HttpClient.h"

namespace Vestrel::Client::Utils {

RequestError RequestError::Unreachable() {
  return {engine::ErrorKind::Unreachable, 0, NETWORK_NOT_REACHABLE};
}

RequestError RequestError::NoReply() { return {engine::ErrorKind::Network, 0, ""}; }

RequestError RequestError::FromStatus(int status, std::string body) {
  return {engine::ErrorKind::Status, status, std::move(body)};
}

RequestError RequestError::InvalidReply() { return {engine::ErrorKind::Malformed, 0, ""}; }

RequestError RequestError::ReplyTooLarge() { return {engine::ErrorKind::TooLarge, 0, ""}; }

// Status and body are read only in the Status case. A kind without its own case, Malformed
// included, becomes Network.
RequestError RequestError::From(const engine::HttpRequest& request) {
  switch (request.errorKind()) {
    case engine::ErrorKind::Status:
      return FromStatus(static_cast<int>(request.status()), request.body());
    case engine::ErrorKind::Unreachable: return Unreachable();
    case engine::ErrorKind::TooLarge: return ReplyTooLarge();
    default:
      // No reply came, so there is neither a status nor a body to pass on.
      return NoReply();
  }
}

std::string RequestError::code() const {
  switch (kind) {
    // Empty because the text for this kind travels in body and comes out through message().
    case engine::ErrorKind::Unreachable: return "";
    case engine::ErrorKind::Status: return engine::HttpStatusText(status);
    case engine::ErrorKind::Malformed: return INVALID_REPLY_ERROR;
    case engine::ErrorKind::TooLarge: return REPLY_TOO_LARGE_ERROR;
    default: return NETWORK_ERROR;
  }
}

}  // namespace Vestrel::Client::Utils
