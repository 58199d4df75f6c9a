// The developer test scene: every developer test script at work on one floor, watched from above, with a panel
// that tells the keys and reads out what the scripts do. `brawnel --scene DevTest` opens it.
#pragma once

namespace game {

inline constexpr const char* kDevTestScene = "DevTest";

void RegisterDevTestScene();

}  // namespace game
