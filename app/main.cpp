// brawnel: the game's executable.
#include <iostream>
#include <string>
#include <vector>

#include "engine/platform/app_runner.h"
#include "game/data/game_manager.h"
#include "game/scenes/fight_scene.h"
#include "game/scenes/scenes.h"

namespace {

// A broken install is not a bad command line: it gets the general failure status.
constexpr int kStatusBrokenTables = 1;

// Refuses a fight the tables cannot give, before anything is spawned or printed on standard output.
int CheckFight(const game::FightSetup& fight) {
  const std::optional<game::FightRefusal> refusal = game::CheckFightSetup(fight, game::GameManager::config());
  if (!refusal) return 0;
  std::cerr << "brawnel: " << refusal->message << "\n";
  return refusal->brokenTables ? kStatusBrokenTables : engine::kStatusCannotStart;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  game::FightCommandLine fightLine;
  const std::vector<engine::AppOption> fightOptions = fightLine.Options();
  std::string error;
  std::optional<engine::AppOptions> options = engine::ParseAppOptions(args, error, fightOptions);
  const std::optional<game::FightSetup> fight = options ? fightLine.Setup(error) : std::nullopt;
  const std::string usage = engine::AppUsage("brawnel", fightOptions, game::kFightUsageNotes);
  if (!options || !error.empty()) {
    std::cerr << "brawnel: " << error << "\n" << usage;
    return engine::kStatusCannotStart;
  }
  if (options->help) {
    std::cout << usage;
    return 0;
  }
  game::RegisterScenes();
  if (!fight) return engine::RunApp(*options);
  game::SetFightSetup(*fight);
  options->startScene = game::kFightScene;
  const int status = engine::RunApp(*options, [&] { return CheckFight(*fight); });
  return status == 0 && game::FightAbandoned() ? kStatusBrokenTables : status;
}
