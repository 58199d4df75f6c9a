/*
 * Starts the networking manager as host or as client, with the user id serving as the room's
 * address.
 */
#include "game/online/steam_network_manager.h"

#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/io/printable_text.h"
#include "game/online/steam_manager.h"

namespace game {

void SteamNetworkManager::Start() {
  if (!networkManager) networkManager = NetworkManager::Find();
}

void SteamNetworkManager::CreateServer() {
  if (!networkManager) {
    engine::Debug::LogError("SteamNetworkManager: there is no networking manager to host with.");
    return;
  }
  networkManager->StartHost();
  // Hosting goes ahead without the storefront; only the display of the id depends on it.
  if (SteamManager::Initialized() && steamIdInputField)
    steamIdInputField->set_text(std::to_string(networkManager->profile.userId));
}

void SteamNetworkManager::ConnectToServer() {
  const std::string text = steamIdInputField ? steamIdInputField->text() : std::string();
  uint64_t id = 0;
  if (!engine::numbers::TryParseUInt64(text, id)) {
    // A text that does not parse ends the attempt here, with networkAddress unchanged.
    engine::Debug::LogError("Invalid Steam ID: " + engine::PrintableText(text));
    return;
  }
  if (!networkManager) {
    engine::Debug::LogError("SteamNetworkManager: there is no networking manager to join with.");
    return;
  }
  // The address is written from the parsed number, not from the typed text, and must be set before
  // the client starts.
  networkManager->networkAddress = std::to_string(id);
  networkManager->StartClient();
}

}  // namespace game
