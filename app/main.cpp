// brawnel: the game's executable.
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/platform/app_runner.h"
#include "engine/ui/interactive_clock.h"
#include "engine/ui/ui_locator.h"
#include "game/data/game_manager.h"
#include "game/run/bot/autoplay.h"
#include "game/run/bot/autoplay_setup.h"
#include "game/scenes/fight_scene.h"
#include "game/scenes/scenes.h"
#include "game/scenes/startup_scenes.h"

namespace {

// A broken install is not a bad command line: it gets the general failure status.
constexpr int kStatusBrokenTables = 1;
// The bot gave up (its run stalled or its room was lost; it says which); not a bad command line either.
constexpr int kStatusBotFailed = 1;

// Refuses what the tables cannot give, before anything is spawned or printed on standard output.
int Refuse(const std::optional<game::FightRefusal>& refusal) {
  // Zero means no refusal, so the start callbacks below can hand this result straight back as
  // their status.
  if (!refusal) return 0;
  std::cerr << "brawnel: " << refusal->message << "\n";
  return refusal->brokenTables ? kStatusBrokenTables : engine::kStatusCannotStart;
}

// "--scene NAME": starts in that scene instead of the first one (the developer test scene, for one).
engine::AppOption SceneOption(std::string& scene) {
  return {"--scene", "NAME", "start in the scene NAME (\"DevTest\": the developer test scripts at work)",
          [&scene](const std::string& value) {
            scene = value;
            // The returned text names what was expected, and an empty one accepts the value. An
            // empty scene name has to be refused here, because main reads an empty `scene` as the
            // option not being given.
            return value.empty() ? std::string("a scene's name") : std::string();
          }};
}

// A scene name the program does not have, with the ones it has.
std::string UnknownScene(const std::string& scene) {
  std::string message = "no scene named \"" + scene + "\"; the scenes are: ";
  const std::vector<std::string> names = engine::SceneManager::SceneNames();
  // Only the first name goes without a leading comma: A and B come out as "A", "B".
  for (std::size_t i = 0; i < names.size(); ++i) message += (i == 0 ? "\"" : ", \"") + names[i] + "\"";
  return message;
}

}  // namespace

int main(int argc, char** argv) {
  // Read before any other work, so that the time logged for --startup-time also covers parsing the
  // command line.
  const auto launch = std::chrono::steady_clock::now();
  const std::vector<std::string> args(argv + 1, argv + argc);
  game::FightCommandLine fightLine;
  game::AutoplayCommandLine botLine;
  // Both modes' options join one list, which serves the parser and the usage text alike. The
  // lambdas added below write to locals of main by reference, so those locals must outlive the
  // parse.
  std::vector<engine::AppOption> more = fightLine.Options();
  for (engine::AppOption& option : botLine.Options()) more.push_back(std::move(option));
  std::string scene;
  more.push_back(SceneOption(scene));
  std::string uiMap;
  more.push_back({"--ui-map", "FILE", "keeps FILE listing the controls on the screen and where they are (for scripts)",
                  [&](const std::string& value) {
                    uiMap = value;
                    return value.empty() ? "a file name" : "";
                  }});
  bool startupTime = false;
  more.push_back({"--startup-time", "",
                  "logs the time from launch to the main screen's first interactive frame (no minimum splash time)",
                  [&](const std::string&) {
                    startupTime = true;
                    return std::string();
                  }});
  std::string error;
  std::optional<engine::AppOptions> options = engine::ParseAppOptions(args, error, more);
  const std::optional<game::FightSetup> fight = options ? fightLine.Setup(error) : std::nullopt;
  // Skipped once `error` is set, so a mistake in the fight options is not overwritten by the
  // bot's.
  const std::optional<game::AutoplaySetup> bot = options && error.empty() ? botLine.Setup(error) : std::nullopt;
  if (fight && bot) error = "--fight and --autoplay cannot go together";
  // Runs after the check above and replaces its message: with --scene, --fight and --autoplay all
  // given, this is the one printed.
  if (!scene.empty() && (fight || bot)) error = "--scene goes with neither --fight nor --autoplay";
  const std::string usage =
      engine::AppUsage("brawnel", more, std::string(game::kFightUsageNotes) + game::kAutoplayUsageNotes);
  // Errors come before help: --help beside a mistake that sets `error` prints the error and fails.
  if (!options || !error.empty()) {
    std::cerr << "brawnel: " << error << "\n" << usage;
    return engine::kStatusCannotStart;
  }
  if (options->help) {
    std::cout << usage;
    return 0;
  }
  // Must come before the HasScene check, which looks the name up among the registered scenes.
  game::RegisterScenes();
  if (!scene.empty()) {
    if (!engine::SceneManager::HasScene(scene)) {
      std::cerr << "brawnel: " << UnknownScene(scene) << "\n";
      return engine::kStatusCannotStart;
    }
    options->startScene = scene;
  }
  if (!uiMap.empty()) engine::InstallUiMapWriter(uiMap);
  if (startupTime) {
    game::SkipSplashMinimumTime();
    engine::InstallInteractiveClock(game::kMainScreenScene, launch);
  }
  if (bot) {
    const int status = engine::RunApp(*options, [&] {
      // Checked inside the callback, not before RunApp, and ahead of Create, so a refused setup
      // never gets a bot.
      if (const int refused = Refuse(game::CheckAutoplaySetup(*bot, game::GameManager::config())); refused != 0)
        return refused;
      game::Autoplay::Create(*bot);
      return 0;
    });
    // A non-zero status from RunApp is kept; the bot's own failure counts only when the app itself
    // ended with 0.
    return status == 0 && game::Autoplay::LastRunFailed() ? kStatusBotFailed : status;
  }
  if (!fight) return engine::RunApp(*options);
  game::SetFightSetup(*fight);
  // Overrides no --scene choice, since that pairing was refused above.
  options->startScene = game::kFightScene;
  const int status =
      engine::RunApp(*options, [&] { return Refuse(game::CheckFightSetup(*fight, game::GameManager::config())); });
  return status == 0 && game::FightAbandoned() ? kStatusBrokenTables : status;
}
