// A development fight: a floor with obstacles, a hero with a given list of cards against a given monster
// group, fought to the end. `brawnel --fight HERO --cards ID,... --group GROUP` runs it and prints the outcome;
// ids the tables do not have, and tables that did not load, are refused before it starts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/platform/app_options.h"

namespace game {

class GameManager;

inline constexpr const char* kFightScene = "Fight";

struct FightSetup {
  int32_t heroId = 100;
  std::vector<int32_t> cards;  // deployed row, first card first
  int32_t groupId = 1;         // MapMonsterGroup row
  int32_t layer = 1;           // the monsters' level: the layer they come from
  std::vector<int32_t> monsters;  // NpcConfig ids fought instead of the group's, when given (benchmarks)
  bool quitWhenOver = false;   // print the outcome and end the program (the command line)
  float timeLimit = 300;       // seconds of game time before the fight is called a draw
};

struct FightOutcome {
  std::string winner;  // "friend", "enemy" or "draw"
  double seconds = 0;  // game time from the start of the fight
  std::string report;  // the printed lines
};

// The development fight's part of the command line (--fight HERO, --cards ID,ID,..., --group GROUP and
// --layer LAYER), read by the app's one option parser together with the engine's options.
class FightCommandLine {
 public:
  // The four options; they write into this object, which must outlive the parse.
  std::vector<engine::AppOption> Options();
  // After the parse: the fight asked for (printing its outcome and quitting), or nothing without --fight.
  // Nothing, with `error` set, when --cards, --group or --layer came without --fight.
  std::optional<FightSetup> Setup(std::string& error) const;

 private:
  FightSetup setup_;
  bool fight_ = false;
  bool fightOptionSeen_ = false;  // --cards, --group or --layer
};

// Usage lines after the options: what a card id is, and an example.
extern const char* const kFightUsageNotes;

// Why a fight cannot be fought on the loaded tables.
struct FightRefusal {
  bool brokenTables;    // a table is missing or broken (else the setup names what the tables do not have)
  std::string message;  // for the user, naming the table or the id
};

// Checks the tables first (with one missing, every id would look unknown): each of the thirteen must have
// loaded with rows. Then the hero (an NpcConfig row), the group (a MapMonsterGroup row listing monsters that
// NpcConfig has; not checked when `monsters` are given) and every card: by the card id rule a SkillsConfig row
// (ids up to 19999) or a BuffConfig row (20000 and up), grade (last digit) 0, 1 or 2, and of a family the shop
// can offer (a ShopRefresh pool lists its grade-0 id).
std::optional<FightRefusal> CheckFightSetup(const FightSetup& setup, const GameManager& config);

// True when the last fight scene had to stop before its fight began, because a unit's row could not be built.
bool FightAbandoned();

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
  // Each false, with the row logged, when a unit could not be built.
  bool SpawnHero();
  bool SpawnGroup();
  void Finish(std::string winner);

  double elapsed_ = 0;
  bool over_ = false;
  FightOutcome outcome_;
};

}  // namespace game
