// Command-line options of the executable: the engine's own, and any the program adds, read by one parser in
// one pass. An option that takes a value takes the next argument, or the text after "=" ("--seed=7"); an
// argument starting with "--" is never taken as a value, so a forgotten value is reported for its own option.
#pragma once

#include <cstdint>
#include <functional>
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

// One option: a flag alone, or a flag and its value.
struct AppOption {
  std::string name;       // "--seed"
  std::string valueName;  // "N" in the usage; empty for a flag without a value
  std::string help;       // one line of the usage
  // Takes the value ("" for a flag without one). Returns "" when it is good, else what the value must be
  // ("a whole number above 0"), for the message.
  std::function<std::string(const std::string& value)> take;
};

// Parses argv[1..] against the engine's options and `more`; on a bad or unknown flag returns nothing and sets
// `error` to a message for the user.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error,
                                          const std::vector<AppOption>& more = {});
// The usage text: the engine's options, then `more`, then `notes` (lines of explanation) as they are.
std::string AppUsage(const std::string& program, const std::vector<AppOption>& more = {},
                     const std::string& notes = "");

}  // namespace engine
