// Glides the main-screen camera between its two stations (the mode list and the start screen): each frame it
// covers the share of the remaining way that the elapsed part of `duration` says, so it approaches quickly,
// then slowly, and stands on the station when the time is up. A new start restarts the time from where the
// camera is.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

class CameraMove : public engine::Component {
 public:
  engine::Ref<engine::Transform> startPoint, endPoint;  // the stations A and B: position and rotation
  float duration = 5;
  float startTime = 0;
  float journeyLength = 0;
  bool isMoving = false;
  engine::Ref<engine::Transform> currentDestination;

  void StartCameraMoveToB() { StartMove(endPoint); }
  void StartCameraMoveToA() { StartMove(startPoint); }
  void MoveCameraToA() { StandOn(startPoint); }
  void MoveCameraToB() { StandOn(endPoint); }
  void Update() override;

 private:
  void StartMove(const engine::Ref<engine::Transform>& station);
  void StandOn(const engine::Ref<engine::Transform>& station);
};

}  // namespace game
