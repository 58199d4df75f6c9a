// The program's main loop: sets the platform up from the command-line options, loads the first registered
// scene and runs frames until the window closes, the game quits or the frame limit is reached.
#pragma once

#include "engine/platform/app_options.h"

namespace engine {

// Returns the process exit code.
int RunApp(const AppOptions& options);

}  // namespace engine
