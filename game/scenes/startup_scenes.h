// The splash and the loading scene.
#pragma once

namespace game {

inline constexpr const char* kSplashScene = "Splash";
inline constexpr const char* kLoadingScene = "Loading";
inline constexpr const char* kMainScreenScene = "Main Screen";

void RegisterStartupScenes();
// The main screen (for now a stand-in with its title and a language switch).
void RegisterMainScreenScene();

}  // namespace game
