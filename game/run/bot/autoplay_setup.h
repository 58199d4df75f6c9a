// What the bot plays: the mode, the hero and the help it gets, from the command line
// (`brawnel --autoplay --mode normal|fast|tutorial --hero NAME --seed N [--think S] [--headless]`, or an online
// match with `--host N --port P` or `--join ADDR` in place of the mode) or set by a test or a benchmark. The hero is
// checked against the Talent table before anything starts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/app_options.h"
#include "game/run/bot/room_bot.h"
#include "game/scenes/fight_scene.h"

namespace game {

struct AutoplaySetup {
  std::string mode = "normal";  // "normal", "fast", "tutorial", or "battle" with `online`
  std::string hero;             // a Talent row key; the tutorial always plays "tutorial"
  int32_t difficulty = 1;       // "Difficulty_Level" of mode "fast", 1 to 5
  int32_t botGold = 0;          // gold added at each shop opening (tests and measuring only)
  // Seconds of game time the bot waits before each shop action (the start button included), so that its shop
  // can be watched or caught in a screenshot; 0 acts at once.
  float thinkSeconds = 0;
  // Save slot values set just before the run starts (a benchmark gives every boss layer a record so that a
  // normal run can go on to layer 100).
  std::vector<std::pair<std::string, std::string>> slotValues;
  std::optional<OnlineSetup> online;  // the room of a battle-mode match
  bool quitWhenOver = false;  // end the program when the run ends (the command line)
  bool printLines = true;     // per-layer lines and the summary on standard output
  float stallSeconds = 900;   // game time without a shop opening after which the bot gives up
  // The bot starts the run and reports, and a person (or a scripted pointer) plays its shops and end windows:
  // each shop's opening says where its parts are on screen, each layer's outcome is printed.
  bool watchOnly = false;
};

// The hero a run of `setup` plays: "tutorial" in the tutorial, else the setup's hero.
std::string AutoplayHero(const AutoplaySetup& setup);

// The bot's part of the command line (--autoplay, --mode, --hero, --difficulty, --think, --bot-gold, --watch), read by the app's
// one option parser together with the engine's options.
class AutoplayCommandLine {
 public:
  // The options; they write into this object, which must outlive the parse.
  std::vector<engine::AppOption> Options();
  // After the parse: the run asked for (quitting when it ends), or nothing without --autoplay. Nothing, with
  // `error` set, when a bot option came without --autoplay or a value does not fit the mode.
  std::optional<AutoplaySetup> Setup(std::string& error) const;

 private:
  AutoplaySetup setup_;
  bool autoplay_ = false;
  bool botOptionSeen_ = false;
  bool heroSeen_ = false;
  bool difficultySeen_ = false;
  bool modeSeen_ = false, portSeen_ = false, prepSeen_ = false;
  OnlineSetup online_;
};

// The longest --think the command line takes.
inline constexpr float kMaxThinkSeconds = 60;

// Usage lines after the options.
extern const char* const kAutoplayUsageNotes;

// Why the tables cannot give the run (a missing table, or an unknown hero, whose message names the heroes of the
// Talent table). Nothing when the run can start.
std::optional<FightRefusal> CheckAutoplaySetup(const AutoplaySetup& setup, const GameManager& config);

}  // namespace game
