/*
 * Finds the room screens through the networking manager's tag, giving null when the object or the
 * component is missing.
 */
#include "game/online/network_manager_ui.h"

#include "game/online/network_manager.h"

namespace game {

NetworkManagerUI* NetworkManagerUI::Find() {
  engine::GameObject* go = engine::GameObject::FindWithTag(NetworkManager::kTag);
  return go ? go->GetComponent<NetworkManagerUI>() : nullptr;
}

}  // namespace game
