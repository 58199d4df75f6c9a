// The development fight's command line, and the star level a card list gives.
#include <gtest/gtest.h>

#include "game/data/game_manager.h"
#include "game/data/star_level.h"
#include "game/scenes/fight_scene.h"

namespace game {
namespace {

TEST(FightOptions, TakesItsFlagsOutAndLeavesTheRest) {
  std::vector<std::string> args{"--headless", "--fight", "101", "--cards", "10010,20021", "--group", "3", "--seed", "7"};
  std::string error;
  bool ok = false;
  auto setup = ExtractFightOptions(args, error, ok);
  ASSERT_TRUE(ok) << error;
  ASSERT_TRUE(setup);
  EXPECT_EQ(setup->heroId, 101);
  EXPECT_EQ(setup->cards, (std::vector<int32_t>{10010, 20021}));
  EXPECT_EQ(setup->groupId, 3);
  EXPECT_TRUE(setup->quitWhenOver);
  EXPECT_EQ(args, (std::vector<std::string>{"--headless", "--seed", "7"}));

  std::vector<std::string> plain{"--headless"};
  EXPECT_FALSE(ExtractFightOptions(plain, error, ok));
  EXPECT_TRUE(ok);
}

TEST(FightOptions, MalformedValuesAreRefused) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  for (const Case& c : {Case{{"--fight"}, "--fight needs a value"}, Case{{"--fight", "x"}, "--fight needs an id"},
                        Case{{"--fight", "100", "--cards", "10010,,3"}, "--cards needs card ids"},
                        Case{{"--cards", "10010"}, "go with --fight"}}) {
    std::vector<std::string> args = c.args;
    std::string error;
    bool ok = true;
    ExtractFightOptions(args, error, ok);
    EXPECT_FALSE(ok) << c.args[0];
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

class StarLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameManager& config = GameManager::config();
    savedSkills_ = config.skillsList;
    savedBuffs_ = config.buffsList;
    config.skillsList = MyReadCSV::LoadDictionaryFromText(
        R"({"10010": {"star": "1", "specialType": ""}, "10012": {"star": "1", "specialType": ""},
            "10030": {"star": "3", "specialType": ""}, "10050": {"star": "0", "specialType": ""},
            "10061": {"star": "2", "specialType": "equilibriumLevel"}})",
        "test SkillsConfig");
    config.buffsList = MyReadCSV::LoadDictionaryFromText(R"({"20020": {"star": "2", "specialType": ""}})",
                                                         "test BuffConfig");
  }
  void TearDown() override {
    GameManager::config().skillsList = savedSkills_;
    GameManager::config().buffsList = savedBuffs_;
  }
  DictionaryTable savedSkills_, savedBuffs_;
};

TEST_F(StarLevelTest, StarsWeighedByGradeOrTheEquilibriumBoost) {
  struct Case {
    std::vector<int32_t> cards;
    int32_t level;
  };
  for (const Case& c : {Case{{}, 1}, Case{{10050}, 1}, Case{{10010}, 1}, Case{{10012}, 3}, Case{{10010, 10030}, 4},
                        Case{{20020, 10012}, 5},
                        // grade 1 equilibrium card: boost 4 replaces every star above 0
                        Case{{10061, 10010, 10050}, 4 * 2 + 4 * 1}}) {
    EXPECT_EQ(StarLevelOf(c.cards), c.level) << c.cards.size();
  }
}

}  // namespace
}  // namespace game
