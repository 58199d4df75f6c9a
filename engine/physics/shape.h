// World-space shapes as the physics step sees them, and the geometry between them: bounds, closest points,
// overlap now, and overlap along a step in which both shapes moved.
//
// Two kinds cover the three colliders: a round shape (a vertical core segment grown by a radius; a sphere is a
// round shape with no core) and an oriented box. Round pairs are swept exactly; pairs with a box are tested at
// sub-steps spaced by a fraction of the thinner shape.
#pragma once

#include "engine/core/math.h"

namespace engine {

// An axis-aligned box in world space.
struct Bounds {
  Vector3 center;
  Vector3 extents;  // half the size along each axis

  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }
  bool Contains(Vector3 p) const;
  bool Intersects(const Bounds& other) const;
  // The smallest box holding both.
  static Bounds Union(const Bounds& a, const Bounds& b);
};

namespace physics {

struct Shape {
  enum class Kind { Round, Box };
  Kind kind = Kind::Round;
  Vector3 center;
  float radius = 0;        // round: distance from the core segment
  float halfLength = 0;    // round: the core runs from center - halfLength to center + halfLength along y
  Vector3 halfExtents;     // box, along its own axes
  Quaternion rotation;     // box

  static Shape Sphere(Vector3 center, float radius) { return Round(center, radius, 0); }
  static Shape Round(Vector3 center, float radius, float halfLength);
  static Shape Box(Vector3 center, Vector3 halfExtents, Quaternion rotation);
  Shape MovedTo(Vector3 newCenter) const;
};

Bounds BoundsOf(const Shape& s);
// The point of the shape nearest to `p`; `p` itself when it is inside.
Vector3 ClosestPoint(const Shape& s, Vector3 p);
// Touching counts as overlapping.
bool Overlaps(const Shape& a, const Shape& b);

// What happened between two shapes during one step in which `a` moved from `aFrom` to a.center and `b` from
// `bFrom` to b.center, both in straight lines at constant speed (keeping their size and turn at the end).
struct StepContact {
  bool overlapping = false;  // whether the pair counts as overlapping for this step
  float time = 0;            // 0..1: when they first touched during the step (0 if they touched at its start)
};
// A pair that touched at the start of the step overlaps when it still does at the end (so an exit is seen as
// soon as they are apart). A pair apart at the start overlaps when they touched at any moment of the step, even
// if they are apart again at its end: a fast shape cannot pass through another unseen.
StepContact ContactDuringStep(const Shape& a, Vector3 aFrom, const Shape& b, Vector3 bFrom);

}  // namespace physics
}  // namespace engine
