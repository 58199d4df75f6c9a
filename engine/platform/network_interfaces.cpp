#include "engine/platform/network_interfaces.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>

namespace engine {

std::vector<NetworkInterface> ListNetworkInterfaces() {
  std::vector<NetworkInterface> list;
  ifaddrs* all = nullptr;
  if (::getifaddrs(&all) != 0) return list;
  // The system gives one entry per address (and one for the link itself), so an interface comes several times.
  for (const ifaddrs* entry = all; entry; entry = entry->ifa_next) {
    if (!entry->ifa_name) continue;
    const std::string name = entry->ifa_name;
    if (std::any_of(list.begin(), list.end(), [&](const NetworkInterface& seen) { return seen.name == name; }))
      continue;
    const unsigned flags = entry->ifa_flags;
    list.push_back({name, (flags & IFF_UP) && (flags & IFF_RUNNING), (flags & IFF_LOOPBACK) != 0});
  }
  ::freeifaddrs(all);
  return list;
}

bool AnyNetworkUp(const std::vector<NetworkInterface>& interfaces) {
  return std::any_of(interfaces.begin(), interfaces.end(),
                     [](const NetworkInterface& i) { return i.up && !i.loopback; });
}

}  // namespace engine
