// Networking tests: a small networked record with three synchronised fields and three commands, contexts that
// make it, and a bounded pump that steps the runtime (every started context pumps in its frame hooks) until a
// condition holds.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/net/network_context.h"
#include "engine/net/network_record.h"
#include "support/scene_fixture.h"

namespace engine::testing {

class TestRecord : public NetworkRecord {
 public:
  static constexpr uint64_t kScoreBit = 1u << 0;
  static constexpr uint64_t kLabelBit = 1u << 1;
  static constexpr uint64_t kRivalBit = 1u << 2;
  static constexpr uint64_t kAllBits = kScoreBit | kLabelBit | kRivalBit;
  static constexpr std::size_t kMaxLabelBytes = 16;
  enum Command : uint16_t { kPush, kSetLabel, kSetRival };

  int32_t score() const { return score_; }
  const std::string& label() const { return label_; }
  NetRecordRef rivalRef() const { return rival_; }
  NetworkRecord* rival() const { return context() ? context()->Resolve(rival_) : nullptr; }

  void set_score(int32_t v) { Set(score_, v, kScoreBit); }
  void set_label(std::string v) { Set(label_, std::move(v), kLabelBit); }
  void set_rival(NetRecordRef v) { Set(rival_, v, kRivalBit); }

  // The host's list of the values pushed through this record, in the order they arrived.
  std::vector<int32_t> pushed;

  void CmdPush(int32_t value) {
    NetWriter args;
    args.WriteI32(value);
    CallCommand(kPush, args);
  }
  void CmdSetLabel(std::string_view text) {
    NetWriter args;
    args.WriteString(text);
    CallCommand(kSetLabel, args);
  }
  void CmdSetRival(NetRecordRef ref) {
    NetWriter args;
    args.WriteRef(ref);
    CallCommand(kSetRival, args);
  }

  void SerializeSyncVars(NetWriter& w, bool forceAll) const override {
    const uint64_t mask = forceAll ? kAllBits : dirtyMask();
    if (!forceAll) w.WriteU64(mask);
    if (mask & kScoreBit) w.WriteI32(score_);
    if (mask & kLabelBit) w.WriteString(label_);
    if (mask & kRivalBit) w.WriteRef(rival_);
  }

  bool DeserializeSyncVars(NetReader& r, bool initialState) override {
    uint64_t mask = kAllBits;
    if (!initialState && (!r.ReadU64(mask) || (mask & ~kAllBits) != 0)) return false;
    int32_t score = score_;
    std::string label = label_;
    NetRecordRef rival = rival_;
    if (mask & kScoreBit) r.ReadI32(score);
    if (mask & kLabelBit) r.ReadString(label, kMaxLabelBytes);
    if (mask & kRivalBit) r.ReadRef(rival);
    if (!r.Finished()) return false;
    score_ = score;
    label_ = std::move(label);
    rival_ = rival;
    return true;
  }

  std::span<const NetCommand> commands() const override {
    static constexpr NetCommand kCommands[] = {
        {"CmdPush", &RunPush}, {"CmdSetLabel", &RunSetLabel}, {"CmdSetRival", &RunSetRival}};
    return kCommands;
  }

 private:
  template <class T>
  void Set(T& field, T value, uint64_t bit) {
    if (field == value) return;
    field = std::move(value);
    SetDirtyBit(bit);
  }
  static CommandResult RunPush(NetworkRecord& target, NetReader& args) {
    int32_t value = 0;
    args.ReadI32(value);
    if (!args.Finished()) return CommandResult::Malformed;
    auto& record = static_cast<TestRecord&>(target);
    record.pushed.push_back(value);
    record.set_score(value);
    return CommandResult::Done;
  }
  static CommandResult RunSetLabel(NetworkRecord& target, NetReader& args) {
    std::string text;
    args.ReadString(text);
    if (!args.Finished()) return CommandResult::Malformed;
    if (text.size() > kMaxLabelBytes) return CommandResult::Refused;
    static_cast<TestRecord&>(target).set_label(std::move(text));
    return CommandResult::Done;
  }
  static CommandResult RunSetRival(NetworkRecord& target, NetReader& args) {
    NetRecordRef ref;
    args.ReadRef(ref);
    if (!args.Finished()) return CommandResult::Malformed;
    if (ref.netId != 0 && !target.context()->Resolve(ref)) return CommandResult::Refused;
    static_cast<TestRecord&>(target).set_rival(ref);
    return CommandResult::Done;
  }

  int32_t score_ = 0;
  std::string label_;
  NetRecordRef rival_;
};

inline NetworkRecord* MakeTestRecord(const NetSpawn& spawn) {
  GameObject* go = GameObject::Create("Record " + std::to_string(spawn.connectionId));
  auto* record = go->AddComponent<TestRecord>();
  // The host names each record after the name its connection joined with.
  if (spawn.identity) record->set_label(spawn.identity->displayName);
  return record;
}

inline NetSettings TestNetSettings() {
  NetSettings s;
  s.peerTimeoutMs = 2000;
  s.handshakeTimeoutMs = 2000;
  return s;
}

class NetTest : public SceneTest {
 protected:
  // What the contexts of a test make for each connection.
  NetworkContext::RecordFactory recordFactory = &MakeTestRecord;

  std::unique_ptr<NetworkContext> MakeContext(NetSettings settings = TestNetSettings()) {
    return std::make_unique<NetworkContext>(recordFactory, settings);
  }
  // A host on an ephemeral port of 127.0.0.1.
  std::unique_ptr<NetworkContext> MakeHost(int maxConnections, std::string name = "Host") {
    auto host = MakeContext();
    EXPECT_TRUE(host->StartHost(maxConnections, 0, {1000, std::move(name)}, "127.0.0.1"));
    return host;
  }
  static std::string AddressOf(const NetworkContext& host) { return "127.0.0.1:" + std::to_string(host.port()); }
  // A client that has joined `host` (or has given up trying).
  std::unique_ptr<NetworkContext> Join(const NetworkContext& host, uint64_t userId, std::string name) {
    auto client = MakeContext();
    EXPECT_TRUE(client->StartClient(AddressOf(host), {userId, std::move(name)}));
    NetworkContext* raw = client.get();
    PumpUntil([raw] { return !raw->isActive() || raw->localRecord() != nullptr; });
    return client;
  }

  // Steps frames (pumping every started context) until `done` holds; false when it never did within the bound.
  // The sleep lets the loopback socket deliver; nothing here depends on how long a frame took.
  template <class Done>
  bool PumpUntil(Done done, int maxFrames = 3000, const std::function<void()>& alsoEachFrame = {}) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Step();
      if (alsoEachFrame) alsoEachFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  // PumpUntil for a record held across the frames: `done` is asked of the record `held` names, and the pump fails,
  // saying so, as soon as that record is gone (its connection failed or left), so a test never reads a lost record.
  template <class Record, class Done>
  ::testing::AssertionResult PumpUntilOn(const Ref<Record>& held, Done done, int maxFrames = 3000,
                                         const std::function<void()>& alsoEachFrame = {}) {
    if (PumpUntil([&] { return !held || done(*held); }, maxFrames, alsoEachFrame) && held)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << (held ? "the condition did not hold within the frames"
                                                  : "the record went during the pump");
  }
  // A few frames for messages in flight to land, where nothing visible is expected to change.
  void Settle(int frames = 20, const std::function<void()>& alsoEachFrame = {}) {
    PumpUntil([] { return false; }, frames, alsoEachFrame);
  }

  template <class Record = TestRecord>
  static Record* RecordOf(const NetworkContext& context, uint32_t connectionId) {
    for (NetworkRecord* r : context.records())
      if (r->connectionId() == connectionId) return static_cast<Record*>(r);
    return nullptr;
  }
  template <class Record = TestRecord>
  static Record* Local(const NetworkContext& context) {
    return static_cast<Record*>(context.localRecord());
  }
};

}  // namespace engine::testing
