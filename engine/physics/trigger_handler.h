// Trigger messages. A component that also derives from ITriggerHandler hears about the colliders of its own
// object: when another collider starts overlapping one of them (enter) and when it stops (exit), provided at
// least one collider of the pair is a trigger. Both objects of the pair hear it, each told about the other's
// collider.
//
//   class Bullet : public engine::Component, public engine::ITriggerHandler {
//     void OnTriggerEnter(engine::Collider& other) override;
//   };
//
// When: once per frame, before Update (the runtime's BeforeUpdate hook), for the movement since the previous
// frame; a collider that moved is tested along its whole path, so a fast one cannot pass through another unseen.
// Colliders enabled since the previous frame are tested where they are, without a path.
//
// A pair that stops qualifying while both colliders stay (trigger flag cleared, layers set to ignore each other,
// see Physics::IgnoreLayerCollision) ends with an exit like a pair that moved apart.
//
// Order, fixed for the same inputs: first the exits of the frame, then its enters; exits by pair (the lower
// collider instance id, then the higher); enters by the moment of first contact along the step, ties by pair.
// Within a pair the object of the collider with the lower instance id hears first; on each object, its handler
// components in component order. Every call runs behind the exception barrier. A handler component hears the
// messages of its object even while it is itself disabled (so it can enable itself in response).
//
// Leaving without an exit: a collider that is disabled, or whose object is deactivated or destroyed, drops its
// overlaps silently (a collider component destroyed on its own leaves when that takes effect, at the end of
// the frame). Neither side gets an exit for it, and from that moment no message of the current frame
// mentions it any more, except to the handlers of the other object of a message that was already under way.
// Enabled again while still overlapping, both sides get a fresh enter. So a projectile that returns itself to
// its pool inside its own hit ends its overlaps without a word, as in common engines; code that counts units
// leaving a zone does not count units that were deactivated inside it.
#pragma once

namespace engine {

class Collider;

class ITriggerHandler {
 public:
  virtual ~ITriggerHandler() = default;
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
};

}  // namespace engine
