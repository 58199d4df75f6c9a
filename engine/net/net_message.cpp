/*
 * Turns packet bytes into typed messages and back. DecodeNetMessage checks the size and the type
 * byte, then DecodeBody reads the fields in wire order and refuses a message that breaks its
 * type's rules. EncodeNetMessage writes the same fields in the same order, so its branches and the
 * cases of DecodeBody must change together. Nothing is kept between calls.
 */
#include "engine/net/net_message.h"

#include <vector>

#include "engine/net/net_codec.h"

namespace engine {

namespace {

// A null `why` just drops the reason. Otherwise the text is copied at once, so a caller may pass a
// string built on the spot.
std::optional<NetMessage> Refuse(std::string* why, std::string_view reason) {
  if (why) *why = reason;
  return std::nullopt;
}

// The span views the received packet, which the pump destroys after handling it, so a message
// needs bytes of its own.
std::vector<uint8_t> Copy(std::span<const uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

std::optional<NetMessage> DecodeBody(NetMessageType type, NetReader& in, std::string* why) {
  switch (type) {
    case NetMessageType::Hello: {
      uint32_t magic = 0;
      uint16_t version = 0;
      HelloMessage m;
      in.ReadU32(magic);
      in.ReadU16(version);
      // Both checks wait for in.ok(), so a hello cut short before the end of its version counts as
      // malformed, not as one with a wrong magic or version.
      if (in.ok() && magic != kNetHelloMagic) return Refuse(why, "hello without the protocol's magic");
      if (in.ok() && version != kNetProtocolVersion) return Refuse(why, "hello of another protocol version");
      in.ReadU64(m.userId);
      in.ReadString(m.displayName, kNetMaxNameBytes);
      if (!in.Finished()) return Refuse(why, "malformed hello");
      return m;
    }
    case NetMessageType::Welcome: {
      WelcomeMessage m;
      uint16_t version = 0;
      in.ReadU16(version);
      in.ReadU32(m.connectionId);
      if (!in.Finished() || version != kNetProtocolVersion || m.connectionId == 0)
        return Refuse(why, "malformed welcome");
      return m;
    }
    case NetMessageType::Spawn: {
      SpawnMessage m;
      in.ReadU32(m.netId);
      in.ReadU32(m.ownerConnectionId);
      m.state = Copy(in.ReadRest());
      // ReadRest takes all that is left, so there is no surplus to test for: ok() stands in for
      // Finished() in the types that end in raw bytes.
      if (!in.ok() || m.netId == 0 || m.ownerConnectionId == 0) return Refuse(why, "malformed spawn");
      return m;
    }
    case NetMessageType::Update: {
      UpdateMessage m;
      in.ReadU32(m.netId);
      m.delta = Copy(in.ReadRest());
      if (!in.ok() || m.netId == 0) return Refuse(why, "malformed update");
      return m;
    }
    case NetMessageType::Destroy: {
      DestroyMessage m;
      in.ReadU32(m.netId);
      if (!in.Finished() || m.netId == 0) return Refuse(why, "malformed destroy");
      return m;
    }
    case NetMessageType::Command: {
      CommandMessage m;
      in.ReadU32(m.netId);
      // The command number passes unchecked, since its range depends on the record; the host tests
      // it before running anything.
      in.ReadU16(m.command);
      m.args = Copy(in.ReadRest());
      if (!in.ok() || m.netId == 0) return Refuse(why, "malformed command");
      return m;
    }
  }
  return Refuse(why, "unknown message type");
}

}  // namespace

std::optional<NetMessage> DecodeNetMessage(std::span<const uint8_t> bytes, std::string* why) {
  if (bytes.empty()) return Refuse(why, "empty message");
  if (bytes.size() > kNetMaxMessageBytes) return Refuse(why, "message over the size limit");
  NetReader in(bytes);
  uint8_t type = 0;
  in.ReadU8(type);
  // The enum runs from 1 to 6 without a gap, so 0 and 7 are refused and the cast below yields a
  // named value.
  if (type < static_cast<uint8_t>(NetMessageType::Hello) || type > static_cast<uint8_t>(NetMessageType::Command))
    return Refuse(why, "unknown message type " + std::to_string(type));
  return DecodeBody(static_cast<NetMessageType>(type), in, why);
}

std::vector<uint8_t> EncodeNetMessage(const NetMessage& message) {
  NetWriter out;
  std::visit(
      [&out](const auto& m) {
        using M = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<M, HelloMessage>) {
          out.WriteU8(static_cast<uint8_t>(NetMessageType::Hello));
          out.WriteU32(kNetHelloMagic);
          out.WriteU16(kNetProtocolVersion);
          out.WriteU64(m.userId);
          out.WriteString(m.displayName);
        } else if constexpr (std::is_same_v<M, WelcomeMessage>) {
          out.WriteU8(static_cast<uint8_t>(NetMessageType::Welcome));
          out.WriteU16(kNetProtocolVersion);
          out.WriteU32(m.connectionId);
        } else if constexpr (std::is_same_v<M, SpawnMessage>) {
          out.WriteU8(static_cast<uint8_t>(NetMessageType::Spawn));
          out.WriteU32(m.netId);
          out.WriteU32(m.ownerConnectionId);
          out.WriteBytes(m.state);
        } else if constexpr (std::is_same_v<M, UpdateMessage>) {
          out.WriteU8(static_cast<uint8_t>(NetMessageType::Update));
          out.WriteU32(m.netId);
          out.WriteBytes(m.delta);
        } else if constexpr (std::is_same_v<M, DestroyMessage>) {
          out.WriteU8(static_cast<uint8_t>(NetMessageType::Destroy));
          out.WriteU32(m.netId);
        } else {
          out.WriteU8(static_cast<uint8_t>(NetMessageType::Command));
          out.WriteU32(m.netId);
          out.WriteU16(m.command);
          out.WriteBytes(m.args);
        }
      },
      message);
  return out.Take();
}

std::optional<uint16_t> HelloVersion(std::span<const uint8_t> bytes) {
  NetReader in(bytes);
  uint8_t type = 0;
  uint32_t magic = 0;
  uint16_t version = 0;
  in.ReadU8(type);
  in.ReadU32(magic);
  in.ReadU16(version);
  // What follows the version is neither read nor required, so another version may lay out the rest
  // of its hello differently.
  if (!in.ok() || type != static_cast<uint8_t>(NetMessageType::Hello) || magic != kNetHelloMagic) return std::nullopt;
  return version;
}

std::string_view NetMessageTypeName(const NetMessage& message) {
  // Indexed by the position in the variant, one less than the type byte: a spawn is type 3 and
  // index 2. Reordering NetMessage means reordering these names.
  static constexpr std::string_view kNames[] = {"hello", "welcome", "spawn", "update", "destroy", "command"};
  return kNames[message.index()];
}

}  // namespace engine
