// A baked navigation mesh: the walkable part of a floor, kept an agent's radius away from its edges and from
// the obstacles standing on it, and the nearest-point query the game places units and corpses with.
// Built with Recast and queried with Detour; neither shows through this header.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// An axis-aligned box standing on the floor.
struct NavBox {
  Vector3 center;
  Vector3 halfExtents{0.5f, 0.5f, 0.5f};
};

// An upright cylinder; `base` is the centre of its bottom face.
struct NavCylinder {
  Vector3 base;
  float radius = 0.5f;
  float height = 2;
};

// How the floor is cut into walkable space. The defaults suit units of radius 0.5 on a flat arena.
struct NavBuildSettings {
  float agentRadius = 0.5f;      // the mesh keeps this far from floor edges and obstacles
  float agentHeight = 2;         // free height an agent needs above the floor
  float maxClimb = 0.4f;         // highest step an agent walks up
  float maxSlopeDegrees = 45;    // steeper floor triangles are not walkable
  float cellSize = 0.25f;        // horizontal voxel size; half the radius keeps the erosion exact
  float cellHeight = 0.1f;       // vertical voxel size
};

// What a scene bakes: floor triangles and the obstacles that block them.
struct NavBuildInput {
  std::vector<Vector3> floorTriangles;  // three corners per triangle, either winding
  std::vector<NavBox> boxes;
  std::vector<NavCylinder> cylinders;
  NavBuildSettings settings;

  // Adds the rectangle [minX, maxX] x [minZ, maxZ] at height y as two floor triangles.
  NavBuildInput& AddFloorRect(float minX, float minZ, float maxX, float maxZ, float y = 0);
};

class NavMeshData {
 public:
  NavMeshData();
  ~NavMeshData();
  NavMeshData(NavMeshData&&) noexcept;
  NavMeshData& operator=(NavMeshData&&) noexcept;

  // Replaces the mesh with one built from `input`. Obstacles block the floor under them wherever their vertical
  // extent reaches down to it. On bad input or when nothing is walkable, logs why, leaves the mesh empty and
  // returns false.
  bool Bake(const NavBuildInput& input);
  void Clear();
  bool isBaked() const;
  int polygonCount() const;
  const NavBuildSettings& settings() const { return settings_; }

  // The point of the mesh nearest to `position` when it lies within `maxDistance` (straight-line distance,
  // height included); nothing otherwise or when the mesh is empty.
  std::optional<Vector3> SamplePosition(Vector3 position, float maxDistance) const;

  // The Detour side, for the crowd (defined in nav_internal.h); null when not baked.
  struct Impl;
  const Impl* impl() const { return impl_.get(); }

 private:
  std::unique_ptr<Impl> impl_;
  NavBuildSettings settings_;
};

}  // namespace engine
