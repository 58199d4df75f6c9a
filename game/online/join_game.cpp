/*
 * Wires a button so that a click hands the typed text to the networking manager and starts a
 * client; an empty field or a missing manager is logged and nothing is joined.
 */
#include "game/online/join_game.h"

#include "engine/core/log.h"
#include "game/online/network_manager.h"

namespace game {

void JoinGame::Start() {
  // The listener tests its Ref before the call, so a click that finds the component gone does
  // nothing.
  if (joinButton) joinButton->onClick.AddListener([self = engine::Ref<JoinGame>(this)] {
    if (self) self->JoinHost();
  });
}

void JoinGame::JoinHost() {
  const std::string text = ipAddressInputField ? ipAddressInputField->text() : std::string();
  if (text.empty()) {
    engine::Debug::LogError("IP address is empty");
    return;
  }
  NetworkManager* manager = NetworkManager::Find();
  if (!manager) {
    engine::Debug::LogError("JoinGame: there is no networking manager to join with.");
    return;
  }
  // Unchanged: what it means is the networking manager's matter.
  manager->networkAddress = text;
  manager->StartClient();
}

}  // namespace game
