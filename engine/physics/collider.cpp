/*
 * Keeps colliders listed in the physics world while they are enabled and turns their local sizes
 * into world shapes. Each shape is worked out from the transform at the call, with nothing cached.
 * bounds() and ClosestPoint() build on worldShape(), so a new kind of collider only has to supply
 * that.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
}  // namespace

// A collider freed without OnDisable (the runtime's teardown) still leaves the world.
Collider::~Collider() {
  // The derived part is already destroyed here, so Unregister must not call worldShape().
  if (slot_ >= 0) physics::World::Get().Unregister(*this);
}

void Collider::OnEnable() { physics::World::Get().Register(*this); }
void Collider::OnDisable() { physics::World::Get().Unregister(*this); }

Bounds Collider::bounds() const { return physics::BoundsOf(worldShape()); }
Vector3 Collider::ClosestPoint(Vector3 position) const { return physics::ClosestPoint(worldShape(), position); }

physics::Shape SphereCollider::worldShape() const {
  const Vector3 scale = Abs(transform()->lossyScale());
  const float k = std::max({scale.x, scale.y, scale.z});
  return physics::Shape::Sphere(transform()->TransformPoint(center), std::fabs(radius) * k);
}

physics::Shape CapsuleCollider::worldShape() const {
  const Vector3 scale = Abs(transform()->lossyScale());
  const float r = std::fabs(radius) * std::max(scale.x, scale.z);
  const float half = std::fabs(height) * scale.y * 0.5f;
  // Height 2 and radius 0.5 at scale 1 leave 1 - 0.5 = 0.5; a capsule wider than it is tall is
  // held at 0.
  return physics::Shape::Round(transform()->TransformPoint(center), r, std::max(0.0f, half - r));
}

physics::Shape BoxCollider::worldShape() const {
  const Vector3 half = Vector3::Scale(Abs(size), Abs(transform()->lossyScale())) * 0.5f;
  return physics::Shape::Box(transform()->TransformPoint(center), half, transform()->rotation());
}

}  // namespace engine
