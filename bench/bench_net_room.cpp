// An online room of 8 players (a host and 7 guests on the loopback, all in this process) playing layers of the
// battle mode's traffic: each layer every player enters it, sends its cards after the preparation, picks its
// rival and its loss, and half of them lose health. Frames are 1/60 s of game time; a layer is 30 s of
// preparation and 20 s of fight.
//   BM_RoomLayers: per player, what the host sent and received per second of game time
//                  ("bytes_per_player_s", "messages_per_player_s"): the messages themselves, without UDP and
//                  ENet headers, acknowledgements and ENet's own pings (one per peer every 0.5 s).
//   BM_HostFrame:  the host's own frame (events in, commands run, deltas out) with every guest changing a field
//                  every frame, the busiest a room gets; "s" is the host's time per frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/net/network_context.h"
#include "game/online/player.h"

namespace {

constexpr int kPlayers = 8;
constexpr int kFramesPerSecond = 60;
constexpr int kPreparationFrames = 30 * kFramesPerSecond;
constexpr int kLayerFrames = 50 * kFramesPerSecond;

struct Room {
  std::unique_ptr<engine::NetworkContext> host;
  std::vector<std::unique_ptr<engine::NetworkContext>> guests;

  Room() {
    bench::UseThrowawayDataFolder();
    engine::Debug::SetConsoleEnabled(false);
    engine::Runtime::Reset();
    host = std::make_unique<engine::NetworkContext>(&game::Player::Create);
    host->StartHost(kPlayers, 0, {1, "Host"}, "127.0.0.1");
    const std::string address = "127.0.0.1:" + std::to_string(host->port());
    for (int i = 1; i < kPlayers; ++i) {
      guests.push_back(std::make_unique<engine::NetworkContext>(&game::Player::Create));
      guests.back()->StartClient(address, {static_cast<uint64_t>(100 + i), "Guest " + std::to_string(i)});
    }
    for (int frame = 0; frame < 10000 && !Full(); ++frame) Step();
  }
  ~Room() {
    guests.clear();
    host.reset();
    engine::Runtime::Reset();
    engine::Debug::SetConsoleEnabled(true);
  }
  bool Full() const {
    for (const auto& g : guests)
      if (game::Player::allPlayers(*g).size() != kPlayers) return false;
    return game::Player::allPlayers(*host).size() == kPlayers;
  }
  static void Step() { engine::Runtime::Get().Step(1.0 / kFramesPerSecond); }
  std::vector<engine::NetworkContext*> All() const {
    std::vector<engine::NetworkContext*> all{host.get()};
    for (const auto& g : guests) all.push_back(g.get());
    return all;
  }
};

void PlayLayerFrame(const Room& room, int layer, int frame) {
  int seat = 0;
  for (engine::NetworkContext* c : room.All()) {
    game::Player* me = game::Player::GetLocalPlayer(*c);
    if (!me) continue;
    if (frame == 0) me->CmdCurrentRound(layer);
    if (frame == kPreparationFrames) me->CmdSendCards(101, layer, 3, {10011, 10021, 0, 0, 0, 0, 0, 0, 0});
    if (frame == kPreparationFrames + 1) {
      me->CmdCurrentCombatRound(layer, game::Player::GetNonLocalPlayer(*c));
      me->CmdSendShowCards();
      me->CmdDamage(3);
    }
    if (frame == kLayerFrames - 1 && seat % 2 == 0) me->CmdDeductHealth(3);
    ++seat;
  }
}

void BM_RoomLayers(benchmark::State& state) {
  Room room;
  if (!room.Full()) return state.SkipWithError("the room did not fill");
  for (engine::NetworkContext* c : room.All()) game::Player::GetLocalPlayer(*c)->Combat(true);
  const engine::NetTraffic before = room.host->traffic();
  int layers = 0;
  for (auto _ : state) {
    ++layers;
    for (int frame = 0; frame < kLayerFrames; ++frame) {
      PlayLayerFrame(room, layers, frame);
      Room::Step();
    }
  }
  const engine::NetTraffic& after = room.host->traffic();
  const double playerSeconds = static_cast<double>(kPlayers) * layers * kLayerFrames / kFramesPerSecond;
  const auto bytes = (after.bytesSent - before.bytesSent) + (after.bytesReceived - before.bytesReceived);
  const auto messages =
      (after.messagesSent - before.messagesSent) + (after.messagesReceived - before.messagesReceived);
  state.counters["bytes_per_player_s"] = static_cast<double>(bytes) / playerSeconds;
  state.counters["messages_per_player_s"] = static_cast<double>(messages) / playerSeconds;
}
BENCHMARK(BM_RoomLayers)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HostFrame(benchmark::State& state) {
  Room room;
  if (!room.Full()) return state.SkipWithError("the room did not fill");
  int32_t tick = 0;
  for (auto _ : state) {
    ++tick;
    for (const auto& g : room.guests) game::Player::GetLocalPlayer(*g)->CmdCurrentRound(tick);
    for (const auto& g : room.guests) g->Flush();
    const auto start = std::chrono::steady_clock::now();
    room.host->Pump();
    room.host->Flush();
    const auto end = std::chrono::steady_clock::now();
    for (const auto& g : room.guests) g->Pump();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}
BENCHMARK(BM_HostFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
