#pragma once
// Reachability: whether a request to a URL has a chance of leaving the machine, asked before a
// request is sent. It is a cheap local test, not a probe: the default answer is "reachable" when
// the target is a loopback address or when some network interface other than loopback is up and
// running with an address. Tests replace the provider (HttpClient::SetReachability) to play
// offline.

#include <functional>
#include <string>

namespace engine {

using ReachabilityProvider = std::function<bool(const std::string& url)>;

class Reachability {
 public:
  static bool Default(const std::string& url);
  // Whether a non-loopback interface is up, running and has an IPv4 or IPv6 address.
  static bool HasNetworkInterface();
};

}  // namespace engine
