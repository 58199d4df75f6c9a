// The map scenes a run's layers are played on: MapConfig::kDefaultMap, "2001" (modes "normal" and
// "challenge", named by the save slot store), and MapConfig::kFastMap, "Map001" (modes "fast", "tutorial" and
// "battle"). Each holds a floor with obstacles and its navigation mesh, the spawn sets under "refreshPoint",
// the map camera with the run driver, the health bar parent and the scene's pool manager.
#pragma once

namespace game {

// Scale of the object tagged "HP_Parent" on a map: health bars (100 of its units long) come out 1.4 world
// units, a little wider than a unit, and the damage numbers read at the map camera's distance.
inline constexpr float kMapBarScale = 0.014f;

void RegisterMapScenes();

}  // namespace game
