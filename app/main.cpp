// brawnel: the game's executable.
#include <iostream>
#include <string>
#include <vector>

#include "engine/platform/app_runner.h"
#include "game/scenes/fight_scene.h"
#include "game/scenes/scenes.h"

namespace {

const char* kFightUsage =
    "  --fight HERO        fight a development battle with NpcConfig hero HERO, print the outcome, quit\n"
    "  --cards ID,ID,...   the hero's deployed cards (with --fight)\n"
    "  --group GROUP       the MapMonsterGroup row to fight (with --fight; default 1)\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  bool ok = true;
  auto fight = game::ExtractFightOptions(args, error, ok);
  auto options = ok ? engine::ParseAppOptions(args, error) : std::nullopt;
  if (!options) {
    std::cerr << "brawnel: " << error << "\n" << engine::AppUsage("brawnel") << kFightUsage;
    return 2;
  }
  if (options->help) {
    std::cout << engine::AppUsage("brawnel") << kFightUsage;
    return 0;
  }
  game::RegisterScenes();
  if (fight) {
    game::SetFightSetup(*fight);
    options->startScene = game::kFightScene;
  }
  return engine::RunApp(*options);
}
