#include "engine/render/reflection_camera.h"

#include <cmath>

#include "engine/world/camera.h"

namespace engine {

namespace {
float Sign(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }
}  // namespace

Matrix4x4 PlaneReflection(Vector4 p) {
  Matrix4x4 r = Matrix4x4::identity();
  const float n[3] = {p.x, p.y, p.z};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) r(i, j) = (i == j ? 1.0f : 0.0f) - 2 * n[i] * n[j];
    r(i, 3) = -2 * p.w * n[i];
  }
  return r;
}

Vector4 CameraSpacePlane(const Matrix4x4& worldToCamera, Vector3 point, Vector3 normal) {
  const Vector3 at = worldToCamera.MultiplyPoint3x4(point);
  Vector3 n = worldToCamera.MultiplyVector(normal);
  const float length = n.magnitude();
  n = length > 0.00001f ? n / length : Vector3::zero();
  return {n.x, n.y, n.z, -Vector3::Dot(at, n)};
}

// The near plane of clip space is where z + w = 0; making row 2 + row 3 a positive multiple of the clip plane
// puts it there. The multiple is chosen so the far plane still passes through the frustum's far corner on the
// plane's side.
Matrix4x4 ObliqueProjection(const Matrix4x4& projection, Vector4 clipPlane) {
  const Vector4 corner = projection.inverse() * Vector4(Sign(clipPlane.x), Sign(clipPlane.y), 1, 1);
  const float along = Vector4::Dot(clipPlane, corner);
  if (clipPlane.w >= 0 || along <= 0) return projection;
  const Vector4 last = projection.Row(3);
  const float scale = 2 * Vector4::Dot(last, corner) / along;
  Matrix4x4 r = projection;
  r(2, 0) = clipPlane.x * scale - last.x;
  r(2, 1) = clipPlane.y * scale - last.y;
  r(2, 2) = clipPlane.z * scale - last.z;
  r(2, 3) = clipPlane.w * scale - last.w;
  return r;
}

void CopyCameraModes(const Camera& source, Camera* destination) {
  if (!destination) return;
  destination->clearsBackground = source.clearsBackground;
  destination->backgroundColor = source.backgroundColor;
  destination->farClipPlane = source.farClipPlane;
  destination->nearClipPlane = source.nearClipPlane;
  destination->fieldOfView = source.fieldOfView;
}

}  // namespace engine
