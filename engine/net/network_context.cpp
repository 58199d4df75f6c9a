/*
 * Runs one end of a networked session over ENet, as host or as client. Two runtime hooks drive it:
 * Pump takes in events before the update, and Flush sends changed record fields at the end of the
 * frame. The host numbers guests and records, makes a record for itself and for each guest that
 * says hello, and mirrors them to the greeted guests by spawn, update and destroy messages. A
 * client says hello, waits for the welcome, then builds its copies from those messages and sends
 * back commands. Either end disconnects a peer whose messages break the protocol.
 */
#include "engine/net/network_context.h"

#include <arpa/inet.h>
#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/io/printable_text.h"
#include "engine/net/net_address.h"

namespace engine {

namespace {

// Guests get the ids after this one; 0 stands for no connection, both in localConnection_ and in a
// peer's data.
constexpr uint32_t kHostConnectionId = NetworkContext::kHostConnection;

using Clock = std::chrono::steady_clock;

bool EnetReady() {
  // Initialised on the first call and remembered: after a failure later calls do not try again,
  // they log and return false.
  static const bool ready = enet_initialize() == 0;
  if (!ready) Debug::LogError("Network: ENet could not be initialised.");
  return ready;
}

// Bounds what one peer can make this process hold: ENet refuses larger packets outright, and buffers at most
// `waiting` bytes per peer for reassembly and dispatch.
void LimitHost(ENetHost* host, std::size_t waiting) {
  // 4 * 16 KiB is 65536 bytes. A message of 20000 bytes therefore still arrives and is refused by
  // the decoder with a reason, while one of 70000 never gets that far.
  host->maximumPacketSize = 4 * kNetMaxMessageBytes;
  host->maximumWaitingData = waiting;
}

// The host stores the connection id itself in the peer's data pointer, not an address. A null
// pointer reads as 0: a peer that was refused or already dropped, whose remaining events are
// ignored.
uint32_t ConnectionOf(const ENetPeer* peer) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(peer->data));
}

std::string PeerAddress(const ENetPeer* peer) {
  // ENet keeps the address in network byte order but the port in host order, so only the address
  // is converted.
  return FormatNetAddress({ntohl(peer->address.host), peer->address.port});
}

// A name cut to the protocol's cap at a character boundary; a name that is not UTF-8 is not sent at all.
std::string NameForHello(std::string_view name) {
  if (!IsWellFormedUtf8(name)) {
    Debug::LogWarning("Network: the display name is not UTF-8; joining without one.");
    return {};
  }
  // name[end] is the first byte left out; while it is a continuation byte (10xxxxxx) the cut would
  // split a character. With a three-byte character at bytes 62 to 64, end goes from 64 to 62 and
  // the whole character is dropped. A name that fits has end == size, and the loop then reads
  // nothing.
  std::size_t end = std::min(name.size(), kNetMaxNameBytes);
  while (end < name.size() && end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return std::string(name.substr(0, end));
}

// Sends one message on the reliable channel; false (and nothing counted) when ENet refuses it.
bool SendMessage(ENetPeer* peer, const std::vector<uint8_t>& bytes, NetTraffic& traffic) {
  // The receiver applies the same limit and would end the connection over such a message, so it is
  // stopped here.
  if (bytes.size() > kNetMaxMessageBytes) {
    Debug::LogError("Network: a message of " + std::to_string(bytes.size()) + " bytes is over the limit; not sent.");
    return false;
  }
  // ENet copies the bytes into the packet, so the caller's vector may go once this returns.
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
  if (enet_peer_send(peer, 0, packet) < 0) {
    // A packet that was accepted belongs to ENet; one that was refused still belongs to us and
    // would leak.
    enet_packet_destroy(packet);
    return false;
  }
  ++traffic.messagesSent;
  traffic.bytesSent += bytes.size();
  return true;
}

// The number comes from the other side, so only the listed reasons are taken over. Anything else
// reads as TimedOut, Unreachable included, since that is a finding of the client's own and not
// something a peer sends.
NetDisconnectReason ReasonFromWire(uint32_t data) {
  switch (static_cast<NetDisconnectReason>(data)) {
    case NetDisconnectReason::HostStopped:
    case NetDisconnectReason::RoomFull:
    case NetDisconnectReason::VersionMismatch:
    case NetDisconnectReason::ProtocolError:
    case NetDisconnectReason::Kicked:
    case NetDisconnectReason::HandshakeTimeout:
    case NetDisconnectReason::Left:
      return static_cast<NetDisconnectReason>(data);
    default:
      return NetDisconnectReason::TimedOut;
  }
}

}  // namespace

std::string_view NetDisconnectReasonText(NetDisconnectReason reason) {
  switch (reason) {
    case NetDisconnectReason::TimedOut: return "the other side stopped answering";
    case NetDisconnectReason::HostStopped: return "the host closed the room";
    case NetDisconnectReason::RoomFull: return "the room is full";
    case NetDisconnectReason::VersionMismatch: return "the host speaks another protocol version";
    case NetDisconnectReason::ProtocolError: return "a protocol error";
    case NetDisconnectReason::Kicked: return "kicked by the host";
    case NetDisconnectReason::HandshakeTimeout: return "no hello in time";
    case NetDisconnectReason::Left: return "left";
    case NetDisconnectReason::Unreachable: return "nobody answered at the address";
  }
  return "unknown";
}

// StartHost and StartClient leave Idle only once everything that can make them fail has succeeded,
// so outside Idle the ENet host exists.
enum class NetMode { Idle, Host, Client };
// Has a meaning only in Client mode. ENet's connect event moves it to Handshaking, the welcome to
// Connected.
enum class ClientState { Connecting, Handshaking, Connected };

// Made when ENet reports the peer and erased by ForgetGuest; the peer itself belongs to the ENet
// host.
struct NetworkContext::Connection {
  uint32_t id = 0;
  ENetPeer* peer = nullptr;
  // Set by the hello. Until then the guest takes up a seat in the room, but it has no record and
  // no identity, gets no broadcasts and is not counted by connectionCount.
  bool greeted = false;
  NetIdentity identity;
  Clock::time_point connectedAt;
};

// The ids are kept beside the reference, so an entry can still be found, erased and announced as
// destroyed after its object has gone.
struct NetworkContext::RecordEntry {
  uint32_t netId = 0;
  uint32_t owner = 0;
  Ref<NetworkRecord> record;
};

struct NetworkContext::Impl {
  NetMode mode = NetMode::Idle;
  ENetHost* host = nullptr;
  uint16_t boundPort = 0;
  // Host: the guests, pending hellos included. Owned one by one so that dropping one leaves the others in place.
  std::vector<std::unique_ptr<Connection>> guests;
  // Client: the host, and how far the handshake has come.
  ENetPeer* server = nullptr;
  ClientState clientState = ClientState::Connecting;
  std::vector<RecordEntry> records;

  // The pointer survives the adding or dropping of other guests but not ForgetGuest for this id,
  // so look the guest up again after anything that may drop it.
  Connection* Guest(uint32_t id) {
    for (auto& g : guests)
      if (g->id == id) return g.get();
    return nullptr;
  }
  // Passes over an entry whose object is gone. The pointer leads into the vector and must not be
  // kept across MakeRecord or DestroyRecord.
  RecordEntry* Entry(uint32_t netId) {
    for (auto& e : records)
      if (e.netId == netId && e.record) return &e;
    return nullptr;
  }
};

NetworkContext::NetworkContext(RecordFactory factory, NetSettings settings)
    : factory_(std::move(factory)), settings_(settings), impl_(std::make_unique<Impl>()) {}

// The hooks capture `this`, so they have to be removed before the object goes.
NetworkContext::~NetworkContext() { Stop(); }

// ---- starting and stopping

bool NetworkContext::StartHost(int maxConnections, uint16_t port, const NetIdentity& self,
                               std::string_view bindAddress) {
  if (isActive()) {
    Debug::LogError("Network: already running; stop first.");
    return false;
  }
  const auto ip = ParseIpv4(bindAddress);
  if (maxConnections < 1 || maxConnections > 64 || !ip) {
    Debug::LogError("Network: cannot host " + std::to_string(maxConnections) + " players on \"" +
                    PrintableText(bindAddress) + "\".");
    return false;
  }
  if (!EnetReady()) return false;
  ENetAddress address{};
  // ParseIpv4 gives host byte order and ENet wants the address in network order; the port stays as
  // it is.
  address.host = htonl(*ip);
  address.port = port;
  // One slot per guest and one spare, so that one guest too many is told the room is full instead of not answered.
  ENetHost* host = enet_host_create(&address, static_cast<std::size_t>(maxConnections), 1, 0, 0);
  if (!host) {
    Debug::LogError("Network: cannot host on " + FormatNetAddress({*ip, port}) + " (is the port in use?).");
    return false;
  }
  LimitHost(host, settings_.maxWaitingBytes);
  // With port 0 the system picks a free one, so the real port is read back from the socket for
  // port() and the log.
  ENetAddress bound{};
  enet_socket_get_address(host->socket, &bound);

  impl_->mode = NetMode::Host;
  impl_->host = host;
  impl_->boundPort = bound.port;
  maxConnections_ = maxConnections;
  self_ = self;
  lastReason_ = NetDisconnectReason::Left;
  // Guest ids start over with each room, whereas nextNetId_ is left to count on.
  nextConnectionId_ = kHostConnectionId + 1;
  localConnection_ = kHostConnectionId;
  Debug::Log("Network: hosting a room of " + std::to_string(maxConnections) + " on port " +
             std::to_string(bound.port) + ".");
  // No guest can be there yet, so nothing is sent; each guest gets this record in OnGuestHello.
  MakeRecord(kHostConnectionId, nextNetId_++, &self_);
  AttachHooks();
  return true;
}

bool NetworkContext::StartClient(std::string_view address, const NetIdentity& self) {
  if (isActive()) {
    Debug::LogError("Network: already running; stop first.");
    return false;
  }
  const auto target = ParseNetAddress(address);
  if (!target) {
    Debug::LogError("Network: \"" + PrintableText(address) + "\" is not an address of the form a.b.c.d:port.");
    return false;
  }
  if (!EnetReady()) return false;
  // Without an address ENet makes a host that takes no incoming connections; the one peer slot is
  // for the server.
  ENetHost* host = enet_host_create(nullptr, 1, 1, 0, 0);
  if (!host) {
    Debug::LogError("Network: cannot start a client.");
    return false;
  }
  LimitHost(host, settings_.maxWaitingBytes);
  ENetAddress to{};
  to.host = htonl(target->ip);
  to.port = target->port;
  ENetPeer* server = enet_host_connect(host, &to, 1, 0);
  if (!server) {
    // The host is not in impl_ yet, so Stop would not find it and it must be freed here.
    enet_host_destroy(host);
    Debug::LogError("Network: cannot connect to " + FormatNetAddress(*target) + ".");
    return false;
  }
  // The 0 keeps ENet's default retry limit. With minimum and maximum equal, the peer is given up
  // once a reliable packet has gone unacknowledged for peerTimeoutMs.
  enet_peer_timeout(server, 0, settings_.peerTimeoutMs, settings_.peerTimeoutMs);
  impl_->mode = NetMode::Client;
  impl_->host = host;
  impl_->server = server;
  impl_->clientState = ClientState::Connecting;
  self_ = self;
  // Cut before it is stored, because the hello is built from self_ and the host refuses a longer
  // name.
  self_.displayName = NameForHello(self.displayName);
  lastReason_ = NetDisconnectReason::Left;
  // Stays 0 until the welcome, which keeps localRecord empty and CallCommand closed.
  localConnection_ = 0;
  Debug::Log("Network: connecting to " + FormatNetAddress(*target) + ".");
  AttachHooks();
  return true;
}

// May be called in any state: when idle there is no peer or host to close, no record to destroy
// and no hook to remove. After LeaveClient it therefore leaves lastReason_ as it was set there.
void NetworkContext::Stop() {
  if (impl_->mode == NetMode::Host) {
    for (auto& guest : impl_->guests) {
      guest->peer->data = nullptr;
      // The immediate form sends the notice at once. An ordinary disconnect would only queue it,
      // and the host is destroyed a few lines below before it could go out.
      enet_peer_disconnect_now(guest->peer, static_cast<uint32_t>(NetDisconnectReason::HostStopped));
    }
    impl_->guests.clear();
    Debug::Log("Network: the room is closed.");
  } else if (impl_->mode == NetMode::Client) {
    enet_peer_disconnect_now(impl_->server, static_cast<uint32_t>(NetDisconnectReason::Left));
    impl_->server = nullptr;
    lastReason_ = NetDisconnectReason::Left;
  }
  if (impl_->host) enet_host_destroy(impl_->host);
  impl_->host = nullptr;
  impl_->server = nullptr;
  impl_->boundPort = 0;
  impl_->mode = NetMode::Idle;
  // No destroy messages are needed here: the guests have been disconnected, and a client clears
  // its own records in LeaveClient.
  DestroyAllRecords();
  DetachHooks();
  localConnection_ = 0;
  maxConnections_ = 0;
}

void NetworkContext::AttachHooks() {
  // Received state is in place before the frame's updates run, and sending at the end gathers all
  // of a frame's changes to a record into one update.
  pumpHook_ = Runtime::Get().AddHook(Runtime::HookPhase::BeforeUpdate, [this] { Pump(); });
  flushHook_ = Runtime::Get().AddHook(Runtime::HookPhase::EndOfFrame, [this] { Flush(); });
}

void NetworkContext::DetachHooks() {
  if (pumpHook_) Runtime::Get().RemoveHook(pumpHook_);
  if (flushHook_) Runtime::Get().RemoveHook(flushHook_);
  // A handle of 0 means no hook, which makes a second call harmless.
  pumpHook_ = flushHook_ = 0;
}

// ---- state

bool NetworkContext::isActive() const { return impl_->mode != NetMode::Idle; }

bool NetworkContext::isConnected() const {
  // The host counts as connected from the start; a client only after the welcome, not when ENet
  // connects.
  return impl_->mode == NetMode::Host ||
         (impl_->mode == NetMode::Client && impl_->clientState == ClientState::Connected);
}

bool NetworkContext::isServer() const { return impl_->mode == NetMode::Host; }

uint16_t NetworkContext::port() const { return impl_->boundPort; }

int NetworkContext::connectionCount() const {
  if (impl_->mode != NetMode::Host) return 0;
  // The 1 is the host itself. With two greeted guests and one that has not said hello yet the
  // result is 3; on a client it is 0.
  return 1 + static_cast<int>(std::count_if(impl_->guests.begin(), impl_->guests.end(),
                                            [](const auto& g) { return g->greeted; }));
}

NetworkRecord* NetworkContext::localRecord() const {
  // On a client this stays null until both the welcome and the spawn of its own record have
  // arrived.
  if (localConnection_ == 0) return nullptr;
  for (const auto& e : impl_->records)
    if (e.owner == localConnection_ && e.record) return e.record.get();
  return nullptr;
}

std::vector<NetworkRecord*> NetworkContext::records() const {
  std::vector<NetworkRecord*> out;
  for (const auto& e : impl_->records)
    if (e.record) out.push_back(e.record.get());
  return out;
}

NetworkRecord* NetworkContext::FindRecord(uint32_t netId) const {
  const RecordEntry* entry = impl_->Entry(netId);
  return entry ? entry->record.get() : nullptr;
}

// The net id finds the game object, the component index then picks one of the NetworkRecords on
// it, in GetComponents order. An index past the end gives null.
NetworkRecord* NetworkContext::Resolve(NetRecordRef ref) const {
  NetworkRecord* record = FindRecord(ref.netId);
  if (!record) return nullptr;
  const auto all = record->gameObject()->GetComponents<NetworkRecord>();
  return ref.component < all.size() ? all[ref.component] : nullptr;
}

// The inverse of Resolve, counting in the same component order. A null record or one without a net
// id gives the empty reference.
NetRecordRef NetworkContext::RefTo(const NetworkRecord* record) {
  if (!record || record->netId() == 0) return {};
  const auto all = record->gameObject()->GetComponents<NetworkRecord>();
  const auto at = std::find(all.begin(), all.end(), record);
  return {record->netId(), static_cast<uint8_t>(at - all.begin())};
}

// The pointer leads into self_ or into the guest's Connection, so it must not outlive that guest.
// Null on a client and for a guest before its hello.
const NetIdentity* NetworkContext::IdentityOf(uint32_t connectionId) const {
  if (impl_->mode != NetMode::Host) return nullptr;
  if (connectionId == kHostConnectionId) return &self_;
  const Connection* guest = impl_->Guest(connectionId);
  return guest && guest->greeted ? &guest->identity : nullptr;
}

// ---- records

NetworkRecord* NetworkContext::MakeRecord(uint32_t connectionId, uint32_t netId, const NetIdentity* identity) {
  // Everything the factory may need is in here, because the record's own context and ids are set
  // only after it has returned. The identity is null on a client.
  const NetSpawn spawn{connectionId, connectionId == kHostConnectionId, identity, this};
  NetworkRecord* record = nullptr;
  RunGuarded("network record factory", nullptr, [&] { record = factory_(spawn); });
  if (!record) {
    Debug::LogError("Network: no record could be made for connection " + std::to_string(connectionId) + ".");
    return nullptr;
  }
  record->context_ = this;
  record->netId_ = netId;
  record->connectionId_ = connectionId;
  DontDestroyOnLoad(record->gameObject());
  // Callers count on the new entry being the last one: OnGuestHello takes it from the back.
  impl_->records.push_back({netId, connectionId, record});
  return record;
}

// Works on this side only; telling the guests is up to the caller, as ForgetGuest does. An unknown
// id is ignored.
void NetworkContext::DestroyRecord(uint32_t netId) {
  auto& records = impl_->records;
  const auto at = std::find_if(records.begin(), records.end(), [netId](const auto& e) { return e.netId == netId; });
  if (at == records.end()) return;
  if (NetworkRecord* record = at->record.get()) {
    // Cleared first, so a command called through the record from here on is turned down by
    // CallCommand.
    record->context_ = nullptr;
    Object::Destroy(record->gameObject());
  }
  records.erase(at);
}

// DestroyRecord erases the entry even when its object is already gone, so each round shortens the
// list and the loop ends.
void NetworkContext::DestroyAllRecords() {
  while (!impl_->records.empty()) DestroyRecord(impl_->records.front().netId);
}

// ---- the frame's work

void NetworkContext::Pump() {
  std::erase_if(impl_->records, [](const RecordEntry& e) { return !e.record; });  // destroyed by someone else
  if (impl_->mode == NetMode::Host) HostPump();
  else if (impl_->mode == NetMode::Client) ClientPump();
}

void NetworkContext::Flush() {
  if (impl_->mode == NetMode::Host) {
    for (auto& entry : impl_->records) {
      NetworkRecord* record = entry.record.get();
      if (!record || record->dirtyMask() == 0) continue;
      NetWriter delta;
      record->SerializeSyncVars(delta, false);
      // Cleared only after the delta is written. From here the changes count as sent, and the next
      // update holds only what changes later.
      record->ClearDirtyMask();
      SendToGuests(EncodeNetMessage(UpdateMessage{entry.netId, delta.Take()}));
    }
  } else {
    // A client never sends its fields: what its own writes marked is dropped.
    for (auto& entry : impl_->records)
      if (entry.record) entry.record->ClearDirtyMask();
  }
  // Sends what is queued now instead of at the next pump. The session may have ended during the
  // frame, hence the test.
  if (impl_->host) enet_host_flush(impl_->host);
}

// ---- commands

void NetworkContext::CallCommand(NetworkRecord& record, uint16_t index, const NetWriter& args) {
  const auto commands = record.commands();
  if (index >= commands.size()) {
    Debug::LogError("Network: a record has no command " + std::to_string(index) + ".");
    return;
  }
  const std::string_view name = commands[index].name;
  if (record.context_ != this || localConnection_ == 0 || record.connectionId_ != localConnection_ ||
      !isConnected()) {
    Debug::LogWarning("Command " + std::string(name) + " called on client.");
    return;
  }
  if (impl_->mode == NetMode::Host) {
    if (RunCommand(record, index, args.bytes()) == CommandResult::Malformed)
      Debug::LogError("Network: the arguments of " + std::string(name) + " are malformed.");
    return;
  }
  if (!SendMessage(impl_->server, EncodeNetMessage(CommandMessage{record.netId_, index, args.bytes()}), traffic_))
    Debug::LogError("Network: " + std::string(name) + " could not be sent.");
}

// Shared by the host's own calls and those of guests. The index must be in range, which both
// callers check first.
CommandResult NetworkContext::RunCommand(NetworkRecord& record, uint16_t index, std::span<const uint8_t> args) {
  const NetCommand& command = record.commands()[index];
  NetReader reader(args);
  // Stands if the command never gets to return a result. Refused does not cost a guest its
  // connection, Malformed does.
  CommandResult result = CommandResult::Refused;
  RunGuarded("network command", &record, [&] { result = command.run(record, reader); });
  // A command that reports Done must have read its arguments to the last byte; one that refuses
  // may leave some unread.
  if (result == CommandResult::Done && !reader.Finished()) return CommandResult::Malformed;
  return result;
}

// ---- host

void NetworkContext::HostPump() {
  ENetEvent event;
  // At most maxEventsPerPump events are handled, the rest wait for the next frame. The mode is
  // tested before the service call because a command may have stopped the host and destroyed it.
  for (int n = 0; n < settings_.maxEventsPerPump && impl_->mode == NetMode::Host &&
                  enet_host_service(impl_->host, &event, 0) > 0;
       ++n) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        OnGuestConnected(event.peer);
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        if (const uint32_t id = ConnectionOf(event.peer); id != 0) {
          ++traffic_.messagesReceived;
          traffic_.bytesReceived += event.packet->dataLength;
          OnGuestMessage(id, {event.packet->data, event.packet->dataLength});
        }
        // A received packet belongs to us, so it is freed even when its sender was ignored or has
        // just been dropped.
        enet_packet_destroy(event.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        // A guest dropped by this side had its data cleared and was forgotten then, so the
        // disconnect event that follows finds id 0 and does nothing more.
        if (const uint32_t id = ConnectionOf(event.peer); id != 0) {
          event.peer->data = nullptr;
          Debug::Log("Network: connection " + std::to_string(id) + " left (" +
                     std::string(NetDisconnectReasonText(ReasonFromWire(event.data))) + ").");
          ForgetGuest(id);
        }
        break;
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }
  if (impl_->mode != NetMode::Host) return;
  const auto deadline = std::chrono::milliseconds(settings_.handshakeTimeoutMs);
  // Collected first, because DropGuest erases from the list being walked.
  std::vector<uint32_t> late;
  for (const auto& g : impl_->guests)
    if (!g->greeted && Clock::now() - g->connectedAt > deadline) late.push_back(g->id);
  for (const uint32_t id : late) DropGuest(id, NetDisconnectReason::HandshakeTimeout, "no hello in time");
}

void NetworkContext::OnGuestConnected(void* peerHandle) {
  auto* peer = static_cast<ENetPeer*>(peerHandle);
  // The host takes one seat. In a room of 4 a third guest gives 2 + 1 = 3 and is let in, a fourth
  // gives 3 + 1 = 4 and is refused. Guests that have not said hello count too.
  if (static_cast<int>(impl_->guests.size()) + 1 >= maxConnections_) {
    peer->data = nullptr;
    enet_peer_disconnect(peer, static_cast<uint32_t>(NetDisconnectReason::RoomFull));
    Debug::LogWarning("Network: refused " + PeerAddress(peer) + ": the room is full.");
    return;
  }
  auto guest = std::make_unique<Connection>();
  guest->id = nextConnectionId_++;
  guest->peer = peer;
  guest->connectedAt = Clock::now();
  // From here on events of this peer are traced back to the guest by its id.
  peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(guest->id));
  enet_peer_timeout(peer, 0, settings_.peerTimeoutMs, settings_.peerTimeoutMs);
  Debug::Log("Network: connection " + std::to_string(guest->id) + " from " + PeerAddress(peer) + ".");
  impl_->guests.push_back(std::move(guest));
}

void NetworkContext::OnGuestMessage(uint32_t id, std::span<const uint8_t> bytes) {
  Connection* guest = impl_->Guest(id);
  if (!guest) return;
  if (!guest->greeted) {
    // Asked before the full decode, which refuses a hello of version 2 as well but would have it
    // reported as a ProtocolError instead of a VersionMismatch.
    const auto version = HelloVersion(bytes);
    if (version && *version != kNetProtocolVersion) {
      DropGuest(id, NetDisconnectReason::VersionMismatch,
                "protocol version " + std::to_string(*version) + ", this host speaks " +
                    std::to_string(kNetProtocolVersion));
      return;
    }
  }
  std::string why;
  const auto message = DecodeNetMessage(bytes, &why);
  if (!message) {
    DropGuest(id, NetDisconnectReason::ProtocolError, why + " (" + std::to_string(bytes.size()) + " bytes)");
    return;
  }
  // Only these two types may come from a guest. Both handlers may drop it, so `guest` is not used
  // after them.
  if (const auto* hello = std::get_if<HelloMessage>(&*message)) OnGuestHello(*guest, *hello);
  else if (const auto* command = std::get_if<CommandMessage>(&*message)) OnGuestCommand(*guest, *command);
  else DropGuest(id, NetDisconnectReason::ProtocolError, "a " + std::string(NetMessageTypeName(*message)) +
                                                          " message, which only the host sends");
}

void NetworkContext::OnGuestHello(Connection& guest, const HelloMessage& hello) {
  if (guest.greeted) {
    DropGuest(guest.id, NetDisconnectReason::ProtocolError, "a second hello");
    return;
  }
  guest.greeted = true;
  guest.identity = {hello.userId, hello.displayName};
  // Must be the first message, since a client ends the connection over anything that comes before
  // the welcome. The reliable channel keeps the order.
  SendTo(guest, EncodeNetMessage(WelcomeMessage{guest.id}));
  // The records already there go out before the guest's own is made, so no record reaches it
  // twice, which a client treats as an error. With records 1 and 2 present and 3 next, the
  // newcomer gets spawns 1, 2, 3 and the earlier guests get only 3.
  for (const auto& entry : impl_->records)
    if (entry.record) SendSpawn(guest, entry);
  if (NetworkRecord* record = MakeRecord(guest.id, nextNetId_++, &guest.identity)) {
    const RecordEntry entry = impl_->records.back();
    // The newcomer was marked as greeted above, so it is among the receivers.
    for (auto& g : impl_->guests)
      if (g->greeted) SendSpawn(*g, entry);
    record->ClearDirtyMask();  // everyone has just had it whole
  }
  Debug::Log("Network: connection " + std::to_string(guest.id) + " joined as \"" +
             PrintableText(hello.displayName) + "\" (" + std::to_string(connectionCount()) + " / " +
             std::to_string(maxConnections_) + ").");
}

void NetworkContext::OnGuestCommand(Connection& guest, const CommandMessage& command) {
  const std::string what = "record " + std::to_string(command.netId);
  if (!guest.greeted) {
    DropGuest(guest.id, NetDisconnectReason::ProtocolError, "a command before the hello");
    return;
  }
  // A net id from a guest is only a claim: the record must exist, belong to this very guest and
  // have the command before anything runs.
  RecordEntry* entry = impl_->Entry(command.netId);
  if (!entry) {
    DropGuest(guest.id, NetDisconnectReason::ProtocolError, "a command through " + what + ", which does not exist");
    return;
  }
  if (entry->owner != guest.id) {
    DropGuest(guest.id, NetDisconnectReason::ProtocolError,
              "a command through " + what + " of connection " + std::to_string(entry->owner));
    return;
  }
  NetworkRecord& record = *entry->record;
  if (command.command >= record.commands().size()) {
    DropGuest(guest.id, NetDisconnectReason::ProtocolError, "unknown command " + std::to_string(command.command));
    return;
  }
  const uint32_t id = guest.id;  // the command may end connections; look the guest up again after it
  if (RunCommand(record, command.command, command.args) == CommandResult::Malformed && impl_->Guest(id))
    DropGuest(id, NetDisconnectReason::ProtocolError,
              "malformed arguments of " + std::string(record.commands()[command.command].name));
}

// Every caller must be done with its guest afterwards, since ForgetGuest destroys the Connection.
// An id that is already gone is ignored.
void NetworkContext::DropGuest(uint32_t id, NetDisconnectReason reason, std::string_view why) {
  Connection* guest = impl_->Guest(id);
  if (!guest) return;
  Debug::LogError("Network: connection " + std::to_string(id) + " (" + PeerAddress(guest->peer) +
                  ") sent " + PrintableText(why) + "; disconnected.");
  // Cleared before disconnecting, so that HostPump ignores whatever this peer still brings.
  guest->peer->data = nullptr;
  enet_peer_disconnect(guest->peer, static_cast<uint32_t>(reason));
  ForgetGuest(id);
}

// The deliberate way to end a guest's connection, with the same steps as DropGuest but no error
// logged. The guest shows the reason only if ReasonFromWire knows it; Unreachable would be read as
// TimedOut.
bool NetworkContext::Disconnect(uint32_t connectionId, NetDisconnectReason reason) {
  if (impl_->mode != NetMode::Host) {
    Debug::LogError("Network: only the host disconnects connections.");
    return false;
  }
  if (connectionId == kHostConnectionId) {
    Debug::LogError("Network: the host's own connection cannot be disconnected.");
    return false;
  }
  Connection* guest = impl_->Guest(connectionId);
  if (!guest) {
    Debug::LogError("Network: there is no connection " + std::to_string(connectionId) + ".");
    return false;
  }
  Debug::Log("Network: connection " + std::to_string(connectionId) + " disconnected (" +
             std::string(NetDisconnectReasonText(reason)) + ").");
  guest->peer->data = nullptr;
  enet_peer_disconnect(guest->peer, static_cast<uint32_t>(reason));
  ForgetGuest(connectionId);
  return true;
}

void NetworkContext::ForgetGuest(uint32_t connectionId) {
  // The guest leaves the list first, so the destroy messages below go only to those who stay.
  std::erase_if(impl_->guests, [connectionId](const auto& g) { return g->id == connectionId; });
  // The ids are copied out because DestroyRecord erases from the list that is searched here.
  std::vector<uint32_t> owned;
  for (const auto& e : impl_->records)
    if (e.owner == connectionId) owned.push_back(e.netId);
  for (const uint32_t netId : owned) {
    DestroyRecord(netId);
    SendToGuests(EncodeNetMessage(DestroyMessage{netId}));
  }
}

void NetworkContext::SendTo(Connection& guest, const std::vector<uint8_t>& bytes) {
  if (!SendMessage(guest.peer, bytes, traffic_))
    Debug::LogError("Network: could not send to connection " + std::to_string(guest.id) + ".");
}

// The message is encoded once for all. Guests that have not said hello are left out, because a
// client accepts nothing before its welcome.
void NetworkContext::SendToGuests(const std::vector<uint8_t>& bytes) {
  for (auto& guest : impl_->guests)
    if (guest->greeted) SendTo(*guest, bytes);
}

// Writes the full form, not the delta. The entry's object must be alive, which the callers see to.
void NetworkContext::SendSpawn(Connection& guest, const RecordEntry& entry) {
  NetWriter state;
  entry.record->SerializeSyncVars(state, true);
  SendTo(guest, EncodeNetMessage(SpawnMessage{entry.netId, entry.owner, state.Take()}));
}

// ---- client

void NetworkContext::ClientPump() {
  ENetEvent event;
  // A message or a disconnect may end the session within the loop. LeaveClient then sets the mode
  // to Idle and the host to null, so the mode is tested before the host is used.
  for (int n = 0; n < settings_.maxEventsPerPump && impl_->mode == NetMode::Client &&
                  enet_host_service(impl_->host, &event, 0) > 0;
       ++n) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        impl_->clientState = ClientState::Handshaking;
        if (!SendMessage(impl_->server, EncodeNetMessage(HelloMessage{self_.userId, self_.displayName}), traffic_))
          Debug::LogError("Network: the hello could not be sent.");
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE:
        ++traffic_.messagesReceived;
        traffic_.bytesReceived += event.packet->dataLength;
        OnHostMessage({event.packet->data, event.packet->dataLength});
        // The packet was handed over to this loop, so it is freed here even if handling it has
        // destroyed the host.
        enet_packet_destroy(event.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        // A disconnect without data before any connect event means that the connection was never
        // made. In the other cases the data names the reason, for example RoomFull.
        LeaveClient(impl_->clientState == ClientState::Connecting && event.data == 0
                        ? NetDisconnectReason::Unreachable
                        : ReasonFromWire(event.data));
        break;
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }
}

// Ends the client's session without a word to the host: either ENet has reported the end already
// or FailClient has just sent the notice.
void NetworkContext::LeaveClient(NetDisconnectReason reason) {
  Debug::LogError("Network: the connection to the host ended: " + std::string(NetDisconnectReasonText(reason)) +
                  ".");
  // Kept for whoever asks later; a Stop after this finds the mode Idle and does not overwrite it.
  lastReason_ = reason;
  DestroyAllRecords();
  enet_host_destroy(impl_->host);
  impl_->host = nullptr;
  impl_->server = nullptr;
  impl_->mode = NetMode::Idle;
  localConnection_ = 0;
  DetachHooks();
}

void NetworkContext::FailClient(std::string_view why) {
  Debug::LogError("Network: the host sent " + PrintableText(why) + "; disconnecting.");
  // Sent at once, because LeaveClient destroys the host before a queued notice could leave.
  enet_peer_disconnect_now(impl_->server, static_cast<uint32_t>(NetDisconnectReason::ProtocolError));
  LeaveClient(NetDisconnectReason::ProtocolError);
}

void NetworkContext::OnHostMessage(std::span<const uint8_t> bytes) {
  std::string why;
  const auto message = DecodeNetMessage(bytes, &why);
  if (!message) {
    FailClient(why + " (" + std::to_string(bytes.size()) + " bytes)");
    return;
  }
  const bool welcomed = impl_->clientState == ClientState::Connected;
  if (const auto* welcome = std::get_if<WelcomeMessage>(&*message)) {
    // FailClient tears down the records and the host, so each branch returns with it and touches
    // nothing afterwards.
    if (welcomed) return FailClient("a second welcome");
    localConnection_ = welcome->connectionId;
    impl_->clientState = ClientState::Connected;
    Debug::Log("Network: joined the room as connection " + std::to_string(localConnection_) + ".");
    return;
  }
  // From here on the client is known to be welcomed and localConnection_ is set, so the owners of
  // records can be compared with it.
  if (!welcomed) return FailClient("a " + std::string(NetMessageTypeName(*message)) + " message before the welcome");
  if (const auto* spawn = std::get_if<SpawnMessage>(&*message)) {
    // Net ids are unique among living records: a second entry with the same id would be hidden
    // from Entry, which returns the first.
    if (impl_->Entry(spawn->netId)) return FailClient("a second spawn of record " + std::to_string(spawn->netId));
    NetworkRecord* record = MakeRecord(spawn->ownerConnectionId, spawn->netId, nullptr);
    if (!record) return FailClient("a record this client cannot make");
    NetReader state(spawn->state);
    // The record must accept the state and use up every byte of it. Bytes left over mean that the
    // two sides disagree about its fields.
    if (!record->DeserializeSyncVars(state, true) || !state.Finished()) {
      DestroyRecord(spawn->netId);
      return FailClient("a malformed full form of record " + std::to_string(spawn->netId));
    }
  } else if (const auto* update = std::get_if<UpdateMessage>(&*message)) {
    // Messages arrive in order, so an update always follows its record's spawn; an unknown id is
    // therefore treated as an error and not skipped.
    RecordEntry* entry = impl_->Entry(update->netId);
    if (!entry) return FailClient("an update of record " + std::to_string(update->netId) + ", which does not exist");
    NetReader delta(update->delta);
    if (!entry->record->DeserializeSyncVars(delta, false) || !delta.Finished())
      return FailClient("a malformed delta of record " + std::to_string(update->netId));
  } else if (const auto* destroy = std::get_if<DestroyMessage>(&*message)) {
    if (!impl_->Entry(destroy->netId))
      return FailClient("the end of record " + std::to_string(destroy->netId) + ", which does not exist");
    DestroyRecord(destroy->netId);
  } else if (const auto* command = std::get_if<CommandMessage>(&*message)) {
    const NetworkRecord* record = FindRecord(command->netId);
    // Looked up only to put the command's name in the log, with the bare number as fallback. The
    // command is not run, and the connection ends either way.
    const bool known = record && command->command < record->commands().size();
    Debug::LogError("Command " +
                    (known ? std::string(record->commands()[command->command].name) : std::to_string(command->command)) +
                    " called on client.");
    return FailClient("a command, which only the host runs");
  } else {
    return FailClient("a hello, which only guests send");
  }
}

}  // namespace engine
