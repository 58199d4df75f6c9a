// 4x4 matrices for the cameras that need more than a position and a turn: a view mirrored in a plane, a
// projection whose near plane is tilted onto a clip plane. Row-major, acting on column vectors (M * v).
// Camera space is the engine's own: x right, y up, +z forward (left-handed like the world).
#pragma once

#include <array>

#include "engine/core/math.h"

namespace engine {

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Vector4&) const = default;
  static float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
};

struct Matrix4x4 {
  std::array<std::array<float, 4>, 4> m{};  // m[row][column]

  static Matrix4x4 identity();
  // The world-to-camera matrix of a camera standing at `position` turned by `rotation`.
  static Matrix4x4 WorldToCamera(Vector3 position, Quaternion rotation);
  // A perspective projection of camera space: z from near to far goes to -1..1 after the divide by w = z.
  static Matrix4x4 Perspective(float fieldOfViewDeg, float aspect, float nearPlane, float farPlane);

  float operator()(int row, int column) const { return m[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]; }
  float& operator()(int row, int column) { return m[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]; }
  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector4 operator*(Vector4 v) const;
  bool operator==(const Matrix4x4&) const = default;

  // A point (w = 1) without the divide, and a direction (w = 0).
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  Vector3 MultiplyVector(Vector3 v) const;
  Vector4 Row(int row) const;
  // The determinant of the upper 3x3: negative for a mirrored view.
  float Determinant3x3() const;
  // The inverse; the identity when the matrix cannot be inverted.
  Matrix4x4 inverse() const;
};

}  // namespace engine
