// What battle tests share: the objects every battle scene carries, and the look at and clean-up of the
// configuration object's side lists between tests.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/data/game_manager.h"
#include "game/scenes/prefabs.h"

namespace game::testing {

struct BattleScene {
  engine::GameObject* hpParent = nullptr;  // tagged "HP_Parent": the parent of bars and damage numbers
  GameObjectPoolManager* pools = nullptr;  // the scene's pool manager (it wakes at once)
};

// Registers the object templates, then makes the scene's two fixed objects (the pool manager wakes at once and
// makes its pools from those templates).
inline BattleScene MakeBattleScene() {
  RegisterPrefabs();
  BattleScene scene;
  scene.hpParent = engine::GameObject::Create("HP bars");
  scene.hpParent->set_tag("HP_Parent");
  scene.pools = engine::GameObject::Create("Scene Pools")->AddComponent<GameObjectPoolManager>();
  return scene;
}

// Whether `object` is on `list` (a side, corpse or skeleton list).
inline bool Listed(const std::vector<engine::Ref<engine::GameObject>>& list, const engine::GameObject* object) {
  return std::any_of(list.begin(), list.end(),
                     [object](const engine::Ref<engine::GameObject>& entry) { return entry.get() == object; });
}

// Empties the side, skeleton and corpse lists.
inline void ClearBattleLists() {
  GameManager& config = GameManager::config();
  config.friendList.clear();
  config.enemyList.clear();
  config.friendSkeletonsList.clear();
  config.enemySkeletonsList.clear();
  config.corpseList.clear();
}

}  // namespace game::testing
