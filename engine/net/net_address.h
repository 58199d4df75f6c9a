// The addresses the layer takes as text: IPv4 in dotted decimal, with a port where one is needed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct NetAddress {
  uint32_t ip = 0;  // host byte order: a.b.c.d is a << 24 | b << 16 | c << 8 | d
  uint16_t port = 0;
};

// "a.b.c.d": four decimal numbers 0 to 255 without signs, spaces or leading zeros.
std::optional<uint32_t> ParseIpv4(std::string_view text);
// "a.b.c.d:port" with a port of 1 to 65535.
std::optional<NetAddress> ParseNetAddress(std::string_view text);
std::string FormatNetAddress(NetAddress address);

}  // namespace engine
