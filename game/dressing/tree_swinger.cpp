/*
 * Draws swing values for each direct child once at the start, then sets the child's angles every
 * frame from game time, so nothing accumulates between frames.
 */
#include "game/dressing/tree_swinger.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"

namespace game {

namespace {
// Reaches equally to both sides: a maximum angle of 9 with randomness 3 comes out between 6 and
// 12.
float Spread(float spread) { return engine::Random::Range(-spread, spread); }
}  // namespace

// The five draws in their fixed order, so a seeded scene sways the same way every time.
SwingingTree TreeSwinger::Draw(engine::Transform* tree) const {
  const float speedX = swingSpeedX + Spread(swingSpeedRandomnessX);
  const float speedY = swingSpeedY + Spread(swingSpeedRandomnessY);
  const float maxAngleX = swingMaxAngleX + Spread(swingMaxAngleRandomnessX);
  const float maxAngleY = swingMaxAngleY + Spread(swingMaxAngleRandomnessY);
  const float turn = direction + Spread(directionRandomness);
  return SwingingTree(tree, speedX, speedY, maxAngleX, maxAngleY, turn);
}

void TreeSwinger::Start() {
  for (engine::Transform* child : transform()->children()) trees.push_back(Draw(child));
}

void TreeSwinger::Update() {
  const float t = engine::Time::time();
  for (const SwingingTree& entry : trees) {
    engine::Transform* tree = entry.tree.get();
    // An entry whose tree is gone stays in the list and is skipped.
    if (!tree) continue;
    const float y = enableYAxisSwinging ? entry.maxAngleY * std::sin(t * entry.speedY) : entry.direction;
    // The speed is in radians a second: at 1.2 a full sway takes about 5.2 seconds.
    tree->set_eulerAngles({entry.maxAngleX * std::sin(t * entry.speedX), y, 0});
  }
}

void TreeSwinger::OnValidate() {
  for (SwingingTree& entry : trees) {
    engine::Transform* tree = entry.tree.get();
    if (!tree) continue;
    tree->set_rotation(engine::Quaternion::identity());
    entry = Draw(tree);
  }
}

}  // namespace game
