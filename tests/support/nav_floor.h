// A flat floor with a baked navigation mesh, for battle tests whose objects need one: a corpse stays only where
// its agent stands on the mesh, and agents walk only on it.
#pragma once

#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh_data.h"
#include "engine/nav/nav_mesh_surface.h"

namespace game::testing {

// Bakes the square floor from -halfSize to halfSize on x and z at height 0 as the current mesh; false if the
// bake failed.
[[nodiscard]] inline bool BakeFloor(float halfSize) {
  engine::NavBuildInput input;
  input.AddFloorRect(-halfSize, -halfSize, halfSize, halfSize);
  return engine::GameObject::Create("Navigation")->AddComponent<engine::NavMeshSurface>()->Bake(input);
}

}  // namespace game::testing
