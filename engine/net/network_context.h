// One instance of the networking layer: a host (server and its own local client in one process) or a client, over
// ENet on IPv4 with one reliable ordered channel. Every connection has one record (NetworkRecord), created on the
// host and on every client by the factory the owner of the context gives; records are kept across scene loads and
// destroyed everywhere when their connection leaves. Several contexts may live in one process (a test runs a host
// and its guests side by side).
//
// Everything runs on the main thread: once started, a context pumps ENet in the frame's BeforeUpdate hook (events
// in, commands run, records created and updated) and sends the records' deltas in the EndOfFrame hook. Pump and
// Flush may also be called directly.
//
// The traffic is plain and unauthenticated: rooms are meant for a LAN or one machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/net/net_codec.h"
#include "engine/net/net_message.h"
#include "engine/net/network_record.h"

namespace engine {

// Who a connection is: the guest says it in its hello, the host keeps it and decides what of it a record shows.
struct NetIdentity {
  uint64_t userId = 0;
  std::string displayName;
};

// Why a connection ended. All but Unreachable travel as ENet's disconnect data; 0 is what ENet reports when the
// other side went silent.
enum class NetDisconnectReason : uint32_t {
  TimedOut = 0,         // the other side stopped answering
  HostStopped = 1,      // the host closed the room
  RoomFull = 2,         // the host's connection limit was reached
  VersionMismatch = 3,  // the guest speaks another protocol version
  ProtocolError = 4,    // the peer sent something malformed or not allowed
  Kicked = 5,           // the host removed the guest
  HandshakeTimeout = 6, // the guest did not say hello in time
  Left = 7,             // the other side stopped on purpose
  Unreachable = 100,    // nobody answered at the address (never connected)
};
std::string_view NetDisconnectReasonText(NetDisconnectReason reason);

struct NetSettings {
  uint32_t peerTimeoutMs = 10000;      // a peer silent this long is dropped (also the connect attempt's limit)
  uint32_t handshakeTimeoutMs = 5000;  // a guest must say hello within this after connecting
  std::size_t maxWaitingBytes = 256 * 1024;  // per peer, data ENet may buffer for reassembly and dispatch
  int maxEventsPerPump = 1024;         // a flood cannot hold a frame longer than this many events
};

// What the factory is told when it makes a record. On the host `identity` is the connection's hello (the host's
// own for its record); on a client it is null and the record's fields arrive in its full form right after.
class NetworkContext;

struct NetSpawn {
  uint32_t connectionId = 0;
  bool hostRecord = false;  // the record of the host's own connection
  const NetIdentity* identity = nullptr;
  NetworkContext* network = nullptr;  // the instance the record belongs to
};

// Counters of what a context sent and received, for measurements.
struct NetTraffic {
  uint64_t messagesSent = 0;
  uint64_t bytesSent = 0;
  uint64_t messagesReceived = 0;
  uint64_t bytesReceived = 0;
};

class NetworkContext {
 public:
  // Makes a scene object carrying the record and returns the record (null: logged and no record).
  using RecordFactory = std::function<NetworkRecord*(const NetSpawn&)>;

  // The host's own connection, on every process.
  static constexpr uint32_t kHostConnection = 1;

  explicit NetworkContext(RecordFactory factory, NetSettings settings = {});
  ~NetworkContext();
  NetworkContext(const NetworkContext&) = delete;
  NetworkContext& operator=(const NetworkContext&) = delete;

  // Opens a room for `maxConnections` players (the host's own connection included, at least 1) on
  // `bindAddress`:`port` (port 0: any free port, see port()). The host's own record is made at once.
  bool StartHost(int maxConnections, uint16_t port, const NetIdentity& self, std::string_view bindAddress = "0.0.0.0");
  // Connects toward "a.b.c.d:port". False (logged) when the text is not such an address or ENet cannot start.
  bool StartClient(std::string_view address, const NetIdentity& self);
  // Stops the host (every guest is told HostStopped) or the client; every record of this context goes.
  void Stop();

  bool isActive() const;     // hosting, or a client connecting or connected
  bool isConnected() const;  // the local client is in the room (always, while hosting)
  bool isServer() const;     // hosting
  uint16_t port() const;     // the port hosted on, 0 when not hosting
  int maxConnections() const { return maxConnections_; }
  int connectionCount() const;  // host: connections in the room, its own included
  // Why the last connection of this client ended (Left while none has).
  NetDisconnectReason lastDisconnectReason() const { return lastReason_; }

  uint32_t localConnectionId() const { return localConnection_; }
  NetworkRecord* localRecord() const;
  // The live records in the order they came into being.
  std::vector<NetworkRecord*> records() const;
  NetworkRecord* FindRecord(uint32_t netId) const;
  // The record a reference names, or null when there is no such record here.
  NetworkRecord* Resolve(NetRecordRef ref) const;
  static NetRecordRef RefTo(const NetworkRecord* record);
  // Host: the identity a connection said in its hello.
  const NetIdentity* IdentityOf(uint32_t connectionId) const;

  // Host: ends a guest's connection and destroys its record everywhere. The host's own connection cannot be
  // ended this way; false (logged) for it or for an unknown id.
  bool Disconnect(uint32_t connectionId, NetDisconnectReason reason = NetDisconnectReason::Kicked);

  void Pump();
  void Flush();

  const NetTraffic& traffic() const { return traffic_; }

  // What the game keeps per instance of the layer (its lists of records, say): made on first use, gone with it.
  template <class T>
  std::shared_ptr<T> Attachment() {
    std::shared_ptr<void>& slot = attachments_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return std::static_pointer_cast<T>(slot);
  }

  // The layer's own entry for a record's commands (NetworkRecord::CallCommand).
  void CallCommand(NetworkRecord& record, uint16_t index, const NetWriter& args);

 private:
  struct Impl;
  struct Connection;
  struct RecordEntry;

  void AttachHooks();
  void DetachHooks();
  NetworkRecord* MakeRecord(uint32_t connectionId, uint32_t netId, const NetIdentity* identity);
  void DestroyRecord(uint32_t netId);
  void DestroyAllRecords();
  void LeaveClient(NetDisconnectReason reason);

  // Host side.
  void HostPump();
  void OnGuestConnected(void* peer);
  void OnGuestMessage(uint32_t connectionId, std::span<const uint8_t> bytes);
  void OnGuestHello(Connection& guest, const HelloMessage& hello);
  void OnGuestCommand(Connection& guest, const CommandMessage& command);
  void DropGuest(uint32_t connectionId, NetDisconnectReason reason, std::string_view why);
  void ForgetGuest(uint32_t connectionId);
  void SendTo(Connection& guest, const std::vector<uint8_t>& bytes);
  void SendToGuests(const std::vector<uint8_t>& bytes);
  void SendSpawn(Connection& guest, const RecordEntry& entry);
  CommandResult RunCommand(NetworkRecord& record, uint16_t index, std::span<const uint8_t> args);

  // Client side.
  void ClientPump();
  void OnHostMessage(std::span<const uint8_t> bytes);
  void FailClient(std::string_view why);

  RecordFactory factory_;
  NetSettings settings_;
  std::unique_ptr<Impl> impl_;
  int maxConnections_ = 0;
  uint32_t localConnection_ = 0;
  uint32_t nextConnectionId_ = 1;
  uint32_t nextNetId_ = 1;
  NetIdentity self_;
  NetDisconnectReason lastReason_ = NetDisconnectReason::Left;
  NetTraffic traffic_;
  int pumpHook_ = 0;
  int flushHook_ = 0;
  std::unordered_map<std::type_index, std::shared_ptr<void>> attachments_;
};

}  // namespace engine
