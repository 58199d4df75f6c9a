// A development fight: a floor with obstacles, a hero with a given list of cards against a given monster
// group, fought to the end. `brawnel --fight HERO --cards ID,... --group GROUP` runs it and prints the outcome.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace game {

inline constexpr const char* kFightScene = "Fight";

struct FightSetup {
  int32_t heroId = 100;
  std::vector<int32_t> cards;  // deployed row, first card first
  int32_t groupId = 1;         // MapMonsterGroup row
  std::vector<int32_t> monsters;  // NpcConfig ids fought instead of the group's, when given (benchmarks)
  bool quitWhenOver = false;   // print the outcome and end the program (the command line)
  float timeLimit = 300;       // seconds of game time before the fight is called a draw
};

struct FightOutcome {
  std::string winner;  // "friend", "enemy" or "draw"
  double seconds = 0;  // game time from the start of the fight
  std::string report;  // the printed lines
};

// Takes --fight HERO, --cards ID,ID,... and --group GROUP out of `args`. Returns nothing when there is no
// --fight; false with `error` set when one of them is malformed.
std::optional<FightSetup> ExtractFightOptions(std::vector<std::string>& args, std::string& error, bool& ok);

// What the next load of the fight scene fights.
void SetFightSetup(FightSetup setup);
const FightSetup& CurrentFightSetup();
void RegisterFightScene();

// Spawns both sides, starts the fight, watches for its end and reports it.
class FightDirector : public engine::Component {
 public:
  void Start() override;
  void Update() override;
  bool over() const { return over_; }
  const FightOutcome& outcome() const { return outcome_; }

 private:
  void SpawnHero();
  void SpawnGroup();
  void Finish(std::string winner);

  double elapsed_ = 0;
  bool over_ = false;
  FightOutcome outcome_;
};

}  // namespace game
