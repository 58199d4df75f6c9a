// The settings window driven by its controls, its choices kept in the preferences and put in force at start-up.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/io/prefs.h"
#include "engine/platform/display.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/data/language.h"
#include "game/menus/main_screen.h"
#include "game/menus/set_config.h"
#include "game/meta/pref_keys.h"
#include "support/canvas_shot.h"
#include "support/run_fixture.h"

namespace game {
namespace {

using engine::Display;
using engine::DisplayMode;
using engine::GameObject;
using engine::PlayerPrefs;

// Tests that work the settings window as a player would, through clicks and key presses on the
// main screen, and check each choice in two places: the stored preference and the live state of
// display, music, volume or language. OpenSettings() boots to the main screen and returns the
// window's component, and Click, Tap and Choose step the scene so that the effects have run when
// they return. Display modes and language are program-wide, so they are set or put back around
// each test.
class SettingsTest : public testing::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    Display::Reset();
    // The largest mode is neither first nor last, so picking it takes a real comparison of sizes.
    Display::SetModes({{800, 600}, {2560, 1440}, {1920, 1080}});
  }
  void TearDown() override {
    Display::Reset();
    // One test switches to Thai; without this the tests after it would run in that language.
    Language::ChangeLanguage("english");
    RunTest::TearDown();
  }
  // The main screen's settings window opened by its button.
  SetConfig& OpenSettings() {
    BootToMainScreen();
    Tap(engine::keys::Escape);  // from the start screen back to the menu
    Click(GameObject::Find("Canvas/ButtonList/Settings"));
    return *GameObject::Find("Canvas/Window_Set")->GetComponent<SetConfig>();
  }
  static MainScreen& Screen() {
    return *GameObject::FindWithTag(MainScreen::kTag)->GetComponent<MainScreen>();
  }
  // A failed ASSERT here leaves only this helper; the calling test goes on, with the failure
  // recorded.
  void Click(GameObject* target) {
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(engine::EventSystem::current()->SimulateClick(target));
    Step(2);
  }
  // Press and release go into separate frames, each begun anew, so the press is handled before the
  // key comes up and a second Tap counts as a new press.
  void Tap(int key) {
    engine::Input::BeginFrame();
    engine::Input::FeedKey(key, true);
    Step();
    engine::Input::BeginFrame();
    engine::Input::FeedKey(key, false);
    Step();
  }
  // Opens the drop-down and clicks its option `index`.
  void Choose(engine::Dropdown& dropdown, int index) {
    Click(dropdown.gameObject());
    ASSERT_TRUE(dropdown.isExpanded());
    // The items are fetched after the click that opens the list, and the index is checked before
    // it is used.
    const auto items = dropdown.listItems();
    ASSERT_LT(index, static_cast<int>(items.size()));
    Click(items[static_cast<std::size_t>(index)]);
  }
};

TEST_F(SettingsTest, FirstOpeningKeepsFullVolumeAndMusicOnAndOffersTheLargestMode) {
  SetConfig& settings = OpenSettings();
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(pref_keys::kVolume), 1);
  EXPECT_EQ(PlayerPrefs::GetString(pref_keys::kBgm), "true");
  EXPECT_TRUE(settings.bgm->isOn());
  ASSERT_NE(ShopMusic(), nullptr);
  EXPECT_TRUE(ShopMusic()->enabled());
  EXPECT_EQ(settings.dropdown->captionText->text(), "Highest resolution");
  // Option 0 is the largest mode and the fixed sizes follow; later tests choose by these
  // positions, 6 for 1366*768 and 12 for 1280*720.
  ASSERT_EQ(settings.dropdown->options.size(), 17u);
  EXPECT_EQ(settings.dropdown->options[6].text, "1366*768");
  EXPECT_EQ(settings.dropdown_Language->value(), 1) << "English";
  Step();  // its captions start
  testing::ShotOfFrame("main_screen_settings");
}

TEST_F(SettingsTest, EscapeWithADropDownListOpenClosesOnlyTheList) {
  SetConfig& settings = OpenSettings();
  GameObject* window = GameObject::Find("Canvas/Window_Set");
  Click(settings.dropdown_Language->gameObject());
  ASSERT_TRUE(settings.dropdown_Language->isExpanded());
  Tap(engine::keys::Escape);
  EXPECT_FALSE(settings.dropdown_Language->isExpanded());
  EXPECT_TRUE(window->activeInHierarchy()) << "the list took the press";
  EXPECT_EQ(settings.dropdown_Language->value(), 1) << "no language chosen";
  Tap(engine::keys::Escape);
  EXPECT_FALSE(window->activeInHierarchy()) << "the next press closes the window";
}

TEST_F(SettingsTest, AResolutionChosenWithFullScreenOffIsWindowedAndKept) {
  SetConfig& settings = OpenSettings();
  ASSERT_FALSE(settings.full_Screen->isOn());
  Choose(*settings.dropdown, 6);
  EXPECT_EQ(PlayerPrefs::GetString(pref_keys::kResolution), "1366*768");
  EXPECT_EQ(Display::resolution(), (DisplayMode{1366, 768}));
  EXPECT_FALSE(Display::fullScreen()) << "the switch's windowed choice wins";
  settings.dropdown->set_value(0);  // scrolled out of the open list; chosen as the list would
  // Option 0 names no size, so the stored one is removed instead of replaced, and the display
  // takes 2560 by 1440 from the modes set in SetUp.
  EXPECT_FALSE(PlayerPrefs::HasKey(pref_keys::kResolution));
  EXPECT_EQ(Display::resolution(), (DisplayMode{2560, 1440})) << "the screen's largest mode";
  Click(settings.full_Screen->gameObject());
  EXPECT_TRUE(Display::fullScreen());
  EXPECT_EQ(PlayerPrefs::GetString(kFullScreenKey), "true");
}

TEST_F(SettingsTest, AChoiceActsOnceHoweverOftenTheWindowOpened) {
  SetConfig& settings = OpenSettings();
  // Three rounds of closing and reopening make four openings in all, so adding a listener at each
  // would leave 4 instead of 1.
  for (int i = 0; i < 3; ++i) {
    Click(GameObject::Find("Canvas/Window_Set/Back"));
    Click(GameObject::Find("Canvas/ButtonList/Settings"));
  }
  // One listener each: a choice is handled once, not once per opening.
  for (const auto* dropdown : {&settings.dropdown, &settings.dropdown_Language})
    EXPECT_EQ((*dropdown)->onValueChanged.listenerCount(), 1);
  EXPECT_EQ(settings.bgm->onValueChanged.listenerCount(), 1);
  Click(settings.bgm->gameObject());
  EXPECT_EQ(PlayerPrefs::GetString(pref_keys::kBgm), "false");
  EXPECT_FALSE(ShopMusic()->enabled());
  // One choice must reach the running configuration, the preference, the captions already on
  // screen and the logo, which is the English one for Thai.
  settings.dropdown_Language->set_value(12);
  EXPECT_EQ(GameManager::config().language, "thai");
  EXPECT_EQ(PlayerPrefs::GetString(pref_keys::kLanguage), "thai");
  EXPECT_EQ(GameObject::Find("Canvas/Window_Set/Caption4")->GetComponent<engine::Text>()->text(), "ระดับเสียง");
  EXPECT_EQ(Screen().logo->sprite, MainScreen::kLogoEnglish);
}

TEST_F(SettingsTest, TheVolumeSliderSetsTheMasterVolume) {
  SetConfig& settings = OpenSettings();
  settings.slider->set_value(0.25f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(pref_keys::kVolume), 0.25f);
  EXPECT_FLOAT_EQ(engine::Audio::device().MasterVolume(), 0.25f);
}

// An unknown code maps to option 1, English, and an index outside the list (14 or -1) maps to the
// code english, so a bad stored value still gives a usable language.
TEST_F(SettingsTest, TheLanguageOptionFollowsTheStoredCode) {
  const struct {
    const char* code;
    int index;
  } cases[] = {{"thai", 12}, {"chinese", 0}, {"klingon", 1}};
  for (const auto& c : cases) EXPECT_EQ(LanguageIndexOf(c.code), c.index) << c.code;
  EXPECT_EQ(LanguageCodeAt(12), "thai");
  EXPECT_EQ(LanguageCodeAt(14), "english");
  EXPECT_EQ(LanguageCodeAt(-1), "english");
}

TEST_F(SettingsTest, KeptSettingsAreInForceAfterARestart) {
  // This reference belongs to the scene before the restart and is not used after
  // ResetProgramState.
  SetConfig& settings = OpenSettings();
  Click(settings.full_Screen->gameObject());
  settings.dropdown->set_value(12);  // 1280*720
  Click(settings.bgm->gameObject());
  settings.slider->set_value(0.5f);

  ResetProgramState(1);  // the program started again on the same data folder
  // Display and volume are put back to their defaults by hand, so the 1280 by 720 mode, full
  // screen and volume 0.5 found after booting must come from the preferences.
  Display::Reset();
  engine::AudioListener::set_volume(1);
  BootToMainScreen();
  EXPECT_EQ(Display::resolution(), (DisplayMode{1280, 720}));
  EXPECT_TRUE(Display::fullScreen());
  EXPECT_FLOAT_EQ(engine::Audio::device().MasterVolume(), 0.5f);
  ASSERT_NE(ShopMusic(), nullptr);
  EXPECT_FALSE(ShopMusic()->enabled()) << "the music stays off";
}

}  // namespace
}  // namespace game
