/*
 * Eases its object toward a target: at lag 0.96 a frame closes 4 percent of the gap; without a
 * target it stays put.
 */
#include "game/dressing/vechile_cam.h"

namespace game {

void VechileCam::Update() {
  engine::Transform* followed = target.get();
  if (!followed) return;
  const engine::Vector3 p = transform()->position();
  const engine::Vector3 wanted = followed->position() + offset;
  transform()->set_position(p + (wanted - p) * engine::mathf::Clamp01(1 - lag));
  transform()->LookAt(*followed);
}

}  // namespace game
