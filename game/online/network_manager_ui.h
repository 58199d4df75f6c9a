// The room's screens on the networking manager's object (tagged "NetworkManager"), which lives for the whole
// program run as a room's players do: the room page and the parent of its rows. Each player record adds its own
// row when it starts.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

class NetworkManagerUI : public engine::Component {
 public:
  engine::Ref<engine::GameObject> page_Room;   // carries RoomConfig
  engine::Ref<engine::GameObject> playerList;  // parent of the room rows
  std::string playerShow = "Prefabs/PlayerShow";  // the template of a room row

  // The one on the object tagged "NetworkManager", or none.
  static NetworkManagerUI* Find();
};

}  // namespace game
