/*
 * Parses and prints IPv4 addresses, with or without a port. ParseNetAddress splits at the last
 * colon and leaves the halves to ParseIpv4 and ParseDecimal, where one bad character or an
 * out-of-range number rejects the whole text.
 */
#include "engine/net/net_address.h"

namespace engine {

namespace {

// A decimal number of at most `maxDigits` digits without a leading zero (0 itself is fine), at most `max`.
std::optional<uint32_t> ParseDecimal(std::string_view text, std::size_t maxDigits, uint32_t max) {
  // The digit cap also rules out overflow: callers pass at most 5, and 99999 fits easily in 32
  // bits.
  if (text.empty() || text.size() > maxDigits || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  uint32_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  if (value > max) return std::nullopt;
  return value;
}

}  // namespace

std::optional<uint32_t> ParseIpv4(std::string_view text) {
  uint32_t ip = 0;
  for (int part = 0; part < 4; ++part) {
    // The last part takes all the remaining text, so "1.2.3.4.5" fails on the dot in "4.5".
    const std::size_t dot = part < 3 ? text.find('.') : text.size();
    if (dot == std::string_view::npos) return std::nullopt;
    const auto octet = ParseDecimal(text.substr(0, dot), 3, 255);
    if (!octet) return std::nullopt;
    ip = (ip << 8) | *octet;
    text.remove_prefix(part < 3 ? dot + 1 : dot);
  }
  return ip;
}

std::optional<NetAddress> ParseNetAddress(std::string_view text) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const auto ip = ParseIpv4(text.substr(0, colon));
  const auto port = ParseDecimal(text.substr(colon + 1), 5, 65535);
  if (!ip || !port || *port == 0) return std::nullopt;
  return NetAddress{*ip, static_cast<uint16_t>(*port)};
}

std::string FormatNetAddress(NetAddress address) {
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) {
    out += std::to_string((address.ip >> shift) & 0xFF);
    out += shift > 0 ? "." : ":";
  }
  return out + std::to_string(address.port);
}

}  // namespace engine
