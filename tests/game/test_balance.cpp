// The balance a new player meets first, played by the bot on the mode's own gold (no help): the tutorial is won
// by taking its fixed offers, the first layers of fast mode are won at difficulty 1 by every hero, and the
// hardest difficulty takes the same hero less far.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/run/bot/autoplay.h"
#include "game/run/bot/autoplay_setup.h"
#include "support/run_fixture.h"

namespace game {
namespace {

using testing::RunTest;

// The layers won in a row from layer 1.
int32_t LayersWonInARow(const AutoplayReport& report) {
  int32_t reached = 0;
  for (const AutoplayLayer& layer : report.layers) {
    if (!layer.won || layer.layer != reached + 1) break;
    reached = layer.layer;
  }
  return reached;
}

class TutorialBalanceTest : public RunTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(TutorialBalanceTest, TheBotWinsAllFiveLayersWithTheTutorialsOwnGold) {
  ResetProgramState(GetParam());
  AutoplaySetup tutorial;
  tutorial.mode = "tutorial";
  const AutoplayReport report = PlayRun(tutorial);
  ASSERT_FALSE(report.stalled) << report.end;
  EXPECT_EQ(report.end, "run complete at layer 5");
  EXPECT_EQ(LayersWonInARow(report), 5);
}

INSTANTIATE_TEST_SUITE_P(Seeds, TutorialBalanceTest, ::testing::Values(1u, 2u, 3u));

class FastModeBalanceTest : public RunTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FastModeBalanceTest, DifficultyOnesFirstLayersAreWonAndTheHardestGoesLessFar) {
  AutoplaySetup fast;
  fast.mode = "fast";
  fast.hero = GetParam();
  const AutoplayReport easiest = PlayRun(fast);
  ASSERT_FALSE(easiest.stalled) << easiest.end;
  EXPECT_GE(LayersWonInARow(easiest), 3) << "difficulty 1: " << easiest.end;

  ResetProgramState(1);
  fast.difficulty = 5;
  const AutoplayReport hardest = PlayRun(fast);
  ASSERT_FALSE(hardest.stalled) << hardest.end;
  EXPECT_LT(LayersWonInARow(hardest), LayersWonInARow(easiest)) << "difficulty 5: " << hardest.end;
}

INSTANTIATE_TEST_SUITE_P(Heroes, FastModeBalanceTest,
                         ::testing::Values("knight", "ranger", "pyromancer", "frostwitch", "stormcaller",
                                           "beastmaster", "berserker", "druid"));

}  // namespace
}  // namespace game
