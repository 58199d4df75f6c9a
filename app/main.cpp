// brawnel: the game's executable.
#include <iostream>
#include <string>
#include <vector>

#include "engine/platform/app_runner.h"
#include "game/scenes/scenes.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = engine::ParseAppOptions(args, error);
  if (!options) {
    std::cerr << "brawnel: " << error << "\n" << engine::AppUsage("brawnel");
    return 2;
  }
  if (options->help) {
    std::cout << engine::AppUsage("brawnel");
    return 0;
  }
  game::RegisterScenes();
  return engine::RunApp(*options);
}
