// The physics world behind Physics and the colliders (not for game code): which colliders take part, the pairs
// overlapping since the last step, and the once-per-frame trigger step that sends enters and exits.
//
// The step runs in the runtime's BeforeUpdate hook, which the world adds when its first collider arrives and
// removes when its last one leaves (the runtime drops every hook on Reset, so the hook follows the colliders).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/physics/broad_phase.h"
#include "engine/physics/physics.h"
#include "engine/physics/shape.h"

namespace engine {
class GameObject;
}

namespace engine::physics {

class World {
 public:
  static World& Get();

  void Register(Collider& c);
  void Unregister(Collider& c);

  // One trigger step: find the pairs overlapping during the movement since the last step, then tell them.
  void Step();

  std::vector<Collider*> Overlap(const Shape& query, int layerMask, bool includeTriggers) const;

  void SetIgnoreLayers(int layer1, int layer2, bool ignore);
  bool IgnoresLayers(int layer1, int layer2) const;

  const Physics::StepStats& stats() const { return stats_; }

 private:
  World() = default;

  // A collider's place: the handle {slot, generation} of a collider that left reads as gone, even if its
  // slot has been given to a newer one.
  struct Slot {
    Collider* collider = nullptr;
    uint32_t generation = 0;
    bool hasPrevious = false;  // false until its first step: a new collider has no path yet
    Vector3 previousCenter;
  };
  struct Handle {
    uint32_t slot = 0;
    uint32_t generation = 0;
  };
  // A collider taking part in the current step.
  struct Live {
    Handle handle;
    uint64_t id;
    Collider* collider;
    const GameObject* object;
    Shape shape;
    Vector3 from;  // its centre at the previous step
    bool trigger;
    int layer;
  };
  // Two colliders, the lower instance id first.
  struct Pair {
    uint64_t idA, idB;
    Handle a, b;
    Collider* colliderA;
    Collider* colliderB;
    bool operator<(const Pair& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
    bool SameAs(const Pair& o) const { return idA == o.idA && idB == o.idB; }
  };
  struct Message {
    bool enter;
    Pair pair;
  };

  void GatherLive();
  bool Interacts(const Live& a, const Live& b) const;
  void FindOverlaps();
  void CollectMessages();
  // The collider behind a handle if it still takes part, else null.
  Collider* Resolve(Handle h) const;
  void Tell(bool enter, Handle self, Collider& other);

  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  size_t registered_ = 0;
  int hookId_ = 0;
  std::array<uint32_t, 32> ignoredLayers_{};  // bit j of entry i: layers i and j ignore each other

  std::vector<Pair> pairs_;  // overlapping after the last step, sorted

  // Scratch of one step.
  std::vector<Live> live_;
  std::vector<Bounds> swept_;
  GridBroadPhase grid_;
  struct Found {
    Pair pair;
    float time;
  };
  std::vector<Found> found_;
  std::vector<Found> enters_;
  std::vector<Message> messages_;
  Physics::StepStats stats_;
};

}  // namespace engine::physics
