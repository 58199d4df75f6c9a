// A unit's navigation agent: walks its object over the current scene's navigation mesh to a destination, around
// obstacles and the other agents, at most at `speed`. The crowd moves it once per frame (see
// nav_mesh_surface.h for when) and it writes the result to its object's transform: x and z from the walk, y from
// the mesh. When moving it also turns the object (about y) to face its velocity, by at most `angularSpeed`.
//
// Enabled and active, the agent joins the mesh at the nearest point within 1 unit of its object (moving the
// object there); with no mesh point that near it is not on the mesh (isOnNavMesh() false), tries again every
// frame, and moves nothing. Disabled (or its object inactive), it leaves the crowd and loses its path, so a
// pooled unit reactivated elsewhere rejoins where its object now stands. Game code may move the object at any
// time: the agent follows it there before the next crowd step and keeps its destination.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class NavMeshSurface;

class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;          // units per second at most
  float acceleration = 8;      // units per second squared, speeding up and braking
  float angularSpeed = 120;    // degrees per second
  float radius = 0.5f;         // other agents keep this far off (the mesh itself is baked for its own radius)
  float height = 2;
  float stoppingDistance = 0;  // the agent arrives (and stops) this near its destination
  bool isStopped = false;      // holds its ground, keeping its destination, until cleared; walkers go round it
  bool updateRotation = true;  // turn the object to face its velocity

  // Heads for the mesh point nearest to `target` (an unreachable one is replaced by the nearest reachable
  // point); false when the agent is not on the mesh or the mesh has no point near `target`.
  bool SetDestination(Vector3 target);
  // Drops the path; the agent comes to rest.
  void ResetPath();
  // The point last headed for (on the mesh).
  Vector3 destination() const { return destination_; }
  // True from SetDestination until it arrives within stoppingDistance or the path is reset.
  bool hasPath() const;
  // Path length left to the destination; 0 without a path.
  float remainingDistance() const;
  Vector3 velocity() const;
  bool isOnNavMesh() const;
  // Moves the agent and its object to the mesh point nearest to `position` (within 1 unit), keeping its
  // destination; false (nothing moves) when there is no such point or the agent is not enabled.
  bool Warp(Vector3 position);

  void OnEnable() override;
  void OnDisable() override;
  bool takesUpdates() const override { return false; }  // the surface's frame hook moves it

 private:
  friend class NavMeshSurface;
  static const std::vector<NavMeshAgent*>& Enabled();

  bool joined() const { return surface_ != nullptr; }
  // Joins the current surface if not on one yet, and catches up with the object and the settings; true when on
  // a mesh afterwards.
  bool Ready();
  bool Join(NavMeshSurface& surface);
  void Leave();
  void FollowObject();
  void PushSettings();
  void PlaceObject(Vector3 position);
  void Turn(float dt);
  void BeforeCrowdStep(NavMeshSurface& surface);
  void AfterCrowdStep(NavMeshSurface& surface, float dt);

  NavMeshSurface* surface_ = nullptr;
  int slot_ = -1;
  Vector3 placed_;  // where the agent last put its object
  Vector3 destination_;
};

}  // namespace engine
