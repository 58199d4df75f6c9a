#include "game/battle/pools/suicide.h"

#include "engine/core/time.h"
#include "game/battle/pools/game_object_pool_manager.h"

namespace game {

// Takers set their own timer right after the activation; 3 s is what an object enabled any other way gets.
void Suicide::OnEnable() { m_timer = 3; }

void Suicide::Update() {
  m_timer -= engine::Time::deltaTime();
  if (m_timer > 0) return;
  if (GameObjectPoolManager* manager = GameObjectPoolManager::poolManager.get())
    manager->RemoveGameObject(poolName, gameObject());
}

}  // namespace game
