/*
 * Picks a unit's own or opposing list by its tag and draws a random unit within reach from such a
 * list. The lists belong to the configuration object, so callers work on the live sides and not on
 * copies.
 */
#include "game/battle/sides.h"

#include <cstddef>

#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "game/data/game_manager.h"

namespace game {

UnitList& OwnSide(const engine::GameObject& unit) {
  GameManager& config = GameManager::config();
  return unit.CompareTag("enemy") ? config.enemyList : config.friendList;
}

UnitList& OtherSide(const engine::GameObject& unit) {
  GameManager& config = GameManager::config();
  return unit.CompareTag("enemy") ? config.friendList : config.enemyList;
}

engine::GameObject* RandomUnitWithin(const UnitList& side, engine::Vector3 centre, float reach) {
  std::vector<engine::GameObject*> inReach;
  for (const engine::Ref<engine::GameObject>& entry : side) {
    engine::GameObject* unit = entry.get();
    if (!unit) continue;
    const engine::Transform& at = *unit->transform();
    // With a reach of 2, a unit of world scale 1 still counts at a distance of 2.5.
    if (engine::Vector3::Distance(centre, at.position()) <= reach + at.lossyScale().x * 0.5f) inReach.push_back(unit);
  }
  if (inReach.empty()) return nullptr;
  return inReach[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(inReach.size())))];
}

}  // namespace game
