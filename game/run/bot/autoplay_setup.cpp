/*
 * Turns the bot's command line into an AutoplaySetup and checks that the tables can play it. While
 * the options are parsed, the handlers from Options() store values and set "seen" flags; Setup()
 * judges the combinations only afterwards, because options may come in either order, and hands
 * back a finished copy. CheckAutoplaySetup stands apart from both, since it needs the tables in
 * GameManager. The handlers report a refusal as a returned text, Setup() through its `error`
 * argument.
 */
#include "game/run/bot/autoplay_setup.h"

#include "engine/core/numbers.h"
#include "game/data/game_manager.h"
#include "game/meta/pref_keys.h"

namespace game {

namespace {

constexpr const char* kModesNeed = "normal, fast or tutorial";

// The online mode is left out on purpose: Setup() fills it in itself for --host or --join, so
// typing it after --mode is refused.
bool IsBotMode(const std::string& mode) {
  return mode == pref_keys::kModeNormal || mode == pref_keys::kModeFast || mode == pref_keys::kModeTutorial;
}

// Returns an empty string on success; otherwise returns `needs` and leaves `out` as it was. Both
// bounds are included: for --difficulty, 5 is stored, while 6 gives back "a whole number from 1 to
// 5" and the difficulty keeps its earlier value.
std::string TakeWhole(const std::string& value, int32_t min, int32_t max, const char* needs, int32_t& out) {
  int32_t number = 0;
  if (!engine::numbers::TryParseInt32(value, number) || number < min || number > max) return needs;
  out = number;
  return {};
}

std::string TakeSeconds(const std::string& value, float max, float& out) {
  float seconds = 0;
  // Written as a negated "inside the range" test so that NaN is refused too: every ordered
  // comparison with NaN is false, so `seconds < 0 || seconds > max` would let it through.
  if (!engine::numbers::TryParseFloat(value, seconds) || !(seconds >= 0 && seconds <= max))
    return "seconds from 0 to " + engine::numbers::FormatDouble(max);
  out = seconds;
  return {};
}

// The heroes a player can pick: the Talent rows other than the tutorial's.
std::vector<std::string> HeroNames(const GameManager& config) {
  std::vector<std::string> names;
  for (const std::vector<std::string>& row : config.talentList.rows())
    if (!row.empty() && row[0] != pref_keys::kModeTutorial) names.push_back(row[0]);
  return names;
}

}  // namespace

std::string AutoplayHero(const AutoplaySetup& setup) {
  return setup.mode == pref_keys::kModeTutorial ? std::string(pref_keys::kModeTutorial) : setup.hero;
}

const char* const kAutoplayUsageNotes =
    "The bot plays a whole run through the shop as a player would (buys what merges or fits a bond, levels the\n"
    "shop, deploys its strongest cards, uses revives), printing one line per layer and the records at the end.\n"
    "  Example: brawnel --autoplay --mode normal --hero knight --seed 1 --headless\n"
    "--think S makes the bot wait S seconds of game time before each shop action, to watch it in a window or\n"
    "catch its shop with --frames N --screenshot FILE; it acts at once without it.\n"
    "--watch leaves each shop and end window to a person or a scripted pointer: the bot starts the run, prints\n"
    "where each shop's parts are on screen once it opens, and one line per layer.\n"
    "--bot-gold is for tests and measuring: it lets a run go further than the bot's play would.\n"
    "Online (mode battle, rooms on one machine or a LAN; the traffic is plain and unauthenticated):\n"
    "  brawnel --autoplay --host 3 --port 7777 --hero knight --seed 1 --headless\n"
    "  brawnel --autoplay --join 127.0.0.1:7777 --hero mage --seed 2 --headless\n"
    "Each prints its layers and the match's end, and exits 0 once the match is over for it.\n";

// Each handler returns an empty string to accept its value, or the text of what it needs. The
// "seen" flags exist because a stored value cannot show whether it was typed: --port 7777 leaves
// the same number as the default.
std::vector<engine::AppOption> AutoplayCommandLine::Options() {
  return {
      {"--autoplay", "", "let the bot play a whole run, print each layer, quit when the run ends",
       [this](const std::string&) {
         autoplay_ = true;
         return std::string();
       }},
      {"--mode", "MODE", "the bot's game mode: normal, fast or tutorial (with --autoplay; default normal)",
       [this](const std::string& value) {
         botOptionSeen_ = modeSeen_ = true;
         setup_.mode = value;
         return IsBotMode(value) ? std::string() : std::string(kModesNeed);
       }},
      {"--hero", "NAME", "the hero the bot plays, a Talent row such as knight (with --autoplay)",
       [this](const std::string& value) {
         botOptionSeen_ = heroSeen_ = true;
         setup_.hero = value;
         return value.empty() ? std::string("a hero name") : std::string();
       }},
      {"--difficulty", "N", "the fast-mode difficulty 1 to 5 (with --autoplay --mode fast; default 1)",
       [this](const std::string& value) {
         botOptionSeen_ = difficultySeen_ = true;
         return TakeWhole(value, 1, 5, "a whole number from 1 to 5", setup_.difficulty);
       }},
      {"--think", "S", "the bot waits S seconds of game time before each shop action (with --autoplay; default 0)",
       [this](const std::string& value) {
         botOptionSeen_ = true;
         return TakeSeconds(value, kMaxThinkSeconds, setup_.thinkSeconds);
       }},
      {"--watch", "", "the bot starts the run and reports, a person plays its shops (with --autoplay)",
       [this](const std::string&) {
         botOptionSeen_ = setup_.watchOnly = true;
         return std::string();
       }},
      {"--bot-gold", "N", "for tests and measuring: N gold more at each shop opening (with --autoplay)",
       [this](const std::string& value) {
         botOptionSeen_ = true;
         return TakeWhole(value, 0, 100000, "a whole number from 0 to 100000", setup_.botGold);
       }},
      {"--host", "N", "open an online room of N players (2 to 8) on 127.0.0.1 and play the match (with --autoplay)",
       [this](const std::string& value) {
         botOptionSeen_ = true;
         // hosting() is `hostPlayers > 0`, so each value accepted here also switches hosting on; a
         // refused one leaves the count unchanged.
         return TakeWhole(value, 2, 8, "a whole number from 2 to 8", online_.hostPlayers);
       }},
      {"--port", "P", "the port the room of --host listens on (default 7777)",
       [this](const std::string& value) {
         botOptionSeen_ = portSeen_ = true;
         // TakeWhole writes an int32_t, so the port is parsed into a local first. The upper bound
         // 65535 is the largest uint16_t, which keeps the cast below from wrapping.
         int32_t port = 0;
         const std::string error = TakeWhole(value, 1, 65535, "a port from 1 to 65535", port);
         if (error.empty()) online_.port = static_cast<uint16_t>(port);
         return error;
       }},
      {"--join", "ADDR", "join the online room at a.b.c.d:port (or a room id) and play the match (with --autoplay)",
       [this](const std::string& value) {
         botOptionSeen_ = true;
         online_.join = value;
         // Setup() reads an empty `join` as "no --join given", so an empty address has to be
         // refused here or it would count as an offline run.
         return value.empty() ? std::string("an address a.b.c.d:port or a room id") : std::string();
       }},
      {"--prep", "S", "the host's preparation time per layer in seconds (with --host; default 5)",
       [this](const std::string& value) {
         botOptionSeen_ = prepSeen_ = true;
         return TakeWhole(value, 0, 600, "a whole number of seconds from 0 to 600", online_.preparationSeconds);
       }},
  };
}

std::optional<AutoplaySetup> AutoplayCommandLine::Setup(std::string& error) const {
  if (!autoplay_) {
    // Nothing is returned in both cases, but `error` is set only when a bot option was used. The
    // caller needs it to tell a start without the bot from a misuse.
    if (botOptionSeen_)
      error = "--mode, --hero, --difficulty, --think, --bot-gold, --watch, --host, --join, --port and --prep go "
              "with --autoplay";
    return std::nullopt;
  }
  const bool hosting = online_.hosting(), joining = !online_.join.empty();
  if (hosting && joining) {
    error = "--host and --join cannot go together";
    return std::nullopt;
  }
  // RoomBot reads the port and the preparation time only when it hosts; for a guest or an offline
  // run they would be silently ignored, so they are refused.
  if ((portSeen_ || prepSeen_) && !hosting) {
    error = "--port and --prep go with --host";
    return std::nullopt;
  }
  if ((hosting || joining) && modeSeen_) {
    error = "an online match is played in its own mode: leave --mode out with --host or --join";
    return std::nullopt;
  }
  // An online match cannot be a tutorial at this point: --mode was refused with it just above, so
  // the mode still has its default "normal" and a hero name is required.
  const bool tutorial = setup_.mode == pref_keys::kModeTutorial;
  if (!heroSeen_ && !tutorial) {
    error = (hosting || joining ? std::string("an online match") : "--autoplay --mode " + setup_.mode) +
            " needs --hero NAME";
    return std::nullopt;
  }
  // This also catches online matches, whose mode is still "normal" here: --host 3 --hero knight
  // --difficulty 2 ends with this error.
  if (difficultySeen_ && setup_.mode != pref_keys::kModeFast) {
    error = "--difficulty goes with --mode fast";
    return std::nullopt;
  }
  // The changes go into a copy, so the parsed values stay as they were and a second call gives the
  // same answer.
  AutoplaySetup setup = setup_;
  if (hosting || joining) {
    setup.mode = pref_keys::kModeBattle;
    setup.online = online_;
  }
  setup.quitWhenOver = true;
  return setup;
}

// The checks run from whole tables to single rows, each relying on the one before. The first field
// of the refusal is true when the table data is at fault and false when only the hero name is.
std::optional<FightRefusal> CheckAutoplaySetup(const AutoplaySetup& setup, const GameManager& config) {
  if (config.talentList.empty() || config.npcList.empty())
    return FightRefusal{
        true, "the run cannot start: table Talent or NpcConfig is missing, broken or empty (the log says how)"};
  // Looking up `setup.hero` directly would fail for a tutorial, whose hero may be empty; this
  // gives the tutorial's own key, which must be a Talent row as well.
  const std::string hero = AutoplayHero(setup);
  const std::size_t row = config.talentList.RowOf(hero);
  // The tutorial's hero is not one a player picks.
  if (row == ListTable::npos || (hero == pref_keys::kModeTutorial && setup.mode != pref_keys::kModeTutorial)) {
    std::string names;
    for (const std::string& name : HeroNames(config)) names += (names.empty() ? "" : ", ") + name;
    return FightRefusal{false, "unknown hero \"" + hero + "\": the heroes are the Talent rows " + names};
  }
  // The hero's key is not used in NpcConfig: the "id" cell of its Talent row is. A hero can
  // therefore be listed and still have nothing to fight with, which is caught here.
  const std::string& npcId = config.talentList.Cell(row, config.talentList.DataColumnOf("id"));
  if (!config.npcList.Find(npcId))
    return FightRefusal{true, "hero \"" + hero + "\": its Talent id \"" + npcId + "\" is not an NpcConfig row"};
  return std::nullopt;
}

}  // namespace game
