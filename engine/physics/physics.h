// Physics queries and settings. Colliders live in collider.h, trigger messages in trigger_handler.h.
//
// Layers: a collider belongs to its object's `GameObject::layer`, 0 to 31 (anything else counts as 0).
// Layer masks have bit `1 << layer` set for every layer they take.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/collider.h"

namespace engine {

class Physics {
 public:
  static constexpr int AllLayers = -1;

  // The colliders taking part now that touch the sphere, in creation order (instance id). Positions are read
  // at the call, so objects moved earlier in the frame are found where they are. The pointers are good for the
  // current frame. A negative radius finds nothing.
  static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = AllLayers,
                                              bool includeTriggers = true);

  // Whether colliders on these two layers ever report overlaps to each other (all pairs do by default).
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  // What the last trigger step did, for tests and benchmarks.
  struct StepStats {
    size_t colliders = 0;          // taking part
    size_t testedPairs = 0;        // pairs the grid found close enough to test
    size_t overlappingPairs = 0;   // pairs overlapping at the end of the step
    size_t events = 0;             // enter and exit messages due (each told to both objects)
  };
  static StepStats lastStepStats();
};

}  // namespace engine
