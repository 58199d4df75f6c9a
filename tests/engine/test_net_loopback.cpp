// A host with its own local client and guests on 127.0.0.1, all in this process: joining, replication, commands,
// leaving, kicking, the connection limit.
#include <enet/enet.h>

#include <set>

#include "engine/core/log.h"
#include "support/net_fixture.h"

namespace engine::testing {
namespace {

// Members are destroyed in reverse order of declaration, so Bob and Alice go before the host they
// are connected to.
class NetLoopback : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    // The limit includes the host, so with Alice and Bob in the room one place stays free for a
    // late guest.
    host = MakeHost(4);
    alice = Join(*host, 2001, "Alice");
    bob = Join(*host, 2002, "Bob");
    // Alice joined before Bob and learns of his record only later. Waiting until all three see
    // three records lets the tests use RecordOf without checking for null; if the wait fails, the
    // test body does not run.
    ASSERT_TRUE(PumpUntil([&] { return host->records().size() == 3 && alice->records().size() == 3 &&
                                       bob->records().size() == 3; }));
  }
  std::unique_ptr<NetworkContext> host, alice, bob;
};

TEST_F(NetLoopback, EveryProcessHasOneRecordPerConnection) {
  EXPECT_EQ(host->connectionCount(), 3);
  EXPECT_EQ(host->maxConnections(), 4);
  EXPECT_EQ(host->localConnectionId(), 1u);
  // A set drops duplicates, so a size of three proves the connection ids differ.
  const std::set<uint32_t> connections = {1, alice->localConnectionId(), bob->localConnectionId()};
  ASSERT_EQ(connections.size(), 3u);
  for (NetworkContext* context : {host.get(), alice.get(), bob.get()}) {
    std::set<uint32_t> owners;
    int local = 0;
    for (NetworkRecord* r : context->records()) {
      owners.insert(r->connectionId());
      local += r->isLocalRecord() ? 1 : 0;
      EXPECT_EQ(r->isServer(), context == host.get());
    }
    EXPECT_EQ(owners, connections);
    // Each process sees three records but exactly one as its own, and localRecord() must be that
    // one.
    EXPECT_EQ(local, 1);
    ASSERT_NE(context->localRecord(), nullptr);
    EXPECT_EQ(context->localRecord()->connectionId(), context->localConnectionId());
    // The host named every record after its connection's hello, and everyone sees the same names.
    EXPECT_EQ(RecordOf(*context, 1)->label(), "Host");
    EXPECT_EQ(RecordOf(*context, alice->localConnectionId())->label(), "Alice");
    EXPECT_EQ(RecordOf(*context, bob->localConnectionId())->label(), "Bob");
  }
  ASSERT_NE(host->IdentityOf(alice->localConnectionId()), nullptr);
  EXPECT_EQ(host->IdentityOf(alice->localConnectionId())->userId, 2001u);
}

TEST_F(NetLoopback, RecordsOutliveSceneLoads) {
  SceneManager::RegisterScene("Layer", [](Scene&) { GameObject::Create("floor"); });
  const std::vector<NetworkRecord*> before = alice->records();
  SceneManager::LoadScene("Layer");
  Step(2);
  // The registry outlives this test, so it is cleared before the ASSERT below, which could leave
  // the function early.
  SceneManager::ClearRegistry();
  ASSERT_EQ(SceneManager::GetActiveScene().name(), "Layer");
  EXPECT_EQ(alice->records(), before);
  // Equal pointers alone would not show a destroyed object, so each record is asked whether it is
  // alive.
  for (NetworkRecord* r : before) EXPECT_TRUE(r->alive());
  // Survival is not enough: a new value from the host must still reach the same record.
  RecordOf(*host, alice->localConnectionId())->set_score(3);
  EXPECT_TRUE(PumpUntil([&] { return Local(*alice)->score() == 3; })) << "and stay in the room";
}

TEST_F(NetLoopback, HostChangesReachEveryClientAndALateGuestGetsThemWhole) {
  TestRecord* aliceOnHost = RecordOf(*host, alice->localConnectionId());
  aliceOnHost->set_score(7);
  aliceOnHost->set_rival(NetworkContext::RefTo(RecordOf(*host, bob->localConnectionId())));
  ASSERT_TRUE(PumpUntil([&] { return Local(*alice)->score() == 7 && Local(*alice)->rival(); }));
  EXPECT_EQ(RecordOf(*bob, alice->localConnectionId())->score(), 7);
  // The reference resolves, in each process, to that process's own copy of Bob's record.
  EXPECT_EQ(Local(*alice)->rival(), RecordOf(*alice, bob->localConnectionId()));
  EXPECT_EQ(RecordOf(*bob, alice->localConnectionId())->rival(), Local(*bob));

  // Carol was not there when the score and rival changed, so she cannot have had those deltas; the
  // values must come with the full form sent on joining.
  auto carol = Join(*host, 2003, "Carol");
  TestRecord* aliceOnCarol = RecordOf(*carol, alice->localConnectionId());
  ASSERT_NE(aliceOnCarol, nullptr);
  EXPECT_EQ(aliceOnCarol->score(), 7);
  EXPECT_EQ(aliceOnCarol->label(), "Alice");
  EXPECT_EQ(aliceOnCarol->rival(), RecordOf(*carol, bob->localConnectionId()));
}

TEST_F(NetLoopback, AnEqualWriteSendsNoDelta) {
  const Ref<TestRecord> aliceOnHost(RecordOf(*host, alice->localConnectionId()));
  aliceOnHost->set_score(5);
  // The baseline below is only meaningful once the first change has gone out, so wait until Alice
  // has it.
  ASSERT_TRUE(PumpUntilOn(Ref<TestRecord>(Local(*alice)), [](const TestRecord& r) { return r.score() == 5; }));
  ASSERT_TRUE(aliceOnHost) << "Alice's record on the host went";
  const uint64_t sent = host->traffic().messagesSent;
  aliceOnHost->set_score(5);
  aliceOnHost->set_label("Alice");
  // A setter compares before it marks: score is already 5, and the label has been "Alice" since
  // the hello. Nothing is dirty, so there is no delta to send.
  EXPECT_EQ(aliceOnHost->dirtyMask(), 0u);
  Settle();
  EXPECT_EQ(host->traffic().messagesSent, sent);
  ASSERT_TRUE(aliceOnHost) << "Alice's record on the host went";
  aliceOnHost->set_score(6);
  Settle(2);
  // Alice and Bob each get one message; the host's own local client uses the host's record
  // directly and costs none.
  EXPECT_EQ(host->traffic().messagesSent, sent + 2) << "one delta to each guest";
}

TEST_F(NetLoopback, OwnerCommandsArriveInOrderAndComeBackAsFields) {
  // All 200 calls are made without a step between them, so they queue up together and the order
  // has to survive that.
  for (int32_t i = 1; i <= 200; ++i) Local(*alice)->CmdPush(i);
  const Ref<TestRecord> aliceOnHost(RecordOf(*host, alice->localConnectionId()));
  ASSERT_TRUE(PumpUntilOn(aliceOnHost, [](const TestRecord& r) { return r.pushed.size() == 200; }));
  for (int32_t i = 1; i <= 200; ++i) EXPECT_EQ(aliceOnHost->pushed[static_cast<size_t>(i - 1)], i);
  // The command changes the record on the host only; Bob learns of it through the replicated
  // score, which ends at 200.
  ASSERT_TRUE(PumpUntil([&] { return RecordOf(*bob, alice->localConnectionId())->score() == 200; }));

  // The host's own commands run at once on its own record.
  Local(*host)->CmdPush(9);
  EXPECT_EQ(Local(*host)->pushed, std::vector<int32_t>{9});
}

TEST_F(NetLoopback, ACommandThroughAnotherPlayersRecordIsNotSent) {
  LogCapture log;
  const uint64_t sent = alice->traffic().messagesSent;
  // Ownership is checked on the calling side: the call logs a warning and the message count stays
  // the same, so the host has nothing to refuse.
  RecordOf(*alice, bob->localConnectionId())->CmdPush(3);
  RecordOf(*host, bob->localConnectionId())->CmdPush(4);  // the host owns only its own record too
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Command CmdPush called on client."));
  EXPECT_EQ(alice->traffic().messagesSent, sent);
  Settle();
  EXPECT_TRUE(RecordOf(*host, bob->localConnectionId())->pushed.empty());
  EXPECT_EQ(RecordOf(*host, bob->localConnectionId())->score(), 0);
}

TEST_F(NetLoopback, ARefusedValueChangesNothingAndTheSenderStays) {
  // The label is 37 bytes and the rival names no record, but both commands are well formed. A
  // value the record refuses is ignored, whereas arguments that cannot be decoded cost the sender
  // its connection.
  Local(*alice)->CmdSetLabel("a label far longer than sixteen bytes");
  Local(*alice)->CmdSetRival({999, 0});  // no such record
  // Serves as a marker: commands run in order, so once this push has arrived the two before it
  // have been dealt with, and the unchanged fields are not just late.
  Local(*alice)->CmdPush(1);
  const Ref<TestRecord> aliceOnHost(RecordOf(*host, alice->localConnectionId()));
  ASSERT_TRUE(PumpUntilOn(aliceOnHost, [](const TestRecord& r) { return r.pushed.size() == 1; }));
  EXPECT_EQ(aliceOnHost->label(), "Alice");
  EXPECT_EQ(aliceOnHost->rivalRef(), NetRecordRef{});
  EXPECT_TRUE(alice->isConnected());
}

TEST_F(NetLoopback, ALeavingGuestsRecordGoesEverywhere) {
  // Kept now because the id is needed after Bob has stopped.
  const uint32_t bobId = bob->localConnectionId();
  RecordOf(*host, alice->localConnectionId())->set_rival(NetworkContext::RefTo(RecordOf(*host, bobId)));
  ASSERT_TRUE(PumpUntil([&] { return Local(*alice)->rival() != nullptr; }));
  const Ref<TestRecord> kept(RecordOf(*alice, bobId));
  bob->Stop();
  EXPECT_FALSE(bob->isActive());
  EXPECT_TRUE(bob->records().empty());
  ASSERT_TRUE(PumpUntil([&] { return host->records().size() == 2 && alice->records().size() == 2; }));
  EXPECT_EQ(RecordOf(*host, bobId), nullptr);
  EXPECT_EQ(RecordOf(*alice, bobId), nullptr);
  EXPECT_EQ(Local(*alice)->rival(), nullptr) << "a reference to a record that is gone resolves to none";
  // The record leaves the list and the lookups first; its object is destroyed by the next step,
  // which is why the Ref is checked only after it.
  Step();
  EXPECT_FALSE(kept) << "the record's object is destroyed";
  EXPECT_EQ(host->connectionCount(), 2);
}

TEST_F(NetLoopback, StoppingTheHostEndsEveryClient) {
  host->Stop();
  EXPECT_FALSE(host->isActive());
  EXPECT_TRUE(host->records().empty());
  // The host's side is cleared within Stop(), but the clients have to be pumped before they learn
  // of it. The reason they then report shows that the host told them and that they did not time
  // out.
  ASSERT_TRUE(PumpUntil([&] { return !alice->isActive() && !bob->isActive(); }));
  for (NetworkContext* client : {alice.get(), bob.get()}) {
    EXPECT_EQ(client->lastDisconnectReason(), NetDisconnectReason::HostStopped);
    EXPECT_TRUE(client->records().empty());
    EXPECT_EQ(client->localRecord(), nullptr);
  }
}

TEST_F(NetLoopback, TheHostKicksAGuestButNotItself) {
  LogCapture log;
  const uint32_t bobId = bob->localConnectionId();
  // Connection 1 is the host's own; the call returns false and changes nothing, which the record
  // count at the end confirms.
  EXPECT_FALSE(host->Disconnect(1));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "the host's own connection cannot be disconnected"));
  EXPECT_TRUE(host->Disconnect(bobId));
  // No pump in between: the record is gone from the host by the time Disconnect returns. Bob and
  // Alice only find out once messages flow.
  EXPECT_EQ(RecordOf(*host, bobId), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return !bob->isActive() && RecordOf(*alice, bobId) == nullptr; }));
  EXPECT_EQ(bob->lastDisconnectReason(), NetDisconnectReason::Kicked);
  EXPECT_EQ(host->records().size(), 2u);
  EXPECT_TRUE(alice->isConnected());
}

TEST_F(NetLoopback, TheConnectionLimitRefusesOneGuestTooMany) {
  auto carol = Join(*host, 2003, "Carol");
  ASSERT_TRUE(carol->isConnected());
  LogCapture log;
  // Host, Alice, Bob and Carol fill the four places. Join returns a context even when it is
  // refused, so the refusal is read from Dave's state.
  auto dave = Join(*host, 2004, "Dave");
  EXPECT_FALSE(dave->isActive());
  EXPECT_EQ(dave->lastDisconnectReason(), NetDisconnectReason::RoomFull);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "the room is full"));
  EXPECT_EQ(host->connectionCount(), 4);
  EXPECT_EQ(host->records().size(), 4u);
}

class NetConnect : public NetTest {};

TEST_F(NetConnect, NobodyAtTheAddressEndsAsUnreachable) {
  // A port that was free a moment ago: bind it, read it, give it back.
  ASSERT_EQ(enet_initialize(), 0);
  ENetAddress any{};
  enet_address_set_host_ip(&any, "127.0.0.1");
  ENetHost* probe = enet_host_create(&any, 1, 1, 0, 0);
  ASSERT_NE(probe, nullptr);
  ENetAddress bound{};
  enet_socket_get_address(probe->socket, &bound);
  // The probe must be closed before the client starts, or its socket would still hold the port.
  enet_host_destroy(probe);

  NetSettings quick = TestNetSettings();
  quick.peerTimeoutMs = 100;
  auto client = MakeContext(quick);
  LogCapture log;
  // Starting succeeds because the address is well formed. Whether anybody is there shows only
  // later, so the client is active but not connected until the timeout ends it.
  ASSERT_TRUE(client->StartClient("127.0.0.1:" + std::to_string(bound.port), {1, "Nobody"}));
  EXPECT_TRUE(client->isActive());
  EXPECT_FALSE(client->isConnected());
  ASSERT_TRUE(PumpUntil([&] { return !client->isActive(); }, 20000));
  EXPECT_EQ(client->lastDisconnectReason(), NetDisconnectReason::Unreachable);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "nobody answered at the address"));
}

TEST_F(NetConnect, OnlyAnIpv4AddressWithAPortIsTried) {
  struct Case {
    const char* text;
    bool accepted;
  };
  const Case cases[] = {
      {"127.0.0.1:7777", true},  {"10.0.0.255:1", true},     {"127.0.0.1", false},      {"localhost:7777", false},
      {"127.0.0.1:0", false},    {"127.0.0.1:65536", false}, {"256.0.0.1:7777", false}, {"127.0.0.01:7777", false},
      {" 127.0.0.1:7777", false}, {"127.0.0.1:+77", false},  {"1.2.3:7777", false},     {"1.2.3.4.5:7777", false},
      {"76561198000000000", false}, {"", false},
  };
  for (const Case& c : cases) {
    auto client = MakeContext();
    LogCapture log;
    // The result tells only whether the text was accepted; no connection is awaited, so the
    // accepted addresses need nobody behind them.
    EXPECT_EQ(client->StartClient(c.text, {1, "x"}), c.accepted) << c.text;
    EXPECT_EQ(client->isActive(), c.accepted) << c.text;
    EXPECT_EQ(log.Contains(LogLevel::Error, "is not an address of the form a.b.c.d:port"), !c.accepted) << c.text;
  }
}

TEST_F(NetConnect, AHostAloneHasItsOwnRecordAndIsConnected) {
  auto host = MakeHost(1);
  ASSERT_TRUE(host->isActive());
  EXPECT_TRUE(host->isConnected());
  EXPECT_TRUE(host->isServer());
  EXPECT_NE(host->port(), 0);
  ASSERT_NE(host->localRecord(), nullptr);
  EXPECT_TRUE(host->localRecord()->isLocalRecord());
  EXPECT_EQ(host->connectionCount(), 1);
  // A room of one takes nobody else.
  auto guest = Join(*host, 5, "Guest");
  EXPECT_EQ(guest->lastDisconnectReason(), NetDisconnectReason::RoomFull);
  // A second host on the same port is refused.
  LogCapture log;
  auto other = MakeContext();
  // The first host is still running and holds the port, so the second cannot bind it.
  EXPECT_FALSE(other->StartHost(2, host->port(), {1, "Other"}, "127.0.0.1"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot host on 127.0.0.1:"));
}

}  // namespace
}  // namespace engine::testing
