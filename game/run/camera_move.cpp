/*
 * Moves a camera to a station, either at once through StandOn or over `duration` seconds, where
 * StartMove records the time and target and Update does the gliding.
 */
#include "game/run/camera_move.h"

#include <algorithm>

#include "engine/core/math.h"
#include "engine/core/time.h"

namespace game {

void CameraMove::StartMove(const engine::Ref<engine::Transform>& station) {
  if (!station) return;
  startTime = engine::Time::time();
  currentDestination = station;
  journeyLength = startPoint && endPoint ? engine::Vector3::Distance(startPoint->position(), endPoint->position()) : 0;
  isMoving = true;
}

void CameraMove::StandOn(const engine::Ref<engine::Transform>& station) {
  if (station) transform()->SetPositionAndRotation(station->position(), station->rotation());
}

void CameraMove::Update() {
  if (!isMoving) return;
  // The station may be gone before the glide ends; the camera then stops where it is.
  if (!currentDestination) {
    isMoving = false;
    return;
  }
  float t = (engine::Time::time() - startTime) / duration;
  if (t >= 1) {
    isMoving = false;
    t = 1;
  }
  t = std::clamp(t, 0.0f, 1.0f);
  engine::Transform* self = transform();
  // Starts from the current pose, so the shares compound: frames at t 0.2 and 0.4 leave 0.8 x 0.6
  // = 0.48 of the way.
  self->SetPositionAndRotation(engine::Vector3::Lerp(self->position(), currentDestination->position(), t),
                               engine::Quaternion::Slerp(self->rotation(), currentDestination->rotation(), t));
}

}  // namespace game
