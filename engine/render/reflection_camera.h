// What a planar reflection needs from the cameras: the mirror matrix of a plane, a plane put into a camera's
// space, a projection whose near plane lies on a clip plane (so nothing under the mirror shows in it), and the
// viewer's drawing modes copied to the camera that draws the reflection.
#pragma once

#include "engine/core/matrix4x4.h"

namespace engine {

class Camera;

// The mirror of points in the plane n · x + d = 0, plane = (n, d) with n a unit normal.
Matrix4x4 PlaneReflection(Vector4 plane);

// The plane through `point` along `normal` (both world) in the space `worldToCamera` leads to: the unit normal
// (the zero vector when its length is not above 0.00001) and w = -(point · normal).
Vector4 CameraSpacePlane(const Matrix4x4& worldToCamera, Vector3 point, Vector3 normal);

// `projection` with its near plane moved onto `clipPlane` (camera space; the side where plane · (p, 1) >= 0 is
// kept) and its far plane turned to keep the frustum's far corner. Unchanged when the plane cannot be a near
// plane (the camera on its kept side).
Matrix4x4 ObliqueProjection(const Matrix4x4& projection, Vector4 clipPlane);

// Clearing, background colour, near and far planes and field of view, from source to destination (nothing
// without a destination).
void CopyCameraModes(const Camera& source, Camera* destination);

}  // namespace engine
