// The online screens: the networking manager's object with its room page, and the object templates of a room
// row ("Prefabs/PlayerShow") and a battle list row ("Prefabs/PlayerShowBattle").
#pragma once

#include "engine/core/game_object.h"

namespace game {

void RegisterOnlineRowPrefabs();
// The persistent object tagged "NetworkManager": the networking manager, and its canvas with the room page
// (hidden until a room is created or joined).
engine::GameObject* BuildNetworkManager();

}  // namespace game
