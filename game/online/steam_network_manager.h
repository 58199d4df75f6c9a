// The storefront's host and join buttons: hosting shows the player's own user id for the others to type; joining
// takes a typed user id (decimal, 64-bit) and connects to the room that user hosts.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/input_field.h"
#include "game/online/network_manager.h"

namespace game {

class SteamNetworkManager : public engine::Component {
 public:
  engine::Ref<engine::InputField> steamIdInputField;
  engine::Ref<NetworkManager> networkManager;  // when not given, the one tagged "NetworkManager" at start

  void Start() override;
  void CreateServer();
  void ConnectToServer();
};

}  // namespace game
