/*
 * The search runs once at the start and its result is kept, so a "C1" added later is not picked
 * up.
 */
#include "game/devtest/cube_find.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace game {

engine::Transform* FindChild(const engine::Transform* parent, std::string_view childName) {
  // Direct children are compared before any subtree is entered, so a near match beats a deeper
  // one.
  for (engine::Transform* child : parent->children())
    if (child->gameObject()->name() == childName) return child;
  for (int i = 1; i < parent->childCount(); ++i)
    if (engine::Transform* found = FindChild(parent->GetChild(i), childName)) return found;
  return nullptr;
}

void CubeFind::Start() { Child = FindChild(transform(), kChildName); }

void CubeFind::Update() {
  // Without a "C1" below it there is nothing to hold.
  if (Child) Child->set_position({0, 10, 0});
}

}  // namespace game
