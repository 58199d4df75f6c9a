#include "engine/physics/shape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine {

bool Bounds::Contains(Vector3 p) const {
  const Vector3 d = p - center;
  return std::fabs(d.x) <= extents.x && std::fabs(d.y) <= extents.y && std::fabs(d.z) <= extents.z;
}

bool Bounds::Intersects(const Bounds& o) const {
  const Vector3 d = o.center - center;
  return std::fabs(d.x) <= extents.x + o.extents.x && std::fabs(d.y) <= extents.y + o.extents.y &&
         std::fabs(d.z) <= extents.z + o.extents.z;
}

Bounds Bounds::Union(const Bounds& a, const Bounds& b) {
  const Vector3 lo{std::min(a.min().x, b.min().x), std::min(a.min().y, b.min().y), std::min(a.min().z, b.min().z)};
  const Vector3 hi{std::max(a.max().x, b.max().x), std::max(a.max().y, b.max().y), std::max(a.max().z, b.max().z)};
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

namespace physics {

namespace {

// Sub-steps for pairs with a box are spaced by this fraction of the thinner shape's thickness, and a step is
// cut into at most this many of them.
constexpr float kSubStepFraction = 0.5f;
constexpr int kMaxSubSteps = 256;
// Shapes thinner than this are stepped as if they were this thick (a point would need endless sub-steps).
constexpr float kMinThickness = 0.01f;

using Axes = std::array<Vector3, 3>;

Axes AxesOf(Quaternion q) { return {q * Vector3::right(), q * Vector3::up(), q * Vector3::forward()}; }

float Get(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

// Squared distance from point `d` to the vertical segment from (0, -h, 0) to (0, h, 0).
float SqrDistanceToCore(Vector3 d, float h) {
  const float over = std::max(0.0f, std::fabs(d.y) - h);
  return d.x * d.x + d.z * d.z + over * over;
}

float SqrDistancePointAabb(Vector3 p, Vector3 e) {
  float sum = 0;
  for (int i = 0; i < 3; ++i) {
    const float v = Get(p, i), ext = Get(e, i);
    const float over = v > ext ? v - ext : (v < -ext ? -ext - v : 0.0f);
    sum += over * over;
  }
  return sum;
}

// Squared distance from the segment p + s d (s in [0, 1]) to the box [-e, e]. Between the parameters where the
// segment crosses a face plane the squared distance is one quadratic in s, so its least value on each piece is
// found exactly.
float SqrDistanceSegmentAabb(Vector3 p, Vector3 d, Vector3 e) {
  std::array<float, 8> cuts{};
  size_t n = 0;
  cuts[n++] = 0;
  cuts[n++] = 1;
  for (int i = 0; i < 3; ++i) {
    const float di = Get(d, i);
    if (di == 0) continue;
    for (float face : {-Get(e, i), Get(e, i)}) {
      const float s = (face - Get(p, i)) / di;
      if (s > 0 && s < 1) cuts[n++] = s;
    }
  }
  for (size_t k = 1; k < n; ++k)  // insertion sort: at most eight values
    for (size_t m = k; m > 0 && cuts[m] < cuts[m - 1]; --m) std::swap(cuts[m], cuts[m - 1]);
  float best = std::numeric_limits<float>::max();
  for (size_t k = 0; k + 1 < n; ++k) {
    const float s0 = cuts[k], s1 = cuts[k + 1];
    const float mid = 0.5f * (s0 + s1);
    float a = 0, b = 0;  // the piece's squared distance is a s^2 + 2 b s + const
    for (int i = 0; i < 3; ++i) {
      const float pi = Get(p, i), di = Get(d, i), ei = Get(e, i);
      const float v = pi + mid * di;
      if (v > ei) {
        a += di * di;
        b += (pi - ei) * di;
      } else if (v < -ei) {
        a += di * di;
        b += (pi + ei) * di;
      }
    }
    const float s = a > 0 ? std::clamp(-b / a, s0, s1) : s0;
    best = std::min(best, SqrDistancePointAabb(p + d * s, e));
  }
  return best;
}

bool RoundsOverlap(const Shape& a, const Shape& b) {
  const float r = a.radius + b.radius;
  return SqrDistanceToCore(a.center - b.center, a.halfLength + b.halfLength) <= r * r;
}

bool BoxRoundOverlap(const Shape& box, const Shape& round) {
  const Quaternion inv = Quaternion::Inverse(box.rotation);
  const Vector3 core{0, round.halfLength, 0};
  const Vector3 p = inv * (round.center - core - box.center);
  const Vector3 d = inv * (core * 2.0f);
  return SqrDistanceSegmentAabb(p, d, box.halfExtents) <= round.radius * round.radius;
}

// Separating axis test of two oriented boxes: the three face axes of each and their nine cross products.
bool BoxesOverlap(const Shape& a, const Shape& b) {
  const Axes ax = AxesOf(a.rotation), bx = AxesOf(b.rotation);
  const Vector3 ea = a.halfExtents, eb = b.halfExtents;
  constexpr float kParallelSlack = 1e-6f;  // keeps near-parallel edge pairs from giving a false separation
  float r[3][3], absR[3][3], t[3];
  const Vector3 offset = b.center - a.center;
  for (int i = 0; i < 3; ++i) {
    t[i] = Vector3::Dot(offset, ax[static_cast<size_t>(i)]);
    for (int j = 0; j < 3; ++j) {
      r[i][j] = Vector3::Dot(ax[static_cast<size_t>(i)], bx[static_cast<size_t>(j)]);
      absR[i][j] = std::fabs(r[i][j]) + kParallelSlack;
    }
  }
  for (int i = 0; i < 3; ++i) {
    const float rb = Get(eb, 0) * absR[i][0] + Get(eb, 1) * absR[i][1] + Get(eb, 2) * absR[i][2];
    if (std::fabs(t[i]) > Get(ea, i) + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = Get(ea, 0) * absR[0][j] + Get(ea, 1) * absR[1][j] + Get(ea, 2) * absR[2][j];
    const float dist = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::fabs(dist) > ra + Get(eb, j)) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = Get(ea, i1) * absR[i2][j] + Get(ea, i2) * absR[i1][j];
      const float rb = Get(eb, j1) * absR[i][j2] + Get(eb, j2) * absR[i][j1];
      if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

// Earliest root in [0, 1] of |q + s v|^2 = r^2 for a start outside the sphere (|q| > r); negative if none.
float EntryIntoSphere(Vector3 q, Vector3 v, float r) {
  const float a = v.sqrMagnitude();
  if (a == 0) return -1;
  const float b = Vector3::Dot(q, v);
  const float c = q.sqrMagnitude() - r * r;
  const float disc = b * b - a * c;
  if (disc < 0) return -1;
  const float s = (-b - std::sqrt(disc)) / a;
  return (s >= 0 && s <= 1) ? s : -1;
}

// Earliest moment in [0, 1] at which the point p0 + s (p1 - p0), starting outside, reaches the round shape of
// radius r around the vertical core (0, -h, 0)..(0, h, 0); negative if it never does. The shape is the side of
// a cylinder plus a sphere at each end of the core, so the first entry is the earliest entry into any of them.
float EntryIntoRound(Vector3 p0, Vector3 p1, float h, float r) {
  const Vector3 v = p1 - p0;
  float best = -1;
  auto take = [&](float s) {
    if (s >= 0 && (best < 0 || s < best)) best = s;
  };
  const float a = v.x * v.x + v.z * v.z;
  const float c = p0.x * p0.x + p0.z * p0.z - r * r;
  if (a > 0 && c >= 0) {  // from inside the infinite cylinder the way in is through an end sphere
    const float b = p0.x * v.x + p0.z * v.z;
    const float disc = b * b - a * c;
    if (disc >= 0) {
      const float s = (-b - std::sqrt(disc)) / a;
      if (s >= 0 && s <= 1 && std::fabs(p0.y + s * v.y) <= h) take(s);
    }
  }
  take(EntryIntoSphere(p0 - Vector3{0, h, 0}, v, r));
  if (h > 0) take(EntryIntoSphere(p0 + Vector3{0, h, 0}, v, r));
  return best;
}

float Thickness(const Shape& s) {
  const float t = s.kind == Shape::Kind::Round
                      ? s.radius
                      : std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
  return std::max(t, kMinThickness);
}

StepContact RoundContact(const Shape& a, Vector3 aFrom, const Shape& b, Vector3 bFrom) {
  const float h = a.halfLength + b.halfLength;
  const float r = a.radius + b.radius;
  const Vector3 start = aFrom - bFrom;
  const Vector3 end = a.center - b.center;
  const bool endOverlaps = SqrDistanceToCore(end, h) <= r * r;
  if (SqrDistanceToCore(start, h) <= r * r) return {endOverlaps, 0};
  const float entry = EntryIntoRound(start, end, h, r);
  if (entry >= 0) return {true, entry};
  return {endOverlaps, 1};  // a touch at the very end that the root missed by rounding
}

StepContact SubSteppedContact(const Shape& a, Vector3 aFrom, const Shape& b, Vector3 bFrom) {
  const Vector3 aMove = a.center - aFrom, bMove = b.center - bFrom;
  if (Overlaps(a.MovedTo(aFrom), b.MovedTo(bFrom))) return {Overlaps(a, b), 0};
  const float spacing = kSubStepFraction * std::min(Thickness(a), Thickness(b));
  const float steps = std::ceil((aMove - bMove).magnitude() / spacing);
  const int n = std::clamp(static_cast<int>(std::min(steps, static_cast<float>(kMaxSubSteps))), 1, kMaxSubSteps);
  for (int i = 1; i <= n; ++i) {
    const float s = static_cast<float>(i) / static_cast<float>(n);
    if (Overlaps(a.MovedTo(aFrom + aMove * s), b.MovedTo(bFrom + bMove * s))) return {true, s};
  }
  return {false, 0};
}

}  // namespace

Shape Shape::Round(Vector3 center, float radius, float halfLength) {
  Shape s;
  s.kind = Kind::Round;
  s.center = center;
  s.radius = radius;
  s.halfLength = halfLength;
  return s;
}

Shape Shape::Box(Vector3 center, Vector3 halfExtents, Quaternion rotation) {
  Shape s;
  s.kind = Kind::Box;
  s.center = center;
  s.halfExtents = halfExtents;
  s.rotation = rotation;
  return s;
}

Shape Shape::MovedTo(Vector3 newCenter) const {
  Shape s = *this;
  s.center = newCenter;
  return s;
}

Bounds BoundsOf(const Shape& s) {
  if (s.kind == Shape::Kind::Round) return {s.center, {s.radius, s.radius + s.halfLength, s.radius}};
  const Axes ax = AxesOf(s.rotation);
  Vector3 ext;
  for (size_t j = 0; j < 3; ++j) {
    const float e = Get(s.halfExtents, static_cast<int>(j));
    ext += Vector3{std::fabs(ax[j].x), std::fabs(ax[j].y), std::fabs(ax[j].z)} * e;
  }
  return {s.center, ext};
}

Vector3 ClosestPoint(const Shape& s, Vector3 p) {
  if (s.kind == Shape::Kind::Round) {
    const Vector3 onCore{s.center.x, std::clamp(p.y, s.center.y - s.halfLength, s.center.y + s.halfLength),
                         s.center.z};
    const Vector3 away = p - onCore;
    const float dist = away.magnitude();
    return dist <= s.radius ? p : onCore + away * (s.radius / dist);
  }
  const Vector3 local = Quaternion::Inverse(s.rotation) * (p - s.center);
  const Vector3 e = s.halfExtents;
  const Vector3 clamped{std::clamp(local.x, -e.x, e.x), std::clamp(local.y, -e.y, e.y),
                        std::clamp(local.z, -e.z, e.z)};
  return s.center + s.rotation * clamped;
}

bool Overlaps(const Shape& a, const Shape& b) {
  const bool aRound = a.kind == Shape::Kind::Round, bRound = b.kind == Shape::Kind::Round;
  if (aRound && bRound) return RoundsOverlap(a, b);
  if (aRound) return BoxRoundOverlap(b, a);
  if (bRound) return BoxRoundOverlap(a, b);
  return BoxesOverlap(a, b);
}

StepContact ContactDuringStep(const Shape& a, Vector3 aFrom, const Shape& b, Vector3 bFrom) {
  if (a.kind == Shape::Kind::Round && b.kind == Shape::Kind::Round) return RoundContact(a, aFrom, b, bFrom);
  return SubSteppedContact(a, aFrom, b, bFrom);
}

}  // namespace physics
}  // namespace engine
