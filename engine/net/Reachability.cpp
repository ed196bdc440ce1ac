/*
 * Counts a URL as reachable if its host is loopback or the machine has a usable network interface.
 * The loopback test runs first, so such URLs pass with no network at all.
 */
#include "engine/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "engine/net/Url.h"

namespace engine {

bool Reachability::HasNetworkInterface() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
    // An interface can be listed with no address, so this must be checked before the family is
    // read.
    if (!entry->ifa_addr) continue;
    int family = entry->ifa_addr->sa_family;
    unsigned flags = entry->ifa_flags;
    found = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) &&
            (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return found;
}

bool Reachability::Default(const std::string& url) {
  return Url::IsLoopbackUrl(url) || HasNetworkInterface();
}

}  // namespace engine
