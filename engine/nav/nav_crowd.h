// The agents walking on one baked mesh, steered together (Detour's crowd): each follows its path, keeps apart
// from the others and avoids them, and stops by itself once within its stopping distance of its destination
// (the crowd alone never stops). Agents are addressed by slot. Used by NavMeshSurface and NavMeshAgent.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class NavMeshData;

class NavCrowd {
 public:
  static constexpr int kMaxAgents = 1024;
  // Larger agent radii are clamped to this (it sizes the crowd's neighbour grid).
  static constexpr float kMaxAgentRadius = 2.0f;
  // An agent joins or is warped onto the mesh only at a mesh point this near (straight distance).
  static constexpr float kPlacementDistance = 1.0f;

  struct AgentParams {
    float radius = 0.5f;
    float height = 2;
    float speed = 3.5f;
    float acceleration = 8;
    float stoppingDistance = 0;
    bool operator==(const AgentParams&) const = default;
  };

  // `mesh` must be baked and must outlive the crowd.
  explicit NavCrowd(const NavMeshData& mesh);
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  // Places a new agent at the mesh point nearest to `position`; -1 when there is none within
  // kPlacementDistance or the crowd is full.
  int Add(Vector3 position, const AgentParams& params);
  void Remove(int slot);
  void SetParams(int slot, const AgentParams& params);
  // A stopped agent keeps its path but holds still (no velocity, no steering) until it is resumed. Walking
  // agents go round it; only another stopped agent it overlaps pushes it.
  void SetStopped(int slot, bool stopped);
  // Moves the agent to the mesh point nearest to `position` (within kPlacementDistance) and plans again to its
  // destination, if it has one; false (nothing changes) when there is no such point.
  bool Warp(int slot, Vector3 position);
  // Plans a path to the mesh point nearest to `target`; false (the old path stays) when the mesh has no point
  // near it. An unreachable target is replaced by the nearest reachable point.
  bool SetDestination(int slot, Vector3 target);
  void ResetPath(int slot);

  bool hasPath(int slot) const;
  Vector3 destination(int slot) const;
  // Path length left to the destination; 0 without a path.
  float remainingDistance(int slot) const;
  Vector3 position(int slot) const;
  Vector3 velocity(int slot) const;
  bool onMesh(int slot) const;
  int agentCount() const;

  // Moves every agent by `dt` seconds, steering them on every third call (they coast on at their velocity in
  // between) and parting those that overlap on every call; nothing happens for dt <= 0.
  void Update(float dt);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
