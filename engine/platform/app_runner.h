// The program's main loop: sets the platform up from the command-line options, loads the first registered
// scene and runs frames until the window closes, the game quits or the frame limit is reached.
#pragma once

#include <functional>

#include "engine/platform/app_options.h"

namespace engine {

// The exit status of a program that refused to start: a bad command line, or no data folder without one.
inline constexpr int kStatusCannotStart = 2;

// Returns the process exit code; kStatusCannotStart, with the reason logged, when there is no data folder.
// `beforeFirstScene` runs once the data folder, the log and the random source are set up, just before the first
// scene loads; when it returns a status other than 0, the program ends with that status instead.
int RunApp(const AppOptions& options, const std::function<int()>& beforeFirstScene = {});

}  // namespace engine
