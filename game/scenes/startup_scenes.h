// The splash and the loading scene.
#pragma once

namespace game {

inline constexpr const char* kSplashScene = "Splash";
inline constexpr const char* kLoadingScene = "Loading";
inline constexpr const char* kMainScreenScene = "Main Screen";

void RegisterStartupScenes();
// The splash then leaves as soon as the loading scene is ready, without its minimum showing time (for measuring
// the start-up).
void SkipSplashMinimumTime();
// The main screen: the menu the loading scene opens and every run returns to.
void RegisterMainScreenScene();

}  // namespace game
