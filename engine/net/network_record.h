// The base of a networked record: a component that the networking layer creates for one connection on the host
// and on every client (see NetworkContext). The host holds the authoritative copy and sends it out; clients change
// it only through commands, which run on the host.
//
// A record writes and reads its own synchronised fields, in two forms:
//   full form  (forceAll true / initialState true): every field, sent when a client first receives the record;
//   delta form (forceAll false / initialState false): the dirty mask as a 64-bit number, then the fields whose
//              bits are set, sent whenever the mask is not zero.
// DeserializeSyncVars must leave the record unchanged when it returns false: read everything first (a mask with
// bits the record does not have, a value out of range, bytes left over), then store.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/component.h"
#include "engine/net/net_codec.h"

namespace engine {

class NetworkContext;
class NetworkRecord;

// What became of a command on the host.
enum class CommandResult {
  Done,      // applied
  Refused,   // well-formed but not allowed (a value out of range); the handler logged why, the sender stays
  Malformed  // arguments missing, left over or undecodable: the sender is disconnected
};

// One command of a record class. Its index in the class's table is its number on the wire. The handler reads
// the arguments in full before changing anything.
struct NetCommand {
  std::string_view name;
  CommandResult (*run)(NetworkRecord& target, NetReader& args);
};

class NetworkRecord : public Component {
 public:
  // 0 until the layer has given the record its ids.
  uint32_t netId() const { return netId_; }
  uint32_t connectionId() const { return connectionId_; }
  // The record of this process's own client connection.
  bool isLocalRecord() const;
  // This process is the host.
  bool isServer() const;
  // The layer the record belongs to; null once that has stopped.
  NetworkContext* context() const { return context_; }

  uint64_t dirtyMask() const { return dirtyMask_; }
  void ClearDirtyMask() { dirtyMask_ = 0; }

  virtual void SerializeSyncVars(NetWriter& writer, bool forceAll) const = 0;
  virtual bool DeserializeSyncVars(NetReader& reader, bool initialState) = 0;
  virtual std::span<const NetCommand> commands() const = 0;

 protected:
  void SetDirtyBit(uint64_t bits) { dirtyMask_ |= bits; }
  // Calls command `index` of commands() with its arguments. Only through a record that this process owns: a client
  // sends it to the host (lossless, in order), the host runs it at once on its own record. Through any other record
  // nothing is sent ("Command <name> called on client." as a warning).
  void CallCommand(uint16_t index, const NetWriter& args);

 private:
  friend class NetworkContext;
  NetworkContext* context_ = nullptr;
  uint32_t netId_ = 0;
  uint32_t connectionId_ = 0;
  uint64_t dirtyMask_ = 0;
};

}  // namespace engine
