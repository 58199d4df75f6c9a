/*
 * Both searches gather the scene's targets afresh, then pick the weakest through one shared
 * helper, so they break ties alike. Each marks its find once, at the start, and does not follow
 * later changes of HP or position.
 */
#include "game/devtest/enemy_search.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/world/world_visual.h"

namespace game {

namespace {

// The first of the weakest, or null.
enemy* Weakest(const std::vector<enemy*>& targets) {
  enemy* weakest = nullptr;
  // The strict comparison keeps the earlier of equals: HP 70, 40, 5, 20 steps through 70 and 40 to
  // 5.
  for (enemy* target : targets)
    if (!weakest || target->HP < weakest->HP) weakest = target;
  return weakest;
}

}  // namespace

std::vector<enemy*> SceneEnemies() {
  std::vector<enemy*> found;
  for (engine::GameObject* root : engine::SceneManager::GetActiveScene().rootObjects())
    for (enemy* target : root->GetComponentsInChildren<enemy>()) found.push_back(target);
  return found;
}

enemy* FindHp::Find() const { return Weakest(SceneEnemies()); }

void FindHp::Start() {
  if (enemy* target = Find())
    if (auto* look = target->GetComponent<engine::WorldVisual>()) look->color = kMarked;
}

enemy* FindMinHpOfDistance::minEnemy(float distance) const {
  // With targets 4, 9 and 10.5 units away and a distance of 10, the first two stay.
  std::vector<enemy*> near;
  for (enemy* target : SceneEnemies())
    if (engine::Vector3::Distance(target->transform()->position(), transform()->position()) <= distance)
      near.push_back(target);
  return Weakest(near);
}

void FindMinHpOfDistance::Start() {
  if (enemy* target = minEnemy(kReach)) target->transform()->set_localScale(kMarkedScale);
}

}  // namespace game
