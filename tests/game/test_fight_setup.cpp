// The development fight's command line, the checks that refuse a fight the tables cannot give, and the star
// level a card list gives.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/app_options.h"
#include "game/data/game_manager.h"
#include "game/data/star_level.h"
#include "game/scenes/fight_scene.h"
#include "support/fight_scene_fixture.h"

namespace game {
namespace {

// The command line as main() reads it: the fight's options and the engine's in one parser and one pass.
struct ParsedLine {
  std::optional<engine::AppOptions> app;
  // Empty both when no fight was asked for and when its options were refused; the error text tells
  // the two apart.
  std::optional<FightSetup> fight;
  std::string error;
};

// The engine's parser fills the fight's options as it goes, so Setup must come after it. It is
// skipped when the parse failed, which keeps the first error as the one reported.
ParsedLine Parse(const std::vector<std::string>& args) {
  FightCommandLine fightLine;
  ParsedLine line;
  line.app = engine::ParseAppOptions(args, line.error, fightLine.Options());
  if (line.app) line.fight = fightLine.Setup(line.error);
  return line;
}

TEST(FightOptions, ReadInOnePassWithTheEngineOptions) {
  const ParsedLine line = Parse({"--data-dir", "/tmp/d", "--fight", "101", "--headless", "--cards", "10010,20021",
                                 "--group", "3", "--layer", "30", "--seed", "7"});
  ASSERT_TRUE(line.app) << line.error;
  ASSERT_TRUE(line.fight) << line.error;
  EXPECT_EQ(line.app->dataDir, "/tmp/d");
  EXPECT_TRUE(line.app->headless);
  EXPECT_EQ(line.app->seed, 7u);
  EXPECT_EQ(line.fight->heroId, 101);
  EXPECT_EQ(line.fight->cards, (std::vector<int32_t>{10010, 20021}));
  EXPECT_EQ(line.fight->groupId, 3);
  EXPECT_EQ(line.fight->layer, 30);
  // No argument on the line names this setting; it comes with the others.
  EXPECT_TRUE(line.fight->quitWhenOver);

  // A line without fight options is no mistake: the engine's options stand, there is no fight and
  // the error stays empty.
  const ParsedLine plain = Parse({"--headless"});
  EXPECT_TRUE(plain.app);
  EXPECT_FALSE(plain.fight);
  EXPECT_EQ(plain.error, "");
}

TEST(FightOptions, MalformedValuesAreRefusedForTheRightOption) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // The rows cover a value missing at the end of the line, a value that is really the next option,
  // empty or malformed ids, and fight options without --fight. Each text is a part of the expected
  // message that names the option at fault.
  for (const Case& c : {
           Case{{"--fight"}, "--fight needs a value (HERO)"},
           Case{{"--fight", "x"}, "--fight needs an id"},
           Case{{"--fight", "0"}, "--fight needs an id"},
           Case{{"--data-dir", "--fight", "100"}, "--data-dir needs a value (DIR), and \"--fight\" is an option"},
           Case{{"--fight", "--cards", "10010"}, "--fight needs a value (HERO), and \"--cards\" is an option"},
           Case{{"--fight", "100", "--data-dir"}, "--data-dir needs a value (DIR)"},
           Case{{"--fight", "100", "--cards", "10010,,3"}, "--cards needs card ids joined by commas"},
           Case{{"--fight", "100", "--cards", "10010,"}, "not \"10010,\""},
           Case{{"--fight", "100", "--cards", ",10010"}, "--cards needs card ids"},
           Case{{"--fight", "100", "--cards", "10010,-5"}, "--cards needs card ids"},
           Case{{"--fight", "100", "--cards="}, "--cards needs card ids"},
           Case{{"--fight", "100", "--group", "1.5"}, "--group needs an id"},
           Case{{"--cards", "10010"}, "go with --fight"},
           Case{{"--group", "2", "--headless"}, "go with --fight"},
           Case{{"--layer", "15"}, "go with --fight"},
           Case{{"--fight", "100", "--layer", "0"}, "--layer needs an id"},
       }) {
    const ParsedLine line = Parse(c.args);
    // A refusal may come from either stage: the parser leaves app empty, while Setup leaves fight
    // empty with app still set.
    EXPECT_FALSE(line.app && line.fight) << c.args[0];
    EXPECT_NE(line.error.find(c.message), std::string::npos) << line.error;
  }
}

// Small tables in place of the shipped ones: hero 100, monster 201, a pool offering families 1001 and 2002
// (after its "0" cell, 1003 is never offered), and card rows of every kind the check tells apart.
class FightCheckTest : public ::testing::Test {
 protected:
  // Fills the shared config that CheckFightSetup is given, so the outcome depends on these few
  // rows alone.
  void SetUp() override {
    GameManager& c = GameManager::config();
    c.npcList = MyReadCSV::LoadDictionaryFromText(R"({"100": {}, "201": {}})", "test NpcConfig");
    // The last digit of a card id is its grade and the rest its family. 10013 has a row so that
    // its grade is what fails, 10012 has none, and 10090 has a row but stands in no pool.
    c.skillsList = MyReadCSV::LoadDictionaryFromText(
        R"({"10010": {}, "10011": {}, "10013": {}, "10030": {}, "10090": {}})", "test SkillsConfig");
    c.buffsList = MyReadCSV::LoadDictionaryFromText(R"({"20020": {}, "20022": {}})", "test BuffConfig");
    // The "0" cell ends the pool, so 10030 after it is not offered. The cells name grade 0 cards,
    // and these stand for the whole family: 10010 lets 10011 through as well.
    c.shopRefreshList = MyReadCSV::LoadListListFromText(
        R"([["star", "card1", "card2", "card3", "card4"], ["1", "10010", "20020", "0", "10030"]])", "test ShopRefresh");
    // Group 1 can be fought, group 2 has a row but no monsters, and group 3 names monster 777,
    // which NpcConfig lacks.
    c.mapMonsterGroupList = MyReadCSV::LoadListListFromText(
        R"([["ID", "monster1", "monster2"], ["1", "201", "201"], ["2", "", ""], ["3", "201", "777"]])",
        "test MapMonsterGroup");
  }
  // The config is shared by the whole program, so the small tables must not reach the next test.
  void TearDown() override { GameManager::ResetForTests(); }

  static std::optional<FightRefusal> Check(int32_t hero, int32_t group, std::vector<int32_t> cards) {
    FightSetup setup;
    setup.heroId = hero;
    setup.groupId = group;
    setup.cards = std::move(cards);
    return CheckFightSetup(setup, GameManager::config());
  }
  engine::LogCapture log_;
};

TEST_F(FightCheckTest, UnknownIdsAndCardsThatAreNoCardsAreRefused) {
  struct Case {
    int32_t hero, group;
    std::vector<int32_t> cards;
    const char* message;  // "" for a fight that may go ahead
  };
  // Each refused row breaks one rule and keeps the rest in order, so the message shows which check
  // spoke. In the fourth and sixth rows of cards a good card or an offered family does not excuse
  // a missing row.
  for (const Case& c : {
           Case{100, 1, {10010, 10011, 20022, 20020}, ""},
           Case{999, 1, {}, "unknown hero 999: NpcConfig has no row \"999\""},
           Case{100, 9, {}, "unknown group 9: MapMonsterGroup has no row \"9\""},
           Case{100, 2, {}, "group 2: its MapMonsterGroup row lists no monsters"},
           Case{100, 3, {}, "group 3 lists monster 777, and NpcConfig has no row \"777\""},
           Case{100, 1, {10010, 10012}, "card 10012 is not a card: ids up to 19999 are SkillsConfig rows, and "
                                        "SkillsConfig has no row \"10012\""},
           Case{100, 1, {20021}, "card 20021 is not a card: ids of 20000 and up are BuffConfig rows"},
           Case{100, 1, {10013}, "grade is 0, 1 or 2, not 3"},
           Case{100, 1, {10090}, "the shop does not offer its family: no ShopRefresh pool lists 10090"},
           Case{100, 1, {10030}, "no ShopRefresh pool lists 10030"},  // listed only after the pool's end
       }) {
    const std::optional<FightRefusal> refusal = Check(c.hero, c.group, c.cards);
    if (*c.message == '\0') {
      // The message is read only if the expectation fails, which is when a refusal exists, so an
      // empty optional is not dereferenced here.
      EXPECT_FALSE(refusal) << refusal->message;
      continue;
    }
    ASSERT_TRUE(refusal) << c.message;
    // The fault lies in what was asked for, not in the tables, and the caller can tell the two
    // apart by this flag.
    EXPECT_FALSE(refusal->brokenTables);
    EXPECT_NE(refusal->message.find(c.message), std::string::npos) << refusal->message;
  }
}

TEST_F(FightCheckTest, ATableThatDidNotLoadStopsTheFightByName) {
  // Starts from the good tables of SetUp and spoils two, so the message must list exactly these.
  GameManager& c = GameManager::config();
  c.npcList = MyReadCSV::LoadDictionaryFromText("{\"100\": ", "test NpcConfig");  // broken: loads empty
  c.talentList = MyReadCSV::LoadListListFromText("", "test Talent");
  const std::optional<FightRefusal> refusal = Check(100, 1, {});
  ASSERT_TRUE(refusal);
  // Hero 100 is missing too once NpcConfig is empty, but the table fault has to win: "unknown
  // hero" would send the reader after the wrong problem.
  EXPECT_TRUE(refusal->brokenTables);
  EXPECT_EQ(refusal->message, "the fight cannot start: tables NpcConfig, Talent are missing, broken or empty "
                              "(the log says how)");
}

// A unit whose row cannot be built would decide the fight by its absence: the fight stops with no outcome.
using FightSceneTest = testing::FightSceneTest;

TEST_F(FightSceneTest, AUnitThatCannotBeBuiltStopsTheFightWithoutAnOutcome) {
  engine::LogCapture log;
  FightSetup setup;
  setup.heroId = 100;
  setup.monsters = {201, 999};  // NpcConfig has no row 999
  // The setup is stored before the scene is loaded, since the scene's director works from it.
  // CheckFightSetup is not called here, so the bad monster gets as far as the building of units.
  SetFightSetup(setup);
  engine::SceneManager::LoadScene(kFightScene);
  Step(3);
  const auto* director = engine::GameObject::Find("Fight")->GetComponent<FightDirector>();
  // Being over does not mean there is a winner: a stopped fight is over as well, with an empty
  // winner and report, and FightAbandoned is what marks it.
  EXPECT_TRUE(director->over());
  EXPECT_TRUE(FightAbandoned());
  EXPECT_EQ(director->outcome().winner, "");
  EXPECT_EQ(director->outcome().report, "");
  EXPECT_FALSE(GameManager::config().startFighting);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The fight is missing monster 999"));
}

// Looks for short phrases and not the full text, so the rest of the notes can be reworded freely.
TEST(FightOptions, HelpSaysWhatACardIdIs) {
  EXPECT_NE(std::string(kFightUsageNotes).find("SkillsConfig (ids up to 19999)"), std::string::npos);
  EXPECT_NE(std::string(kFightUsageNotes).find("grade"), std::string::npos);
}

// Swaps two tables of the shared config for small ones and puts back the saved ones afterwards,
// leaving the other tables untouched.
class StarLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameManager& config = GameManager::config();
    // Must be saved before the assignments below, or TearDown would put the test's own rows back.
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
  // Each card counts its star times its grade plus one, and the level is at least 1. 10012 has
  // star 1 and grade 2, so 1 * 3 = 3; 10010 with 10030 gives 1 + 3 = 4; 20020 with 10012 gives 2 +
  // 3 = 5. No cards, or a lone star 0 card, add up to 0 and are raised to 1.
  for (const Case& c : {Case{{}, 1}, Case{{10050}, 1}, Case{{10010}, 1}, Case{{10012}, 3}, Case{{10010, 10030}, 4},
                        Case{{20020, 10012}, 5},
                        // grade 1 equilibrium card: boost 4 replaces every star above 0
                        Case{{10061, 10010, 10050}, 4 * 2 + 4 * 1}}) {
    EXPECT_EQ(StarLevelOf(c.cards), c.level) << c.cards.size();
  }
}

}  // namespace
}  // namespace game
