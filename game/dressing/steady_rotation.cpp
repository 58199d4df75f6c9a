/*
 * Turns scenery about one of its own axes by rate times frame time, so the turn per second does
 * not follow the frame rate.
 */
#include "game/dressing/steady_rotation.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace game {

void RotateThisGO::Update() {
  transform()->Rotate(engine::Vector3::up(), speed * engine::Time::deltaTime(), engine::Transform::Space::Self);
}

void RotatorZ::Update() {
  transform()->Rotate(engine::Vector3::forward(), frequency * 6.2831855f * engine::Time::deltaTime(),
                      engine::Transform::Space::Self);
}

}  // namespace game
