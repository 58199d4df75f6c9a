// The run start from the start screen: the typed start layer, the map shuffle, the access code, the start of
// each mode with its tracking and first scene, the hero that cannot start, and the difficulty buttons.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/io/prefs.h"
#include "engine/ui/text.h"
#include "game/data/game_manager.h"
#include "game/meta/player_pref_ex.h"
#include "game/meta/pref_keys.h"
#include "game/meta/save_manager.h"
#include "game/meta/start_interface.h"
#include "game/run/shop_config.h"
#include "game/scenes/startup_scenes.h"
#include "game/sdk/z_tracking_manager.h"
#include "support/run_start_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;

// Starts runs from a start screen built by hand and checks what is left behind: preferences, map
// keys in the shop's slot, tracked events and the scene loaded next. Screen() boots the program,
// fills the fields and returns the component; a test may then change a field before it calls
// StartGame() or a button. NextScene() comes last in those tests because it steps the frame in
// which the scene is replaced. The access code variable belongs to the whole process, so it is
// unset on both sides of a test.
class RunStartScreenTest : public testing::RunStartTest {
 protected:
  void SetUp() override {
    RunStartTest::SetUp();
    ::unsetenv(StartInterface::kAccessCodeVariable);
  }
  // Unsetting here and not at the end of a test also covers a test that an ASSERT ends early.
  void TearDown() override {
    ::unsetenv(StartInterface::kAccessCodeVariable);
    RunStartTest::TearDown();
  }

  // The program at its main screen with a start screen of `mode` for `hero`; `layerText` typed as the start
  // layer and `code` into the code field.
  StartInterface& Screen(std::string_view mode, const std::string& hero = "knight", const std::string& layerText = "1",
                         const std::string& code = "") {
    BootToMainScreen();
    PlayerPrefs::SetString(pref_keys::kMode, mode);
    StartInterface& screen = *GameObject::Create("start screen")->AddComponent<StartInterface>();
    // Both names hold the same hero here; a test that needs them to differ changes
    // selectPlayerName afterwards.
    screen.playerName = screen.selectPlayerName = hero;
    screen.InitialLayer = Label(layerText);
    screen.mysteriousCode_Text = Label(code);
    screen.window_BG = StandIn();
    screen.Dialog_SelectDragon = StandIn();
    screen.difficulty_Level = StandIn();
    screen.Initialized();
    // The panel is made only if the shop has none, but it is hidden either way, so an active panel
    // later means that the start opened it.
    if (!Shop()->goldenFinger) Shop()->goldenFinger = StandIn(Shop()->transform());
    Shop()->goldenFinger->SetActive(false);
    return screen;
  }
  static engine::Text* Label(const std::string& text) {
    auto* label = GameObject::Create("label")->AddComponent<engine::Text>();
    label->set_text(text);
    return label;
  }
  static GameObject* StandIn(engine::Transform* parent = nullptr) {
    GameObject* window = GameObject::Create("window", parent);
    window->SetActive(false);
    return window;
  }
  // The scene that replaces the start screen's at the end of the frame.
  std::string NextScene() {
    Step();
    return engine::SceneManager::GetActiveScene().name();
  }
};

TEST_F(RunStartScreenTest, StartLayerIsTheTypedNumberWithinOneToAHundred) {
  struct Case {
    const char* text;
    int32_t layer;
  };
  // Numbers are held within 1 to 100 and spaces around them are ignored. Text that does not read
  // as a 32-bit whole number gives 1: "99999999999" becomes 1, not 100, and "12.0" becomes 1, not
  // 12.
  for (const Case& c : {Case{"150", 100}, Case{"100", 100}, Case{"0", 1}, Case{"1", 1}, Case{"-7", 1},
                        Case{"12", 12}, Case{" 12 ", 12}, Case{"abc", 1}, Case{"", 1}, Case{"99999999999", 1},
                        Case{"12.0", 1}})
    EXPECT_EQ(StartInterface::StartLayerOf(c.text), c.layer) << "\"" << c.text << "\"";
}

TEST_F(RunStartScreenTest, MapShuffleKeepsTheFirstBandAndDealsTheOtherSix) {
  StartInterface& screen = *GameObject::Create("start screen")->AddComponent<StartInterface>();
  screen.playerPrefEx = GameObject::Create("slot")->AddComponent<PlayerPrefEx>();
  const std::vector<std::string> names = {"a", "b", "c", "d", "e", "f", "g"};
  std::set<std::vector<std::string>> orders;
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    engine::Random::InitState(seed);
    // The names are set again for each seed, so every shuffle starts from the same order whatever
    // the one before left in the fields.
    screen.m_Map1 = "a", screen.m_Map2 = "b", screen.m_Map3 = "c", screen.m_Map4 = "d";
    screen.m_Map5 = "e", screen.m_Map6 = "f", screen.m_Map7 = "g";
    screen.RandomMap();
    std::vector<std::string> dealt;
    // A missing key becomes "(none)", which keeps seven entries and makes the comparison with the
    // names fail.
    for (int32_t block = 1; block <= 7; ++block)
      dealt.push_back(screen.playerPrefEx->GetString(pref_keys::MapKey(block)).value_or("(none)"));
    EXPECT_EQ(dealt[0], "a");
    // Sorting a copy shows that no map was lost or dealt twice: a, c, b, d, e, f, g sorts back to
    // the names, while a, b, b, d, e, f, g does not.
    std::vector<std::string> sorted = dealt;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, names) << "seed " << seed;
    orders.insert(dealt);
  }
  // One seed may deal the starting order by chance, so the test asks only that the six seeds give
  // at least two different orders.
  EXPECT_GT(orders.size(), 1u) << "the six later bands come in a drawn order";
}

TEST_F(RunStartScreenTest, NormalStartWritesTheRunAndLoadsTheFirstBandsMap) {
  StartInterface& screen = Screen("normal", "knight", "12");
  // The lists and the flag are filled as if left from an earlier run, so finding them empty and
  // false below shows that the start cleared them.
  GameManager::config().m_PetList.petNameList = {1009};
  GameManager::config().m_PetList.petList = {{401}};
  GameManager::config().startFighting = true;
  screen.StartGame();
  EXPECT_EQ(PlayerPrefs::GetString(pref_keys::kPlayer), "knight");
  EXPECT_EQ(PlayerPrefs::GetInt(pref_keys::kLayer), 12);
  EXPECT_EQ(PlayerPrefs::GetString(pref_keys::kStartFightingBattle), "true");
  EXPECT_TRUE(GameManager::config().m_PetList.petNameList.empty());
  EXPECT_TRUE(GameManager::config().m_PetList.petList.empty());
  EXPECT_FALSE(GameManager::config().startFighting);
  // All seven bands hold the same map here, so the drawn order cannot change the result and no
  // seed is needed.
  for (int32_t block = 1; block <= 7; ++block)
    EXPECT_EQ(Shop()->playerPrefEx->GetString(pref_keys::MapKey(block)), std::optional<std::string>("2001"));
  EXPECT_EQ(TrackedEvents(), std::vector<std::string>{"level_start level_id=0 game_mode=normal"});
  EXPECT_FALSE(Shop()->goldenFinger->activeSelf()) << "no code typed";
  EXPECT_EQ(NextScene(), "2001");
}

TEST_F(RunStartScreenTest, FirstMapThatIsNoSceneStartsOnTheFirstField) {
  StartInterface& screen = Screen("challenge");
  // Set after Screen() has called Initialized(), so this is the name StartGame() meets. No scene
  // has it, and the run must fall back to 2001 with a warning that names it.
  screen.m_Map1 = "nowhere";
  engine::LogCapture log;
  screen.StartGame();
  EXPECT_EQ(NextScene(), "2001");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "nowhere"));
}

TEST_F(RunStartScreenTest, TutorialStartPlaysTheTutorialHeroOnTheFastMap) {
  Screen("tutorial", "tutorial").StartGame();
  EXPECT_EQ(PlayerPrefs::GetString(pref_keys::kPlayer), "tutorial");
  EXPECT_EQ(TrackedEvents(),
            std::vector<std::string>{"tutorial step=1 step_name=1 player_level=0 action=Start"});
  EXPECT_EQ(NextScene(), "Map001");
}

TEST_F(RunStartScreenTest, WithoutAnalyticsTheRunStartsAll) {
  StartInterface& screen = Screen("normal");
  engine::Object::Destroy(ZTrackingManager::Instance()->gameObject());
  // Destroy takes effect at the end of the frame, so a step is needed before Instance() is null.
  // The ASSERT below makes sure the start really runs without tracking.
  Step();
  ASSERT_EQ(ZTrackingManager::Instance(), nullptr);
  screen.StartGame();
  EXPECT_EQ(NextScene(), "2001");
}

TEST_F(RunStartScreenTest, AccessCodeShowsTheCheatPanelAndTheRunStarts) {
  Screen("fast", "knight", "1", StartInterface::kDefaultAccessCode).StartGame();
  EXPECT_TRUE(Shop()->goldenFinger->activeSelf());
  EXPECT_EQ(NextScene(), "Map001");
}

TEST_F(RunStartScreenTest, AccessCodeCanBeSetInTheEnvironment) {
  ::setenv(StartInterface::kAccessCodeVariable, "abcdefghijk", 1);
  EXPECT_EQ(StartInterface::AccessCode(), "abcdefghijk");
  // The variable now holds another code, so typing the default one must leave the panel hidden.
  Screen("fast", "knight", "1", StartInterface::kDefaultAccessCode).StartGame();
  EXPECT_FALSE(Shop()->goldenFinger->activeSelf()) << "the default no longer opens it";

  engine::LogCapture log;
  ::setenv(StartInterface::kAccessCodeVariable, "Short", 1);
  // A refused value does not leave the program without a code: the default applies again, and the
  // warning names the variable.
  EXPECT_EQ(StartInterface::AccessCode(), StartInterface::kDefaultAccessCode);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, StartInterface::kAccessCodeVariable));
}

TEST_F(RunStartScreenTest, HeroStandingAsABossRecordCannotStart) {
  StartInterface& screen = Screen("normal");
  // Only the selected name changes; playerName stays "knight". The refusal must come before
  // anything is written, so neither the player nor the first map key may exist afterwards and the
  // main screen stays.
  screen.selectPlayerName = "ranger";
  screen.StartGame();
  EXPECT_TRUE(screen.Dialog_SelectDragon->activeSelf());
  EXPECT_TRUE(screen.window_BG->activeSelf());
  EXPECT_FALSE(PlayerPrefs::HasKey(pref_keys::kPlayer));
  EXPECT_FALSE(Shop()->playerPrefEx->HasKey(pref_keys::MapKey(1)));
  EXPECT_EQ(NextScene(), kMainScreenScene);
}

TEST_F(RunStartScreenTest, DifficultyNeedsTheDifficultyBelowItWon) {
  struct Case {
    int32_t n, highest;
    bool accepted;
  };
  // Level n passes when it lies within 1 to 5 and the highest level won is at least n - 1. Level 3
  // after 1 fails because 1 is below 2, and after 2 it passes; 0 and 6 fail even after 9.
  for (const Case& c : {Case{1, 0, true}, Case{2, 0, false}, Case{2, 1, true}, Case{3, 1, false}, Case{3, 2, true},
                        Case{5, 3, false}, Case{5, 4, true}, Case{0, 9, false}, Case{6, 9, false}})
    EXPECT_EQ(StartInterface::DifficultyAccepted(c.n, c.highest), c.accepted) << c.n << " after " << c.highest;
}

TEST_F(RunStartScreenTest, FastStartButtonOpensTheDifficultiesAndAButtonStartsTheRun) {
  StartInterface& screen = Screen("fast");
  screen.OnClickStartGame();
  EXPECT_TRUE(screen.difficulty_Level->activeSelf());
  EXPECT_FALSE(PlayerPrefs::HasKey(pref_keys::kPlayer)) << "the start button alone starts nothing";
  // The record is the ranger's while the screen's hero is the knight. With 2 as the highest level
  // won, button 4 would need 3 and is refused, while button 3 needs 2 and starts the run.
  Shop()->GetComponent<SaveManager>()->UpdateCharacterProgress("ranger", 2);
  screen.OnClick_Difficulty_Level_4();
  EXPECT_FALSE(PlayerPrefs::HasKey(pref_keys::kPlayer));
  screen.OnClick_Difficulty_Level_3();
  EXPECT_EQ(PlayerPrefs::GetInt(pref_keys::kDifficultyLevel), 3);
  EXPECT_EQ(NextScene(), "Map001");
}

}  // namespace
}  // namespace game
