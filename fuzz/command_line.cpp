// The command line as main() reads it: the engine's options and the fight's in one pass. Any arguments (the
// input split at NUL bytes) are accepted or refused with a message; what is accepted, written back as a
// canonical command line (values as separate arguments, or after "=" when they look like options), reads back
// as the same options.
#include <string>
#include <vector>

#include "engine/core/numbers.h"
#include "engine/platform/app_options.h"
#include "game/scenes/fight_scene.h"
#include "support/fuzz_support.h"

namespace {

// What one parse yields; fight stays empty when an accepted line sets up no fight.
struct CommandLine {
  engine::AppOptions app;
  std::optional<game::FightSetup> fight;
};

// Options() lets the engine's parser take the fight's options in the same pass, and Setup then
// makes the fight from them, so it runs only after that parse succeeds. Either step can refuse: a
// line is accepted only with an app and no error text.
std::optional<CommandLine> Parse(const std::vector<std::string>& args) {
  std::string error;
  game::FightCommandLine fight;
  std::optional<engine::AppOptions> app = engine::ParseAppOptions(args, error, fight.Options());
  CommandLine line;
  if (app) line.fight = fight.Setup(error);
  if (!app || !error.empty()) {
    fuzz::Check(!error.empty() && !line.fight, "a command line was refused without a message, or with a fight");
    return std::nullopt;
  }
  line.app = *app;
  return line;
}

// A value starting with '-' could be taken for an option if it stood alone, so a seed of -5
// becomes --seed=-5; an empty value is joined the same way.
void AddOption(std::vector<std::string>& args, const std::string& name, const std::string& value) {
  if (value.empty() || value.front() == '-') {
    args.push_back(name + "=" + value);
  } else {
    args.push_back(name);
    args.push_back(value);
  }
}

// Writes only what is set, in a fixed order. startScene and quitWhenOver are not written though
// SameOptions compares them, so the second parse has to arrive at the same values from the options
// written here.
std::vector<std::string> Render(const CommandLine& line) {
  namespace numbers = engine::numbers;
  const engine::AppOptions& o = line.app;
  std::vector<std::string> args;
  if (o.headless) args.push_back("--headless");
  if (o.help) args.push_back("--help");
  if (o.seed) AddOption(args, "--seed", numbers::FormatInt(*o.seed));
  if (!o.dataDir.empty()) AddOption(args, "--data-dir", o.dataDir);
  if (o.frames) AddOption(args, "--frames", numbers::FormatInt(*o.frames));
  if (o.timeStep) AddOption(args, "--time-step", numbers::FormatDouble(*o.timeStep));
  if (!o.screenshot.empty()) AddOption(args, "--screenshot", o.screenshot);
  if (line.fight) {
    AddOption(args, "--fight", numbers::FormatInt(line.fight->heroId));
    AddOption(args, "--group", numbers::FormatInt(line.fight->groupId));
    std::string cards;
    // Cards 3 and 7 become "3,7"; with no cards the option is left out, which must read back as an
    // empty list.
    for (const int32_t card : line.fight->cards) cards += (cards.empty() ? "" : ",") + numbers::FormatInt(card);
    if (!cards.empty()) AddOption(args, "--cards", cards);
  }
  return args;
}

bool SameOptions(const CommandLine& a, const CommandLine& b) {
  const engine::AppOptions &x = a.app, &y = b.app;
  const bool app = x.headless == y.headless && x.help == y.help && x.seed == y.seed && x.dataDir == y.dataDir &&
                   x.frames == y.frames && x.timeStep == y.timeStep && x.screenshot == y.screenshot &&
                   x.startScene == y.startScene;
  if (!app || a.fight.has_value() != b.fight.has_value()) return false;
  // Both sides agree on having a fight by now, so this one test guards both dereferences below.
  if (!a.fight) return true;
  const game::FightSetup &f = *a.fight, &g = *b.fight;
  return f.heroId == g.heroId && f.groupId == g.groupId && f.cards == g.cards && f.quitWhenOver == g.quitWhenOver;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Empty input means no arguments at all; any other input needs a first element before the loop
  // calls back().
  std::vector<std::string> args(size > 0 ? 1 : 0);
  for (const char c : fuzz::AsText(data, size)) {
    // A NUL starts the next argument, so a trailing one adds an empty argument; with 32 arguments
    // already begun, a further NUL drops the rest.
    if (c != '\0') args.back() += c;
    else if (args.size() < 32) args.emplace_back();
    else break;
  }
  const std::optional<CommandLine> line = Parse(args);
  if (!line) return 0;
  const std::vector<std::string> rendered = Render(*line);
  const std::optional<CommandLine> again = Parse(rendered);
  fuzz::Check(again.has_value(), "an accepted command line, written back canonically, is refused");
  fuzz::Check(SameOptions(*line, *again), "an accepted command line, written back canonically, reads otherwise");
  return 0;
}
