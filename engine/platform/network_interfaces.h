// The machine's network interfaces as the system reports them, and the one question a game asks of them: is it
// on any network at all? (Whether a particular server answers is another matter; this only tells a machine
// with its cable out or its radio off from one that could try.)
#pragma once

#include <string>
#include <vector>

namespace engine {

struct NetworkInterface {
  std::string name;
  bool up = false;        // switched on and with a link (a carrier, an associated radio)
  bool loopback = false;  // the machine talking to itself
};

// One entry per interface, in the order the system lists them; empty when the system cannot say.
std::vector<NetworkInterface> ListNetworkInterfaces();

// Whether any interface other than loopback is up.
bool AnyNetworkUp(const std::vector<NetworkInterface>& interfaces);

}  // namespace engine
