// Start-up time as a player feels it: from the program's launch to the first frame shown in which a scene is
// active and one of its controls can be pressed (the UI map lists a control a press at its centre reaches).
#pragma once

#include <chrono>
#include <string>

namespace engine {

// Logs "start-up: <scene> interactive after <ms> ms (frame <n>)" once, for the first such frame after `launch`:
// the time is taken once that frame has been drawn, at the start of the next.
void InstallInteractiveClock(std::string scene, std::chrono::steady_clock::time_point launch);

}  // namespace engine
