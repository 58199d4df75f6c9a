// The messages of the network protocol (docs/PROTOCOL.md is their full description) and their one decoder and
// encoder. A message is one ENet packet: a type byte, then the type's fields. What a record writes into a spawn or
// an update, and a command's arguments, are bytes here; the record and the command read them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

inline constexpr uint16_t kNetProtocolVersion = 1;
// The first four bytes of a guest's hello: "BRWN".
inline constexpr uint32_t kNetHelloMagic = 0x4E575242;
// Larger messages are refused and their sender disconnected; ENet itself drops packets four times this size.
inline constexpr std::size_t kNetMaxMessageBytes = 16 * 1024;
// A guest's display name, in bytes of UTF-8.
inline constexpr std::size_t kNetMaxNameBytes = 64;

enum class NetMessageType : uint8_t { Hello = 1, Welcome = 2, Spawn = 3, Update = 4, Destroy = 5, Command = 6 };

// Guest to host, first and once: who is joining.
struct HelloMessage {
  uint64_t userId = 0;
  std::string displayName;
  bool operator==(const HelloMessage&) const = default;
};
// Host to guest, the answer to its hello: the connection id the host gave it.
struct WelcomeMessage {
  uint32_t connectionId = 0;
  bool operator==(const WelcomeMessage&) const = default;
};
// Host to guest: a record comes into being, in its full form.
struct SpawnMessage {
  uint32_t netId = 0;
  uint32_t ownerConnectionId = 0;
  std::vector<uint8_t> state;
  bool operator==(const SpawnMessage&) const = default;
};
// Host to guest: the changed fields of a record, in its delta form.
struct UpdateMessage {
  uint32_t netId = 0;
  std::vector<uint8_t> delta;
  bool operator==(const UpdateMessage&) const = default;
};
// Host to guest: a record is gone.
struct DestroyMessage {
  uint32_t netId = 0;
  bool operator==(const DestroyMessage&) const = default;
};
// Guest to host: a command called through a record, with its arguments.
struct CommandMessage {
  uint32_t netId = 0;
  uint16_t command = 0;
  std::vector<uint8_t> args;
  bool operator==(const CommandMessage&) const = default;
};

using NetMessage =
    std::variant<HelloMessage, WelcomeMessage, SpawnMessage, UpdateMessage, DestroyMessage, CommandMessage>;

// The message in `bytes`, or nothing with the reason in `why`: empty or over kNetMaxMessageBytes, an unknown type,
// a field missing or left over, a hello of another protocol version or without the magic, a name over its cap
// or not UTF-8, an id of 0 where a record or a connection is named.
std::optional<NetMessage> DecodeNetMessage(std::span<const uint8_t> bytes, std::string* why = nullptr);
// The bytes of a message; decoding them gives the message back.
std::vector<uint8_t> EncodeNetMessage(const NetMessage& message);

// The protocol version a hello claims, when it starts with the magic: lets the host tell a peer of another
// version why it is refused, which a full decode cannot.
std::optional<uint16_t> HelloVersion(std::span<const uint8_t> bytes);

std::string_view NetMessageTypeName(const NetMessage& message);

}  // namespace engine
