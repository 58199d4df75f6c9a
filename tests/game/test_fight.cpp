// A whole fight, headless: seeded, it ends with one side gone, both sides deal damage, and it runs the same way
// twice.
#include <cstdint>
#include <string>
#include <vector>

#include "game/battle/fight/fight_stats.h"
#include "game/scenes/fight_scene.h"
#include "support/fight_scene_fixture.h"

namespace game {
namespace {

class FightTest : public testing::FightSceneTest {
 protected:
  // Fights `setup` to the end (at most ten minutes of game time) and returns what was printed.
  FightOutcome Fight(uint32_t seed, const FightSetup& setup) {
    FightDirector& director = StartFight(seed, setup);
    RunToTheEnd(director);
    return director.outcome();
  }
};

// The damage each side dealt in the fight just fought.
int64_t DealtBy(const std::string& side) {
  int64_t dealt = 0;
  for (const FightStats::UnitLine& line : FightStats::Lines())
    if (line.side == side) dealt += line.dealt;
  return dealt;
}

TEST_F(FightTest, ASeededFightEndsWithOneSideGoneBothSidesDealDamageAndItRepeatsExactly) {
  struct Case {
    const char* what;
    int32_t heroId;
    std::vector<int32_t> cards;
    int32_t groupId;
  };
  // Projectiles against a boss; basic attacks that are instant skills on both sides, with area cards.
  const Case cases[] = {
      {"ranger with bullets against a boss", 100, {10010, 10020, 10240}, 20},
      {"knight with area skills against melee monsters", 101, {10040, 10050}, 1},
      {"berserker with a whirl and a beam against a mixed group", 107, {10280, 10270}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FightSetup setup;
    setup.heroId = c.heroId;
    setup.cards = c.cards;
    setup.groupId = c.groupId;
    const FightOutcome first = Fight(11, setup);
    EXPECT_TRUE(first.winner == "friend" || first.winner == "enemy") << first.report;
    EXPECT_GT(first.seconds, 1.0);
    EXPECT_GT(DealtBy("friend"), 0) << first.report;
    EXPECT_GT(DealtBy("enemy"), 0) << first.report;
    const FightOutcome second = Fight(11, setup);
    EXPECT_EQ(second.report, first.report);
  }
}

}  // namespace
}  // namespace game
