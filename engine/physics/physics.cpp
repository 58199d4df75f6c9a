/*
 * Forwards the public physics calls to the one physics::World, which holds the colliders, the
 * layer settings and the step counters.
 */
#include "engine/physics/physics.h"

#include "engine/physics/physics_world.h"

namespace engine {

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask, bool includeTriggers) {
  // A radius of 0 passes and is tested as a point.
  if (radius < 0) return {};
  return physics::World::Get().Overlap(physics::Shape::Sphere(center, radius), layerMask, includeTriggers);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  physics::World::Get().SetIgnoreLayers(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  return physics::World::Get().IgnoresLayers(layer1, layer2);
}

Physics::StepStats Physics::lastStepStats() { return physics::World::Get().stats(); }

}  // namespace engine
