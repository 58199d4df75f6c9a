// A whole fight, headless: seeded, it ends with one side gone and runs the same way twice.
#include "engine/core/random.h"
#include "game/data/game_manager.h"
#include "game/scenes/fight_scene.h"
#include "game/scenes/prefabs.h"
#include "support/scene_fixture.h"

namespace game {
namespace {

using engine::SceneManager;

class FightTest : public engine::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    SceneManager::ClearRegistry();
    RegisterPrefabs();
    RegisterFightScene();
  }
  void TearDown() override {
    GameManager::config().startFighting = false;
    SceneTest::TearDown();
    SceneManager::ClearRegistry();
  }

  // Fights to the end (at most ten minutes of game time) and returns what was printed.
  FightOutcome Fight(uint32_t seed) {
    engine::Runtime::Reset();
    engine::Random::InitState(seed);
    FightSetup setup;
    setup.heroId = 100;
    setup.cards = {10010, 10020, 10240};
    setup.groupId = 20;
    SetFightSetup(setup);
    SceneManager::LoadScene(kFightScene);
    Step();
    auto* director = engine::GameObject::Find("Fight")->GetComponent<FightDirector>();
    for (int frame = 0; frame < 64 * 600 && !director->over(); ++frame) Step();
    EXPECT_TRUE(director->over());
    return director->outcome();
  }
};

TEST_F(FightTest, ASeededFightEndsWithOneSideGoneAndRepeatsExactly) {
  const FightOutcome first = Fight(11);
  EXPECT_TRUE(first.winner == "friend" || first.winner == "enemy") << first.report;
  EXPECT_GT(first.seconds, 1.0);
  EXPECT_NE(first.report.find("unit 100 (friend): dealt "), std::string::npos) << first.report;
  const FightOutcome second = Fight(11);
  EXPECT_EQ(second.report, first.report);
}

}  // namespace
}  // namespace game
