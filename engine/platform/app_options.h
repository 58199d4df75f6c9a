// Command-line options of the executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AppOptions {
  bool headless = false;
  std::optional<uint32_t> seed;          // else seeded from the clock
  std::string dataDir;                   // empty: the default data folder
  std::optional<int64_t> frames;         // quit after this many frames
  std::optional<double> timeStep;        // fixed seconds per frame; headless runs default to 1/60
  std::string screenshot;                // PNG of the last frame
  std::string startScene;                // set by the program (not a flag); empty: the first registered scene
  bool help = false;
};

// Parses argv[1..]; on a bad or unknown flag returns nothing and sets `error` to a message for the user.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error);
std::string AppUsage(const std::string& program);

}  // namespace engine
