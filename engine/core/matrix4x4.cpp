/*
 * Builds view and perspective matrices, combines them, applies them to vectors and inverts them.
 * In a product the right-hand factor acts first, so projection * view takes a world point through
 * camera space to clip space. The point and direction helpers share the Vector4 product and differ
 * only in w, which switches the translation column on or off.
 */
#include "engine/core/matrix4x4.h"

#include <cmath>

namespace engine {

Matrix4x4 Matrix4x4::identity() {
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i) r(i, i) = 1;
  return r;
}

Matrix4x4 Matrix4x4::WorldToCamera(Vector3 position, Quaternion rotation) {
  // Inverse only negates x, y and z, so `rotation` must have unit length.
  const Quaternion toCamera = Quaternion::Inverse(rotation);
  const Vector3 axes[3] = {toCamera * Vector3::right(), toCamera * Vector3::up(), toCamera * Vector3::forward()};
  Matrix4x4 r = identity();
  // Column j is where world axis j lands in camera space; the last column moves the camera to the origin.
  for (int j = 0; j < 3; ++j) {
    r(0, j) = axes[j].x;
    r(1, j) = axes[j].y;
    r(2, j) = axes[j].z;
  }
  // A world point p lands at toCamera * (p - position), so the offset has to be rotated too. With
  // no turn and position (0, 0, -10) the shift is (0, 0, 10): the world origin lies 10 ahead.
  const Vector3 shift = toCamera * (-position);
  r(0, 3) = shift.x;
  r(1, 3) = shift.y;
  r(2, 3) = shift.z;
  return r;
}

// The field of view is the vertical one; `aspect` (width over height) narrows x only. With near 1
// and far 3 the z row is 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1. Near and
// far must differ.
Matrix4x4 Matrix4x4::Perspective(float fieldOfViewDeg, float aspect, float nearPlane, float farPlane) {
  const float focal = 1 / std::tan(fieldOfViewDeg * 0.5f * mathf::Deg2Rad);
  // Starts from zeros, not the identity: r(3, 3) has to stay 0 for w to be z alone.
  Matrix4x4 r;
  r(0, 0) = focal / aspect;
  r(1, 1) = focal;
  r(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
  r(2, 3) = -2 * farPlane * nearPlane / (farPlane - nearPlane);
  r(3, 2) = 1;
  return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += (*this)(i, k) * o(k, j);
      r(i, j) = sum;
    }
  return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
  return {Vector4::Dot(Row(0), v), Vector4::Dot(Row(1), v), Vector4::Dot(Row(2), v), Vector4::Dot(Row(3), v)};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  const Vector4 r = *this * Vector4(p.x, p.y, p.z, 1);
  return {r.x, r.y, r.z};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  const Vector4 r = *this * Vector4(v.x, v.y, v.z, 0);
  return {r.x, r.y, r.z};
}

Vector4 Matrix4x4::Row(int row) const { return {(*this)(row, 0), (*this)(row, 1), (*this)(row, 2), (*this)(row, 3)}; }

float Matrix4x4::Determinant3x3() const {
  const auto& a = *this;
  return a(0, 0) * (a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1)) - a(0, 1) * (a(1, 0) * a(2, 2) - a(1, 2) * a(2, 0)) +
         a(0, 2) * (a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0));
}

// Gauss-Jordan elimination with partial pivoting, in double for the small planes of near clip distances.
Matrix4x4 Matrix4x4::inverse() const {
  // The left half starts as this matrix and the right half as the identity. Row operations that
  // turn the left into the identity turn the right into the inverse.
  double a[4][8];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      a[i][j] = (*this)(i, j);
      a[i][j + 4] = i == j ? 1 : 0;
    }
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int row = col + 1; row < 4; ++row)
      if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
    // No remaining row can supply this column. The limit is absolute, so a matrix with only
    // entries below 1e-12 also counts as singular.
    if (std::fabs(a[pivot][col]) < 1e-12) return identity();
    if (pivot != col)
      for (int j = 0; j < 8; ++j) std::swap(a[pivot][j], a[col][j]);
    // Copied first, because the loop overwrites a[col][col] while later columns still need the
    // divisor.
    const double scale = a[col][col];
    for (int j = 0; j < 8; ++j) a[col][j] /= scale;
    for (int row = 0; row < 4; ++row) {
      if (row == col) continue;
      const double factor = a[row][col];
      for (int j = 0; j < 8; ++j) a[row][j] -= factor * a[col][j];
    }
  }
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r(i, j) = static_cast<float>(a[i][j + 4]);
  return r;
}

}  // namespace engine
