// A perspective world camera. It draws every live WorldVisual as a camera-facing shape, far ones first.
// Its view and projection are the transform's and the field of view's unless a caller sets its own (a
// reflection: the view mirrored in a plane, the near plane tilted onto a clip plane); a camera with a target
// texture can be drawn on demand into that texture.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/draw_sources.h"
#include "engine/core/math.h"
#include "engine/core/matrix4x4.h"

namespace engine {

class Texture;
class WorldVisual;

class Camera : public Component, public DrawSource {
 public:
  static constexpr int kLayerCount = 32;

  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;         // cameras draw in depth order, lower first
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  bool clearsBackground = true;

  // Used instead of the transform's view and the field of view's projection when set.
  std::optional<Matrix4x4> worldToCameraOverride;
  std::optional<Matrix4x4> projectionOverride;
  // World to clip space of the frustum standing visuals are culled against, when set (else the camera's own
  // frustum alone decides).
  std::optional<Matrix4x4> cullingMatrix;
  // Layers drawn (bit n: GameObject::layer n).
  std::uint32_t cullingMask = 0xFFFFFFFFu;
  // Standing visuals of a layer farther than its distance are not drawn (0: no limit); measured from the
  // camera's position when spherical, else along its view.
  std::array<float, kLayerCount> layerCullDistances{};
  bool layerCullSpherical = false;
  // Where Render draws.
  std::shared_ptr<Texture> targetTexture;

  // The first active, enabled camera whose object is tagged "MainCamera", else null.
  static Camera* main();

  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix(float aspect) const;

  // Screen point in pixels (x right, y down from the top left) and the distance in front of the camera in z;
  // nothing when the point is outside the near and far planes.
  std::optional<Vector3> WorldToScreenPoint(Vector3 world, Vector2 screenSize) const;
  // Pixels per world unit at a distance `z` in front of the camera, by the field of view.
  float PixelsPerUnit(float z, Vector2 screenSize) const;
  // The world point on the plane y = planeY seen at a screen point (for picking the floor); nothing when the
  // ray runs parallel to or away from the plane.
  std::optional<Vector3> ScreenToPlanePoint(Vector2 screen, Vector2 screenSize, float planeY = 0) const;

  int drawOrder() const override { return static_cast<int>(depth); }
  void Draw(DrawList& out, Vector2 outputSize) override;
  // Draws once into the target texture, at its size, whether or not the camera is enabled; nothing without one.
  void Render();

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct View;
  View ViewFor(Vector2 outputSize) const;
  void DrawInto(DrawList& out, Vector2 outputSize, bool background);
  bool Drawn(const WorldVisual& v, const View& view) const;
  DrawCommand GroundPolygon(const WorldVisual& v, const View& view) const;
  bool OnScreen(const WorldVisual& v, const View& view) const;
};

}  // namespace engine
