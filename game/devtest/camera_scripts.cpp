/*
 * Both scripts scale their step by the frame's length, so the rates hold at any frame rate.
 */
#include "game/devtest/camera_scripts.h"

#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace game {

using engine::Input;
using Space = engine::Transform::Space;
using engine::Time;

void CameraMovement::Update() {
  const float step = movementSpeed * Time::deltaTime();
  // forward() is already a world direction; applied in local space, the rotation would count
  // twice.
  transform()->Translate(transform()->forward() * (Input::GetAxis("Vertical") * step), Space::World);
  transform()->Translate(transform()->right() * (Input::GetAxis("Horizontal") * step), Space::World);
}

void CameraRotator::Update() { transform()->Rotate({0, speed * Time::deltaTime(), 0}); }

}  // namespace game
