// Whether the machine is on any network: some interface other than loopback is up.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/platform/network_interfaces.h"

namespace engine {
namespace {

TEST(NetworkInterfaces, OnlyAnInterfaceBesidesLoopbackThatIsUpCounts) {
  struct Case {
    const char* what;
    std::vector<NetworkInterface> interfaces;
    bool up;
  };
  // The two flags after each name are up and loopback. In "cable out", lo is up but loopback and
  // eth0 is neither, so nothing counts. The last row puts the down cable first, so a check that
  // stopped at the first interface besides loopback would fail it.
  const Case cases[] = {
      {"none", {}, false},
      {"loopback only", {{"lo", true, true}}, false},
      {"cable out", {{"lo", true, true}, {"eth0", false, false}}, false},
      {"wired", {{"lo", true, true}, {"eth0", true, false}}, true},
      {"radio after a down cable", {{"eth0", false, false}, {"wlan0", true, false}}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(AnyNetworkUp(c.interfaces), c.up) << c.what;
}

TEST(NetworkInterfaces, TheSystemListsEachInterfaceOnceWithLoopbackMarked) {
  const std::vector<NetworkInterface> list = ListNetworkInterfaces();
  // The count includes the entry itself, so 1 means no other entry shares its name.
  for (const NetworkInterface& i : list)
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [&](const NetworkInterface& o) { return o.name == i.name; }), 1)
        << i.name;
  const auto lo = std::find_if(list.begin(), list.end(), [](const NetworkInterface& i) { return i.name == "lo"; });
  // Stops the test here, because lo is dereferenced below.
  ASSERT_NE(lo, list.end()) << "every Linux machine has its loopback";
  EXPECT_TRUE(lo->loopback);
}

}  // namespace
}  // namespace engine
