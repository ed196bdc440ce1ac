#pragma once
// URL helpers: percent-encoding of query components, and the parts of a URL that the HTTP client
// checks (scheme, host, port).

#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

class Url {
 public:
  struct Parts {
    std::string scheme;  // lower case
    std::string host;    // as written; an IPv6 address keeps its brackets
    int port = 0;        // the scheme's default when none is written
  };

  // Percent-encodes `text` for use as one query component (a value or a path segment): the
  // unreserved characters A-Z a-z 0-9 '-' '.' '_' '~' pass unchanged, every other byte (UTF-8
  // text byte by byte) becomes "%XX" with upper-case hex digits. A space becomes "%20", never '+'.
  static std::string EncodeComponent(std::string_view text);
  // The inverse; a '%' not followed by two hex digits is an error. '+' stays '+'.
  static Result<std::string> DecodeComponent(std::string_view text);

  // Splits an absolute URL; an error for anything that is not one.
  static Result<Parts> Parse(std::string_view url);

  // "localhost", any 127.x.x.x address, "::1" (with or without brackets), and the IPv4-mapped
  // form of a 127.x.x.x address.
  static bool IsLoopbackHost(std::string_view host);
  // Whether `url` parses and names a loopback host.
  static bool IsLoopbackUrl(std::string_view url);
};

}  // namespace engine
