// Every scene and object template of the game, registered by name with the engine.
#pragma once

namespace game {

// Registers all scenes (the first one registered is where the program starts) and object templates.
void RegisterScenes();

}  // namespace game
