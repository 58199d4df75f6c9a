// The scene's navigation mesh and the crowd of agents walking on it. One per scene: the scene's data bakes it
// from its floor and obstacles; enabled agents join the current surface by themselves.
//
// Frame phase: the crowd moves once per frame in the runtime's AfterLateUpdate hook, by the frame's scaled
// deltaTime (nothing moves while time is frozen). Destinations, stops and speeds set anywhere in the frame's game
// code (Update, routines, LateUpdate) therefore act in the same frame, and objects stand at their new positions
// before the frame is drawn. Just before the crowd moves, an agent whose object was moved by game code is warped
// to it; just after, every agent writes its position back to its object.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/nav/nav_mesh_data.h"

namespace engine {

class NavCrowd;
class NavMeshAgent;

class NavMeshSurface : public Component {
 public:
  NavMeshSurface();
  ~NavMeshSurface() override;

  // Bakes the mesh (see NavMeshData::Bake). Agents on the old mesh lose their paths; every enabled agent near
  // the new one joins it at once (when this is the current surface).
  bool Bake(const NavBuildInput& input);
  const NavMeshData& data() const { return data_; }

  // The surface enabled last that is still enabled, or null.
  static NavMeshSurface* current();

  void OnEnable() override;
  void OnDisable() override;
  bool takesUpdates() const override { return false; }  // it works in its frame hook

 private:
  friend class NavMeshAgent;
  NavCrowd* crowd() const { return crowd_.get(); }
  void StepCrowd();
  // Enabled agents that are on no mesh join this one, if it is the current surface.
  void AdoptAgents();
  // Every agent on this surface leaves it.
  void ReleaseAgents();

  NavMeshData data_;
  std::unique_ptr<NavCrowd> crowd_;
  int hookId_ = 0;
};

// The current scene's mesh, as the game asks for it.
class NavMesh {
 public:
  // The point of the current surface's mesh nearest to `position` if it lies within `maxDistance`; nothing
  // otherwise or when no surface has a baked mesh.
  static std::optional<Vector3> SamplePosition(Vector3 position, float maxDistance);
};

}  // namespace engine
