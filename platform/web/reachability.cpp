#include "platform/web/reachability.hpp"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "platform/core/engine.hpp"

namespace plat::Net {

namespace {

struct ReachabilityOverride {
  std::optional<Reachability> value;
};

bool interfaceUp() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
    if (!i->ifa_addr) continue;
    const int family = i->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    const unsigned flags = i->ifa_flags;
    up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return up;
}

}  // namespace

Reachability reachability() {
  if (Engine::exists())
    if (auto& o = Engine::current().local<ReachabilityOverride>().value) return *o;
  return interfaceUp() ? Reachability::LocalArea : Reachability::None;
}

void setReachabilityOverride(std::optional<Reachability> value) {
  Engine::current().local<ReachabilityOverride>().value = value;
}

}  // namespace plat::Net
