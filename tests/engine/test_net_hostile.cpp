// What a peer that does not follow the protocol can do: each malformed or forbidden message is dropped and logged,
// nothing changes, and the peer that sent it is disconnected. On the host the peer is a raw ENet client; on a
// client it is a raw ENet host.
#include <enet/enet.h>

#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/net/net_message.h"
#include "support/net_fixture.h"

namespace engine::testing {
namespace {

using Bytes = std::vector<uint8_t>;

// One end of an ENet connection driven by hand.
class RawEnd {
 public:
  // A client toward 127.0.0.1:port, or (port 0) a host on an ephemeral port of 127.0.0.1.
  explicit RawEnd(uint16_t connectTo) {
    // An ASSERT returns from its function, which a constructor does not allow, so this check can
    // only be an EXPECT.
    EXPECT_EQ(enet_initialize(), 0);
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    if (connectTo != 0) {
      // One peer, one channel and no bandwidth limits; without an address ENet does not bind the
      // socket to a chosen port.
      host_ = enet_host_create(nullptr, 1, 1, 0, 0);
      address.port = connectTo;
      // This only starts the handshake. It completes while Service() runs, and connected() stays
      // false until then.
      peer_ = enet_host_connect(host_, &address, 1, 0);
    } else {
      host_ = enet_host_create(&address, 1, 1, 0, 0);
      // The host was bound with port 0, so the port the system picked has to be read back from the
      // socket.
      ENetAddress bound{};
      enet_socket_get_address(host_->socket, &bound);
      port_ = bound.port;
    }
  }
  // Destroying an ENet host resets its peers without telling them, so to the other side this end
  // simply falls silent.
  ~RawEnd() { enet_host_destroy(host_); }

  uint16_t port() const { return port_; }
  bool connected() const { return connected_; }
  // Empty until ENet reports the disconnect, then the number the other side gave with it, which
  // the tests compare with a NetDisconnectReason.
  std::optional<uint32_t> disconnectedWith() const { return disconnected_; }
  const std::vector<Bytes>& received() const { return received_; }

  // In the host role peer_ is null until Service() has seen a connection, so a test must wait for
  // that before it sends. ENet copies the bytes into the packet and owns the packet once the send
  // succeeds; the flush puts it on the wire without waiting for the next Service().
  void Send(const Bytes& bytes) {
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    ASSERT_EQ(enet_peer_send(peer_, 0, packet), 0);
    enet_host_flush(host_);
  }
  // With a timeout of 0 the call never blocks, so one thread can drain this end's events and then
  // give the engine's contexts their turn. A test passes this to PumpUntil, since nothing else
  // drives the raw end.
  void Service() {
    ENetEvent event;
    while (enet_host_service(host_, &event, 0) > 0) {
      if (event.type == ENET_EVENT_TYPE_CONNECT) {
        connected_ = true;
        peer_ = event.peer;
      } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
        // A received packet belongs to the caller, so its bytes are copied out before it is
        // destroyed.
        received_.emplace_back(event.packet->data, event.packet->data + event.packet->dataLength);
        enet_packet_destroy(event.packet);
      } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
        disconnected_ = event.data;
      }
    }
  }

 private:
  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
  uint16_t port_ = 0;
  bool connected_ = false;
  std::optional<uint32_t> disconnected_;
  std::vector<Bytes> received_;
};

// Built field by field so that a case can choose the version, which HelloMessage does not take.
// The offsets matter to the cases that patch or cut the result: type at 0, magic at 1 to 4,
// version at 5 and 6, user id at 7 to 14, name length at 15 and 16, name from 17.
Bytes Hello(std::string_view name = "Mallory", uint16_t version = kNetProtocolVersion) {
  NetWriter w;
  w.WriteU8(static_cast<uint8_t>(NetMessageType::Hello));
  w.WriteU32(kNetHelloMagic);
  w.WriteU16(version);
  w.WriteU64(666);
  w.WriteString(name);
  return w.Take();
}

Bytes Command(uint32_t netId, uint16_t command, const Bytes& args) {
  return EncodeNetMessage(CommandMessage{netId, command, args});
}

Bytes I32(int32_t v) {
  NetWriter w;
  w.WriteI32(v);
  return w.Take();
}

// A test name from a case's description: its letters and digits.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
  // GoogleTest does not accept spaces or punctuation in a parameter name and needs each name to be
  // unique in its suite, so two descriptions must not differ in spaces or punctuation alone:
  // "record id 0" becomes recordid0. The cast matters because isalnum is undefined for negative
  // char values.
  std::string name;
  for (const char* p = param.param.name; *p; ++p)
    if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
  return name;
}

// The argument is a copy, so the caller's message stays whole. keep must not exceed its size, or
// resize would pad with zeros where a cut was meant.
Bytes Cut(Bytes bytes, size_t keep) {
  bytes.resize(keep);
  return bytes;
}

// What the raw guest can name: its own record (after its hello) and the honest guest's.
struct Names {
  // Stays 0 in the cases that send no hello, because the raw guest then has no record.
  uint32_t own = 0;
  uint32_t other = 0;
};

// The messages come from a function because record ids are known only once the host runs, long
// after the table is built. It is called after the optional hello, so both names are filled in by
// then.
struct HostileCase {
  const char* name;
  bool helloFirst;
  std::function<std::vector<Bytes>(const Names&)> messages;
  NetDisconnectReason reason;
  const char* logged;
};

class NetHostileGuest : public NetTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(NetHostileGuest, IsDroppedLoggedAndDisconnectedWithNothingChanged) {
  const HostileCase& c = GetParam();
  // The limit counts the host itself, so after Alice there is still room for the raw guest and a
  // full room cannot be the reason for its disconnect.
  auto host = MakeHost(4);
  auto honest = Join(*host, 2001, "Alice");
  ASSERT_TRUE(honest->isConnected());
  // A Ref turns false when its record is destroyed, so the later checks can notice a lost record
  // where a plain pointer would dangle.
  const Ref<TestRecord> honestOnHost(RecordOf(*host, honest->localConnectionId()));
  // A value that no case sends: the forbidden pushes carry 5, and a push that got through would
  // move the score and add an entry to pushed.
  honestOnHost->set_score(41);
  ASSERT_TRUE(PumpUntil([&] { return Local(*honest)->score() == 41; }));

  RawEnd raw(host->port());
  const auto service = [&] { raw.Service(); };
  ASSERT_TRUE(PumpUntil([&] { return raw.connected(); }, 3000, service));
  Names names{0, honestOnHost->netId()};
  if (c.helloFirst) {
    raw.Send(Hello());
    // Three records are the host's, Alice's and the raw guest's. The raw guest's own is found by
    // elimination: not of connection 1, and not Alice's.
    ASSERT_TRUE(PumpUntil([&] { return host->records().size() == 3; }, 3000, service));
    for (NetworkRecord* r : host->records())
      if (r->connectionId() != 1 && r != honestOnHost.get()) names.own = r->netId();
  }

  // Opened after the joins, so the expected line has to come from the case's own messages.
  LogCapture log;
  for (const Bytes& message : c.messages(names)) raw.Send(message);
  ASSERT_TRUE(PumpUntil([&] { return raw.disconnectedWith().has_value(); }, 3000, service)) << c.name;
  EXPECT_EQ(*raw.disconnectedWith(), static_cast<uint32_t>(c.reason)) << c.name;
  EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.name;

  // Keeps every end running a little longer, so a change that takes effect after the disconnect
  // still shows in the checks below.
  Settle(10, service);
  ASSERT_EQ(host->records().size(), 2u) << "the raw guest's record, if it had one, is gone; nothing else";
  ASSERT_TRUE(honestOnHost) << "the honest guest's record on the host went";
  EXPECT_EQ(honestOnHost->score(), 41);
  EXPECT_TRUE(honestOnHost->pushed.empty());
  EXPECT_EQ(honestOnHost->label(), "Alice");
  EXPECT_TRUE(Local(*host)->pushed.empty());
  EXPECT_TRUE(honest->isConnected());
  EXPECT_EQ(honest->records().size(), 2u);
}

constexpr auto kError = NetDisconnectReason::ProtocolError;

// Nine bytes of a hello reach two bytes into the user id, so the version can be read but the rest
// cannot. C3 opens a two-byte sequence that 28 does not continue. Command 0 is CmdPush, whose
// argument is exactly four bytes, so both two and five are refused; command 1 is CmdSetLabel.
// Arguments of kNetMaxMessageBytes exceed the limit as soon as the message's own header is added.
const HostileCase kHostileGuests[] = {
    {"truncated hello", false, [](const Names&) { return std::vector<Bytes>{Cut(Hello(), 9)}; }, kError, "malformed hello"},
    {"hello of another version", false, [](const Names&) { return std::vector<Bytes>{Hello("M", 99)}; },
     NetDisconnectReason::VersionMismatch, "protocol version 99"},
    {"hello without the magic", false,
     [](const Names&) {
       Bytes b = Hello();
       // Byte 1 is the first of the magic; flipping all its bits makes it differ whatever the
       // magic is.
       b[1] ^= 0xFF;
       return std::vector<Bytes>{b};
     },
     kError, "without the protocol's magic"},
    {"name length past the end", false,
     [](const Names&) {
       // The length sits after type, magic, version and user id: 1 + 4 + 2 + 8 = 15.
       Bytes b = Hello("abc");
       b[15] = 50;  // the length's low byte: 50 claimed, 3 there
       return std::vector<Bytes>{b};
     },
     kError, "malformed hello"},
    {"name not UTF-8", false, [](const Names&) { return std::vector<Bytes>{Hello("\xC3\x28")}; }, kError, "malformed hello"},
    {"name over the cap", false, [](const Names&) { return std::vector<Bytes>{Hello(std::string(65, 'n'))}; }, kError,
     "malformed hello"},
    {"unknown message type", false, [](const Names&) { return std::vector<Bytes>{Bytes{0x7F, 1, 2}}; }, kError,
     "unknown message type 127"},
    {"empty message", false, [](const Names&) { return std::vector<Bytes>{Bytes{}}; }, kError, "empty message"},
    {"command before the hello", false, [](const Names& n) { return std::vector<Bytes>{Command(n.other, 0, I32(5))}; },
     kError, "a command before the hello"},
    {"second hello", true, [](const Names&) { return std::vector<Bytes>{Hello("Again")}; }, kError, "a second hello"},
    {"command through another player's record", true,
     [](const Names& n) { return std::vector<Bytes>{Command(n.other, 0, I32(5))}; }, kError, "of connection"},
    {"command through a record that does not exist", true,
     [](const Names&) { return std::vector<Bytes>{Command(999, 0, I32(5))}; }, kError, "which does not exist"},
    {"command through the host's record", true,
     [](const Names&) { return std::vector<Bytes>{Command(1, 0, I32(5))}; }, kError, "of connection 1"},
    {"record id 0", true,
     [](const Names&) {
       // The record id follows the type byte, low byte first. For id 1 the other three bytes are
       // already zero, so clearing one byte makes the whole id 0.
       Bytes b = Command(1, 0, I32(5));
       b[1] = 0;  // netId 1 -> 0
       return std::vector<Bytes>{b};
     },
     kError, "malformed command"},
    {"unknown command", true, [](const Names& n) { return std::vector<Bytes>{Command(n.own, 99, {})}; }, kError,
     "unknown command 99"},
    {"truncated arguments", true, [](const Names& n) { return std::vector<Bytes>{Command(n.own, 0, {1, 2})}; }, kError,
     "malformed arguments of CmdPush"},
    {"arguments left over", true, [](const Names& n) { return std::vector<Bytes>{Command(n.own, 0, {1, 2, 3, 4, 5})}; },
     kError, "malformed arguments of CmdPush"},
    {"string argument past the end", true,
     [](const Names& n) { return std::vector<Bytes>{Command(n.own, 1, {40, 0, 'a'})}; }, kError,
     "malformed arguments of CmdSetLabel"},
    {"string argument not UTF-8", true,
     [](const Names& n) { return std::vector<Bytes>{Command(n.own, 1, {2, 0, 0xFF, 0xFE})}; }, kError,
     "malformed arguments of CmdSetLabel"},
    {"oversized message", true,
     [](const Names& n) { return std::vector<Bytes>{Command(n.own, 0, Bytes(kNetMaxMessageBytes, 0))}; }, kError,
     "over the size limit"},
    {"a message only the host sends", true,
     [](const Names& n) { return std::vector<Bytes>{EncodeNetMessage(UpdateMessage{n.own, {0, 0, 0, 0, 0, 0, 0, 0}})}; },
     kError, "which only the host sends"},
};

INSTANTIATE_TEST_SUITE_P(Table, NetHostileGuest, ::testing::ValuesIn(kHostileGuests),
                         CaseName<HostileCase>);

// ---- a hostile host

Bytes Spawn(uint32_t netId, uint32_t owner, int32_t score, std::string_view label) {
  // The full form is every field in a fixed order: score, label, then rival, here an empty
  // reference. A label of three bytes gives 4 + (2 + 3) + 5 = 14 bytes.
  NetWriter state;
  state.WriteI32(score);
  state.WriteString(label);
  state.WriteRef({});
  return EncodeNetMessage(SpawnMessage{netId, owner, state.Take()});
}

// The mask says which fields follow. Nothing here checks that the two agree, which lets a case
// claim fields it does not send.
Bytes Delta(uint32_t netId, uint64_t mask, const Bytes& fields) {
  NetWriter delta;
  delta.WriteU64(mask);
  delta.WriteBytes(fields);
  return EncodeNetMessage(UpdateMessage{netId, delta.Take()});
}

// Plain bytes are enough here, unlike for the guests, because the raw host chooses the record ids
// itself.
struct HostileHostCase {
  const char* name;
  bool welcomeFirst;
  std::vector<Bytes> messages;
  const char* logged;
};

class NetHostileHost : public NetTest, public ::testing::WithParamInterface<HostileHostCase> {};

TEST_P(NetHostileHost, IsDroppedLoggedAndLeft) {
  const HostileHostCase& c = GetParam();
  RawEnd raw(0);
  auto client = MakeContext();
  ASSERT_TRUE(client->StartClient("127.0.0.1:" + std::to_string(raw.port()), {7, "Victim"}));
  const auto service = [&] { raw.Service(); };
  // Waiting for the client's first message also guarantees that the raw host has seen the
  // connection and has a peer to send to.
  ASSERT_TRUE(PumpUntil([&] { return raw.received().size() == 1; }, 3000, service));
  EXPECT_TRUE(std::holds_alternative<HelloMessage>(*DecodeNetMessage(raw.received()[0])));
  // Makes the client connection 2 and gives it record 10, owned by connection 1. The cases that
  // follow a welcome build on that record: they update it, spawn it again, or name 11, which was
  // never spawned.
  if (c.welcomeFirst) {
    raw.Send(EncodeNetMessage(WelcomeMessage{2}));
    raw.Send(Spawn(10, 1, 5, "Host"));
    ASSERT_TRUE(PumpUntil([&] { return client->records().size() == 1; }, 3000, service));
  }
  LogCapture log;
  for (const Bytes& message : c.messages) raw.Send(message);
  ASSERT_TRUE(PumpUntil([&] { return raw.disconnectedWith().has_value(); }, 3000, service)) << c.name;
  EXPECT_FALSE(client->isActive());
  EXPECT_EQ(client->lastDisconnectReason(), NetDisconnectReason::ProtocolError);
  EXPECT_EQ(*raw.disconnectedWith(), static_cast<uint32_t>(NetDisconnectReason::ProtocolError));
  EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.name;
  // Record 10 from the setup has to go as well: a client that leaves keeps nothing of the room.
  EXPECT_TRUE(client->records().empty());
}

// Bit 5 is no field of TestRecord, so that delta is refused even though its score is well formed.
// The delta cut short claims score and label but carries only the score's four bytes. The spawn
// cut to 15 bytes still yields its record id, which the log names, but not its whole state. A
// command that arrives from the host is logged as an error, while a client's own misdirected call
// is only a warning.
const HostileHostCase kHostileHosts[] = {
    {"delta with unknown mask bits", true, {Delta(10, TestRecord::kScoreBit | (1u << 5), I32(9))},
     "a malformed delta of record 10"},
    {"delta cut short", true, {Delta(10, TestRecord::kScoreBit | TestRecord::kLabelBit, I32(9))},
     "a malformed delta of record 10"},
    {"delta of an unknown record", true, {Delta(11, TestRecord::kScoreBit, I32(9))},
     "an update of record 11, which does not exist"},
    {"full form cut short", true, {Cut(Spawn(12, 3, 1, "Cut"), 15)}, "a malformed full form of record 12"},
    {"second spawn", true, {Spawn(10, 1, 9, "Again")}, "a second spawn of record 10"},
    {"second welcome", true, {EncodeNetMessage(WelcomeMessage{3})}, "a second welcome"},
    {"end of an unknown record", true, {EncodeNetMessage(DestroyMessage{11})}, "which does not exist"},
    {"a command", true, {Command(10, 0, I32(1))}, "Command CmdPush called on client."},
    {"a hello", true, {Hello()}, "a hello, which only guests send"},
    {"spawn before the welcome", false, {Spawn(10, 1, 5, "Host")}, "a spawn message before the welcome"},
    {"unknown message type", false, {Bytes{0}}, "unknown message type 0"},
};

INSTANTIATE_TEST_SUITE_P(Table, NetHostileHost, ::testing::ValuesIn(kHostileHosts),
                         CaseName<HostileHostCase>);

TEST_F(NetTest, AGuestThatNeverSaysHelloIsDroppedInTime) {
  NetSettings quick = TestNetSettings();
  // Short, so the test need not sit out the usual limit. The raw end connects but never calls
  // Send, so only this timer can end it.
  quick.handshakeTimeoutMs = 50;
  auto host = MakeContext(quick);
  ASSERT_TRUE(host->StartHost(2, 0, {1, "Host"}, "127.0.0.1"));
  RawEnd raw(host->port());
  LogCapture log;
  ASSERT_TRUE(PumpUntil([&] { return raw.disconnectedWith().has_value(); }, 5000, [&] { raw.Service(); }));
  EXPECT_EQ(*raw.disconnectedWith(), static_cast<uint32_t>(NetDisconnectReason::HandshakeTimeout));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no hello in time"));
  // A connection gets its record only after its hello, so just the host's own was ever there.
  EXPECT_EQ(host->records().size(), 1u);
}

TEST_F(NetTest, AGuestThatGoesSilentIsDroppedAfterThePeerTimeout) {
  NetSettings quick = TestNetSettings();
  quick.peerTimeoutMs = 200;
  auto host = MakeContext(quick);
  ASSERT_TRUE(host->StartHost(4, 0, {1, "Host"}, "127.0.0.1"));
  auto honest = Join(*host, 2001, "Alice");
  // Held by pointer so that it can be destroyed in the middle of the test.
  auto raw = std::make_unique<RawEnd>(host->port());
  ASSERT_TRUE(PumpUntil([&] { return raw->connected(); }, 3000, [&] { raw->Service(); }));
  raw->Send(Hello());
  // Alice must have seen the third record first, or its removal on her side would prove nothing.
  ASSERT_TRUE(PumpUntil([&] { return honest->records().size() == 3; }, 3000, [&] { raw->Service(); }));
  raw.reset();  // gone without a word, as a killed process goes
  LogCapture log;
  // The wait is far longer than the 200 ms timeout because ENet notices a silent peer only through
  // reliable packets, pings included, that go unacknowledged.
  ASSERT_TRUE(PumpUntil([&] { return host->records().size() == 2 && honest->records().size() == 2; }, 20000));
  // Logged as information and not as an error: falling silent counts as leaving, not as breaking
  // the protocol.
  EXPECT_TRUE(log.Contains(LogLevel::Info, "left (the other side stopped answering)"));
  EXPECT_TRUE(honest->isConnected());
}

}  // namespace
}  // namespace engine::testing
