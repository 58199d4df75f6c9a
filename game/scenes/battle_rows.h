// The object template of a battle list row ("Prefabs/PlayerShowBattle").
#pragma once

namespace game {

void RegisterBattleRowPrefab();

}  // namespace game
