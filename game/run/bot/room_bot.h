// The bot's side of an online room (`--host N` / `--join ADDR` with --autoplay): it opens or joins the room
// through the networking manager, readies itself, and, as host, starts the match once every player has joined
// and is ready; then it lets the run begin once every player has followed into the match. After the match a
// host stays until its guests have gone (at most half a minute), so that leaving first cuts nobody short.
#pragma once

#include <cstdint>
#include <string>

#include "game/online/network_manager.h"

namespace engine {
class NetworkContext;
}

namespace game {

struct OnlineSetup {
  int32_t hostPlayers = 0;  // the room's size when hosting, else 0
  uint16_t port = NetworkManager::kDefaultPort;
  std::string join;              // the address or room id a guest joins
  int32_t preparationSeconds = 5;  // the host's preparation time per layer
  bool hosting() const { return hostPlayers > 0; }
};

class RoomBot {
 public:
  // Real seconds a guest waits for the room to answer, and anyone for the match to start.
  static constexpr double kJoinSeconds = 15, kRoomSeconds = 120;
  // Real seconds a host waits after its match for its guests to leave.
  static constexpr double kCloseSeconds = 30;

  // Opens (host) or joins (guest) the room. False, with `error` for the player, when that cannot start.
  bool Open(const OnlineSetup& setup, std::string& error);
  // One frame in the room: true once this process's run of the match may begin. `error` is set when the room
  // cannot be reached, is lost or never starts.
  bool Step(std::string& error);
  // Still in the room, with its own player record.
  bool Connected() const;
  // After this player's match: true once it may quit.
  bool MayQuit();
  void Leave();

 private:
  NetworkManager* manager_ = nullptr;
  OnlineSetup setup_;
  double openedAt_ = 0, closingSince_ = 0;
  bool readied_ = false, joinedMatch_ = false, hadRecord_ = false;

  engine::NetworkContext* network() const;
};

}  // namespace game
