// Left-handed, y up, +z forward: a positive rotation about +y turns forward (+z) towards right (+x), and a
// positive rotation about +x turns forward towards down. The usual quaternion formulas give exactly that; the
// handedness only decides how the axes are drawn.
#include "engine/core/math.h"

#include <algorithm>

namespace engine {

namespace {

// Below this length a vector has no usable direction.
constexpr float kTinyLength = 1e-5f;

float SafeAcos(float cosine) { return std::acos(std::clamp(cosine, -1.0f, 1.0f)); }

// Any unit vector at right angles to unit vector `v`.
Vector3 AnyPerpendicular(Vector3 v) {
  Vector3 p = Vector3::Cross(v, Vector3::right());
  if (p.sqrMagnitude() < 1e-6f) p = Vector3::Cross(v, Vector3::up());
  return p.normalized();
}

// Turns unit vector `from` by `radians` in the plane it shares with unit vector `to`; when the two are (nearly)
// opposite any plane through `from` does.
Vector3 TurnTowards(Vector3 from, Vector3 to, float radians) {
  Vector3 side = to - from * Vector3::Dot(from, to);
  side = side.sqrMagnitude() > 1e-8f ? side.normalized() : AnyPerpendicular(from);
  return (from * std::cos(radians) + side * std::sin(radians)).normalized();
}

Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float cosine = Quaternion::Dot(a, b);
  // q and -q are the same rotation: take the short way round.
  if (cosine < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    cosine = -cosine;
  }
  float wa = 1 - t, wb = t;
  if (cosine < 0.9995f) {  // otherwise the sine below is too small to divide by; a straight blend is as good
    float theta = SafeAcos(cosine);
    float sinTheta = std::sin(theta);
    wa = std::sin((1 - t) * theta) / sinTheta;
    wb = std::sin(t * theta) / sinTheta;
  }
  return Quaternion(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb).normalized();
}

// Rotation whose columns are the images of +x, +y and +z (an orthonormal, non-mirrored basis).
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
  const float trace = r.x + u.y + f.z;
  Quaternion q;
  if (trace > 0) {
    float s = std::sqrt(trace + 1) * 2;
    q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, s / 4};
  } else if (r.x > u.y && r.x > f.z) {
    float s = std::sqrt(1 + r.x - u.y - f.z) * 2;
    q = {s / 4, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
  } else if (u.y > f.z) {
    float s = std::sqrt(1 + u.y - r.x - f.z) * 2;
    q = {(u.x + r.y) / s, s / 4, (f.y + u.z) / s, (f.x - r.z) / s};
  } else {
    float s = std::sqrt(1 + f.z - r.x - u.y) * 2;
    q = {(f.x + r.z) / s, (f.y + u.z) / s, s / 4, (r.y - u.x) / s};
  }
  return q.normalized();
}

// Degrees folded into [0, 360).
float WrapDegrees(float deg) {
  float wrapped = std::fmod(deg, 360.0f);
  if (wrapped < 0) wrapped += 360.0f;
  return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

// ---- Vector3 ----

Vector3 Vector3::normalized() const {
  float len = magnitude();
  return len > kTinyLength ? *this / len : zero();
}

Vector3 Vector3::Cross(Vector3 a, Vector3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  float lengths = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (lengths < 1e-15f) return 0;
  return SafeAcos(Dot(from, to) / lengths) * mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  float angle = Angle(from, to);
  return Dot(axis, Cross(from, to)) < 0 ? -angle : angle;
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, mathf::Clamp01(t)); }

Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
  Vector3 toTarget = target - current;
  float distance = toTarget.magnitude();
  if (distance <= maxDistanceDelta || distance == 0) return target;
  return current + toTarget / distance * maxDistanceDelta;
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta) {
  float currentLength = current.magnitude(), targetLength = target.magnitude();
  // Without two directions there is nothing to rotate: move in a straight line instead.
  if (currentLength <= kTinyLength || targetLength <= kTinyLength)
    return MoveTowards(current, target, maxMagnitudeDelta);
  Vector3 from = current / currentLength, to = target / targetLength;
  float angle = SafeAcos(Dot(from, to));
  float length = mathf::MoveTowards(currentLength, targetLength, maxMagnitudeDelta);
  // Never past the target; a negative step turns away, at most until pointing opposite.
  float step = std::clamp(maxRadiansDelta, angle - mathf::PI, angle);
  if (step >= angle) return to * length;
  return TurnTowards(from, to, step) * length;
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
  t = mathf::Clamp01(t);
  float lengthA = a.magnitude(), lengthB = b.magnitude();
  if (lengthA <= kTinyLength || lengthB <= kTinyLength) return LerpUnclamped(a, b, t);
  Vector3 from = a / lengthA, to = b / lengthB;
  float angle = SafeAcos(Dot(from, to));
  return TurnTowards(from, to, angle * t) * (lengthA + (lengthB - lengthA) * t);
}

// ---- Quaternion ----

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  return AngleAxis(yDeg, Vector3::up()) * AngleAxis(xDeg, Vector3::right()) * AngleAxis(zDeg, Vector3::forward());
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
  Vector3 n = axis.normalized();
  if (n == Vector3::zero()) return identity();
  float half = deg * mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f == Vector3::zero()) return identity();
  Vector3 r = Vector3::Cross(up, f).normalized();
  // With `up` along `forward` (or no up at all) any roll will do: take the shortest turn from +z.
  if (r == Vector3::zero()) return FromToRotation(Vector3::forward(), f);
  return FromBasis(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.normalized(), b = to.normalized();
  if (a == Vector3::zero() || b == Vector3::zero()) return identity();
  float cosine = Vector3::Dot(a, b);
  if (cosine < -1 + 1e-6f) return AngleAxis(180, AnyPerpendicular(a));
  // Half-way quaternion: (a x b, 1 + a.b) normalised rotates a onto b.
  Vector3 axis = Vector3::Cross(a, b);
  return Quaternion(axis.x, axis.y, axis.z, 1 + cosine).normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  float cosine = std::min(std::fabs(Dot(a, b)), 1.0f);
  return cosine > 1 - 1e-6f ? 0.0f : 2 * std::acos(cosine) * mathf::Rad2Deg;
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = mathf::Clamp01(t);
  if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Quaternion(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t)
      .normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, mathf::Clamp01(t)); }

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  float angle = Angle(from, to);
  if (angle == 0) return to;
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::normalized() const {
  float len = std::sqrt(Dot(*this, *this));
  if (len < 1e-6f) return identity();
  return {x / len, y / len, z / len, w / len};
}

Vector3 Quaternion::eulerAngles() const {
  Quaternion q = normalized();
  // Entries of the rotation matrix R = Ry * Rx * Rz that pin down the three angles.
  float m02 = 2 * (q.x * q.z + q.w * q.y), m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  float m12 = 2 * (q.y * q.z - q.w * q.x);
  float m10 = 2 * (q.x * q.y + q.w * q.z), m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  float m00 = 1 - 2 * (q.y * q.y + q.z * q.z), m20 = 2 * (q.x * q.z - q.w * q.y);
  float cosX = std::sqrt(m02 * m02 + m22 * m22);
  float xRad = std::atan2(-m12, cosX), yRad = 0, zRad = 0;
  if (cosX > 1e-4f) {
    yRad = std::atan2(m02, m22);
    zRad = std::atan2(m10, m11);
  } else {
    // Looking straight up or down: y and z turn about the same axis, so put it all in y.
    yRad = std::atan2(-m20, m00);
  }
  return {WrapDegrees(xRad * mathf::Rad2Deg), WrapDegrees(yRad * mathf::Rad2Deg), WrapDegrees(zRad * mathf::Rad2Deg)};
}

Quaternion Quaternion::operator*(Quaternion o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y,
          w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w,
          w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
  // v' = v + 2w(u x v) + 2 u x (u x v), the expansion of q v q* for a unit q.
  Vector3 u(x, y, z);
  Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * w + Vector3::Cross(u, t);
}

// ---- Color ----

Color Color::Lerp(Color a, Color b, float t) {
  t = mathf::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// ---- mathf ----

float mathf::DeltaAngle(float current, float target) {
  float delta = WrapDegrees(target - current);
  return delta > 180.0f ? delta - 360.0f : delta;
}

}  // namespace engine
