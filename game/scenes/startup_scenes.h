// The splash and the loading scene.
#pragma once

namespace game {

inline constexpr const char* kSplashScene = "Splash";
inline constexpr const char* kLoadingScene = "Loading";
inline constexpr const char* kMainScreenScene = "Main Screen";

void RegisterStartupScenes();
// The main screen: the menu the loading scene opens and every run returns to.
void RegisterMainScreenScene();

}  // namespace game
