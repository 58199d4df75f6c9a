// Values read back from saves are checked against the tables before anything is built from them; each
// refusal is one log line naming the key and the value.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/meta/saved_values.h"

namespace game {
namespace {

using engine::LogLevel;

// Tests of the checks that stand between a number or name read from a save and the table row,
// layer or scene it refers to. Each check takes the key and the value, answers yes or no, and logs
// one warning when it refuses. This struct is a row of the table that runs the integer checks
// through one shared signature.
struct Case {
  const char* what;
  bool (*check)(std::string_view key, int32_t value);
  int32_t value;
  bool accepted;
};

TEST(SavedValuesTest, IdsAndLayersOutsideTheTablesAreRefusedWithALogLine) {
  // The rows sit on the edges: 20115 is a buff card and 20116 is not, and layers 1 and 100 are
  // both included. A minus sign is not ignored, so -10010 is refused although 10010 is a card.
  const Case cases[] = {
      {"skill card", saved_values::IsCard, 10010, true},      {"buff card", saved_values::IsCard, 20115, true},
      {"no skill row", saved_values::IsCard, 19999, false},   {"no buff row", saved_values::IsCard, 20116, false},
      {"negative card", saved_values::IsCard, -10010, false}, {"unit", saved_values::IsNpc, 101, true},
      {"no unit row", saved_values::IsNpc, 999999, false},    {"first layer", saved_values::IsLayer, 1, true},
      {"last layer", saved_values::IsLayer, 100, true},       {"layer 0", saved_values::IsLayer, 0, false},
      {"layer 101", saved_values::IsLayer, 101, false},
  };
  for (const Case& c : cases) {
    // A fresh capture for each row keeps the expected count at exactly 0 or 1.
    engine::LogCapture log;
    EXPECT_EQ(c.check("Boss_15_skillsList_3", c.value), c.accepted) << c.what;
    EXPECT_EQ(log.Count(LogLevel::Warning), c.accepted ? 0u : 1u) << c.what;
    if (!c.accepted) {
      EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Boss_15_skillsList_3\" is not")) << c.what;
      EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"" + std::to_string(c.value) + "\"")) << c.what;
    }
  }
}

TEST(SavedValuesTest, HeroMustBeATalentRow) {
  engine::LogCapture log;
  EXPECT_TRUE(saved_values::IsHero("player15", "knight"));
  EXPECT_TRUE(saved_values::IsHero("player", "tutorial"));
  EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
  // The name must match in full and in case: "Knight" is refused although "knight" is a hero.
  for (const char* bad : {"hero", "", "../../etc/passwd", "Knight"}) {
    EXPECT_FALSE(saved_values::IsHero("player15", bad)) << bad;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"player15\" is not a hero: \"" + std::string(bad) + "\"")) << bad;
  }
}

TEST(SavedValuesTest, SceneMustBeRegistered) {
  // The registry is shared by the program; emptying it leaves 2001 as the one known scene.
  engine::SceneManager::ClearRegistry();
  engine::SceneManager::RegisterScene("2001", [](engine::Scene&) {});
  engine::LogCapture log;
  EXPECT_TRUE(saved_values::IsScene("Map1", "2001"));
  EXPECT_FALSE(saved_values::IsScene("Map2", "2002"));
  EXPECT_FALSE(saved_values::IsScene("Map3", ""));
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Map2\" is not a scene of the game: \"2002\""));
  engine::SceneManager::ClearRegistry();
}

}  // namespace
}  // namespace game
