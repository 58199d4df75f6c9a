// Colliders: shapes attached to game objects that take part in overlap tests and trigger messages.
//
// Sizes are given in the object's own space and follow its world scale (lossyScale):
//   SphereCollider   radius x the largest of |scale.x|, |scale.y|, |scale.z|
//   CapsuleCollider  always upright; radius x the larger of |scale.x|, |scale.z|, height (caps included) x |scale.y|
//   BoxCollider      size x |scale| per axis, turned with the object
// `center` is an offset in the object's own space (it turns and scales with the object).
//
// Only colliders that are enabled, on an active object that is not being destroyed, take part. See
// trigger_handler.h for the messages and physics.h for queries.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/shape.h"

namespace engine {

namespace physics {
class World;
}

class Collider : public Component {
 public:
  ~Collider() override;
  bool takesUpdates() const override { return false; }  // the physics step drives colliders, not Update

  // A trigger reports overlaps to the handlers of both objects; a pair of two non-triggers reports nothing.
  bool isTrigger = false;

  // The world-space box around the collider now.
  Bounds bounds() const;
  // The point of the collider nearest to `position`; `position` itself when it is inside.
  Vector3 ClosestPoint(Vector3 position) const;
  // The collider in world space now.
  virtual physics::Shape worldShape() const = 0;

 protected:
  Collider() = default;
  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class physics::World;
  int slot_ = -1;  // place in the physics world while enabled on an active object
};

class SphereCollider final : public Collider {
 public:
  float radius = 0.5f;
  Vector3 center;
  physics::Shape worldShape() const override;
};

class CapsuleCollider final : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;  // from the bottom of the lower cap to the top of the upper one
  Vector3 center;
  physics::Shape worldShape() const override;
};

class BoxCollider final : public Collider {
 public:
  Vector3 size = Vector3::one();
  Vector3 center;
  physics::Shape worldShape() const override;
};

}  // namespace engine
