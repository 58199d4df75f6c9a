// The start screen's windows and fields by pointer: each side window opens over the dimming background and a
// click on the background closes it, the fast-mode difficulty window, the hidden code field, the save-slot
// reset, the export's result window and the way back to the main screen (the sharing windows' transfers are in
// test_start_sharing.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/scene.h"
#include "engine/io/data_folder.h"
#include "engine/platform/clipboard.h"
#include "engine/ui/input_field.h"
#include "game/meta/save_manager.h"
#include "game/run/map_config.h"
#include "game/run/shop_config.h"
#include "support/canvas_shot.h"
#include "test_start_screen_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Ref;

// Drives the start screen with simulated clicks and typed text, then checks its visible windows,
// the stored preferences and the active scene. Each test begins with Open, which boots to the main
// screen, stores the mode and slot values and only then shows the screen, so slot data has to be
// passed there to be seen at start. Click steps frames until its queued pointer events are used
// up; a further Step is added where a result needs another frame, such as a scene change.
// Preferences, the save slot and the clipboard belong to the program, not the screen, so a test
// must set them up before it reads them.
class StartScreenWindowsTest : public testing::StartScreenTest {};

TEST_F(StartScreenWindowsTest, EachSideButtonOpensItsWindowAndTheBackgroundClosesIt) {
  Open(pref_keys::kModeNormal);
  StartInterface& screen = Screen();
  struct Case {
    const char* button;
    Ref<GameObject> window;
  };
  const Case cases[] = {{"Button_305", screen.set_Window},
                        {"Button_1403", screen.playerData_List},    {"Button_1404", screen.languageWindows},
                        {"Button_1405", screen.confirm_Window},     {"Button_308", screen.viewArchive},
                        {"Button_1406", screen.exportArchive},      {"Button_1407", screen.importArchive}};
  // All cases share one screen, so the closing checks of one pass also make sure that nothing is
  // left open over the next button.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Click(Find(c.button));
    EXPECT_TRUE(Shown(c.window));
    EXPECT_TRUE(Shown(screen.window_BG));
    ClickBackground();
    EXPECT_FALSE(Shown(c.window));
    EXPECT_FALSE(Shown(screen.window_BG));
  }
}

TEST_F(StartScreenWindowsTest, AnExportedArchivesAddressIsShownAndCopied) {
  Open(pref_keys::kModeNormal);
  Click(Find("Button_1406"));
  // Calls the success handler directly, so no transfer runs; the click above only opens the export
  // window.
  Screen().ExportArchive_true("https://example.invalid/archive/42");
  EXPECT_FALSE(Shown(Screen().load_Image));
  ASSERT_TRUE(Shown(Screen().exportArchive_true));
  EXPECT_EQ(Screen().exportArchive_true->GetComponentInChildren<engine::InputField>()->text(),
            "https://example.invalid/archive/42");
  // No copy button is clicked in between: the handler itself fills the clipboard.
  EXPECT_EQ(engine::Clipboard::GetText(), "https://example.invalid/archive/42");
}

TEST_F(StartScreenWindowsTest, FastModeAsksForADifficultyThatTheProgressAllows) {
  Open(pref_keys::kModeFast);
  // In fast mode Play opens the difficulty window instead of starting the run.
  Click(Find("Button_Play"));
  ASSERT_TRUE(Shown(Screen().difficulty_Level));
  Step();  // its texts take their rows as they start
  testing::ShotOfFrame("start_screen_difficulty");
  // No progress yet: difficulty 3 is refused and nothing starts.
  Click(Find("Difficulty_Level/Difficulty_3"));
  // Gives a choice that was wrongly accepted its frame to change the scene; without it the main
  // screen check would pass too early.
  Step();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), kMainScreenScene);
  EXPECT_TRUE(Shown(Screen().difficulty_Level));
  Click(Find("Difficulty_Level/Difficulty_1"));
  Step();
  EXPECT_EQ(engine::PlayerPrefs::GetInt(pref_keys::kDifficultyLevel), 1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), MapConfig::kFastMap);
}

TEST_F(StartScreenWindowsTest, TheTypedStartLayerAndTheHiddenCodeReachTheRun) {
  Open(pref_keys::kModeNormal);
  EXPECT_FALSE(Shown(Screen().mysteriousCode));
  Click(Find("MysteriousCodeSpot"));
  ASSERT_TRUE(Shown(Screen().mysteriousCode));
  // Type clicks the field first, so the code field has to be shown before this.
  Type(*Screen().mysteriousCode->GetComponent<engine::InputField>(), StartInterface::AccessCode());
  Type(*Find("InitialLayer")->GetComponent<engine::InputField>(), "0");  // after the "1" already there: 10
  Click(Find("Button_Play"));
  Step();
  EXPECT_EQ(engine::PlayerPrefs::GetInt(pref_keys::kLayer), 10);
  // No hero was clicked: with an empty slot the knight is the one stored.
  EXPECT_EQ(engine::PlayerPrefs::GetString(pref_keys::kPlayer), "knight");
  EXPECT_TRUE(Shop()->goldenFinger && Shop()->goldenFinger->activeSelf());
}

TEST_F(StartScreenWindowsTest, TheCodeSpotHidesTheFieldItShowed) {
  Open(pref_keys::kModeNormal);
  Click(Find("MysteriousCodeSpot"));
  // The spot is a toggle, so the second click undoes the first.
  Click(Find("MysteriousCodeSpot"));
  EXPECT_FALSE(Shown(Screen().mysteriousCode));
}

TEST_F(StartScreenWindowsTest, ResettingTheSlotEmptiesItDeletesItsFileAndLocksTheHeroesAgain) {
  Open(pref_keys::kModeNormal, {{"maxLayer", "45"}, {"playerData_Name", "Old run"}});
  // The file must exist before the reset, or its absence afterwards would prove nothing.
  Shop()->playerPrefEx->SaveByJson();
  const std::filesystem::path file = engine::DataFolder() / PlayerPrefEx::SlotFileName(0);
  ASSERT_TRUE(std::filesystem::exists(file));
  // Off and on again runs the screen's enabling with the saved slot in place; the 8 heroes are the
  // starting point that the reset has to bring down to 1.
  Screen().gameObject()->SetActive(false);
  Screen().gameObject()->SetActive(true);
  ASSERT_EQ(Heroes().playerNum, 8);

  Click(Find("Button_1405"));
  Click(Find("Confirm_Window/Button_1410"));
  EXPECT_FALSE(std::filesystem::exists(file));
  // The values in memory must go as well as the file, since the next SaveByJson would write
  // leftover keys out again.
  EXPECT_TRUE(Shop()->playerPrefEx->m_key_List.empty());
  EXPECT_EQ(Heroes().playerNum, 1);
  EXPECT_EQ(engine::PlayerPrefs::GetString(pref_keys::PlayerDataNameKey(0)), "Save_0");
  EXPECT_FALSE(Shown(Screen().confirm_Window));
  EXPECT_FALSE(Shown(Screen().window_BG));
}

TEST_F(StartScreenWindowsTest, TheLanguageWindowSwitchesTheScreensTexts) {
  Open(pref_keys::kModeNormal, {{"maxLayer", "30"}});
  auto caption = [this] { return Find("Button_Play/Text")->GetComponent<engine::Text>()->text(); };
  EXPECT_EQ(caption(), "Start");
  testing::ShotOfFrame("start_screen_english");
  Click(Find("Button_1404"));
  Click(Find("LanguageWindows/Button_中文"));
  EXPECT_EQ(caption(), "开始");
  EXPECT_EQ(engine::PlayerPrefs::GetString(pref_keys::kLanguage), "chinese");
  ClickBackground();
  Click(Find("Button_1403"));
  Step();
  testing::ShotOfFrame("start_screen_chinese_slots");
  ClickBackground();
  // Switching back shows that the change works in both directions.
  Click(Find("Button_1404"));
  Click(Find("LanguageWindows/Button_English"));
  EXPECT_EQ(caption(), "Start");
}

TEST_F(StartScreenWindowsTest, BackHandsTheMenuToTheMainScreenAndTakesTheShowcaseAway) {
  Open(pref_keys::kModeNormal);
  int shownMenu = 0;
  // The hook to the main menu is replaced by a counter, so a second call would show up as 2.
  Screen().showMainMenu = [&shownMenu] { ++shownMenu; };
  // The showcase has to be there first, or the last check would pass without anything having been
  // taken away.
  ASSERT_TRUE(Heroes().player);
  Click(Find("Button_Return"));
  Step();
  EXPECT_EQ(shownMenu, 1);
  EXPECT_FALSE(Screen().gameObject()->activeSelf());
  EXPECT_FALSE(Heroes().player);
}

TEST_F(StartScreenWindowsTest, ABattleStartScreenWithoutItsRoomClosesWithinAFrame) {
  Open(pref_keys::kModeBattle);  // shown, then one frame
  EXPECT_FALSE(Screen().gameObject()->activeSelf());
  EXPECT_EQ(engine::PlayerPrefs::GetString(pref_keys::kMode), "");
}

TEST_F(StartScreenWindowsTest, OnlyABattleStartScreenWatchesTheRoom) {
  Open(pref_keys::kModeNormal);
  // One frame more than the battle case gets, so a room check that ran in normal mode would have
  // closed the screen by now.
  Step();
  EXPECT_TRUE(Screen().gameObject()->activeSelf());
  EXPECT_EQ(engine::PlayerPrefs::GetString(pref_keys::kMode), pref_keys::kModeNormal);
}

}  // namespace
}  // namespace game
