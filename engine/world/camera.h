// A perspective world camera. It draws every live WorldVisual as a camera-facing shape, far ones first.
#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/draw_sources.h"
#include "engine/core/math.h"

namespace engine {

class WorldVisual;

class Camera : public Component, public DrawSource {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;         // cameras draw in depth order, lower first
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  bool clearsBackground = true;

  // The first active, enabled camera whose object is tagged "MainCamera", else null.
  static Camera* main();

  // Screen point in pixels (x right, y down from the top left) and the distance in front of the camera in z;
  // nothing when the point is behind the near plane.
  std::optional<Vector3> WorldToScreenPoint(Vector3 world, Vector2 screenSize) const;
  // Pixels per world unit at a distance `z` in front of the camera.
  float PixelsPerUnit(float z, Vector2 screenSize) const;
  // The world point on the plane y = planeY seen at a screen point (for picking the floor); nothing when the
  // ray runs parallel to or away from the plane.
  std::optional<Vector3> ScreenToPlanePoint(Vector2 screen, Vector2 screenSize, float planeY = 0) const;

  int drawOrder() const override { return static_cast<int>(depth); }
  void Draw(DrawList& out, Vector2 outputSize) override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void DrawGround(const WorldVisual& v, DrawList& out, Vector2 outputSize) const;
};

}  // namespace engine
