// The settings of a run: the Escape key opening and closing the shop's windows, and the shop's small settings
// panel (the volume kept, full screen and back to a window).
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/input.h"
#include "engine/io/prefs.h"
#include "engine/platform/display.h"
#include "engine/ui/slider.h"
#include "game/menus/esc.h"
#include "game/menus/set_config.h"
#include "game/menus/volume.h"
#include "game/meta/pref_keys.h"
#include "support/shop_object.h"

namespace game {
namespace {

// Feeds a key press or calls the settings panel, then checks which windows show and what reaches
// the preferences, the listener volume and the display. The shop comes from the base fixture, and
// the windows are read through it. Preferences and the display outlive a single object, so the
// second test puts both in a known state before it opens the panel.
class RunSettingsTest : public testing::ShopObjectTest {
 protected:
  // Press and release each get a frame of their own, so the key is up again on return and the next
  // call counts as a new press.
  void PressEscape() {
    engine::Input::BeginFrame();
    engine::Input::FeedKey(engine::keys::Escape, true);
    Step();
    engine::Input::BeginFrame();
    engine::Input::FeedKey(engine::keys::Escape, false);
    Step();
  }
  static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
};

TEST_F(RunSettingsTest, EscapeOpensTheSettingsAndClosesWhicheverWindowIsOpen) {
  auto* escape = engine::GameObject::Create("ESC")->AddComponent<ESC>();
  escape->BG = {shop->BG_Image, shop->Novice_guide_BG};
  PressEscape();
  EXPECT_TRUE(Shown(shop->Set_Window));
  EXPECT_TRUE(Shown(shop->BG_Image));
  PressEscape();
  EXPECT_FALSE(Shown(shop->Set_Window));
  EXPECT_FALSE(Shown(shop->BG_Image));

  shop->OnClickCards();
  shop->BG_Image->SetActive(true);
  PressEscape();
  EXPECT_FALSE(Shown(shop->cards_Window)) << "any open window closes, not only the settings";
  // The press that closes the cards must not open the settings as well.
  EXPECT_FALSE(Shown(shop->Set_Window));
}

TEST_F(RunSettingsTest, TheShopsSettingsPanelKeepsTheVolumeAndSwitchesTheDisplayMode) {
  // With the key gone before the panel opens, the 1 read below can only have been written by the
  // opening.
  engine::PlayerPrefs::DeleteKey(pref_keys::kVolume.str());
  engine::Display::Reset();
  engine::Display::SetModes({{1280, 720}, {1920, 1080}});
  shop->OnClickSet();
  Step();
  auto* panel = shop->Set_Window->GetComponent<Volume>();
  ASSERT_NE(panel, nullptr);
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(pref_keys::kVolume), 1) << "written as 1 when missing";
  EXPECT_FLOAT_EQ(panel->slider->value(), 1);

  panel->slider->set_value(0.25f);
  EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(pref_keys::kVolume), 0.25f);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.25f);

  panel->fullScreen();
  EXPECT_TRUE(engine::Display::fullScreen());
  EXPECT_EQ(engine::Display::resolution(), (engine::DisplayMode{1920, 1080})) << "the largest mode";
  EXPECT_EQ(engine::PlayerPrefs::GetString(std::string(kFullScreenKey)), "true");
  panel->WindowsScreen();
  EXPECT_FALSE(engine::Display::fullScreen());
  EXPECT_EQ(engine::PlayerPrefs::GetString(std::string(kFullScreenKey)), "false");
  // The display state is global; without this the two modes would stay set for later tests.
  engine::Display::Reset();
}

}  // namespace
}  // namespace game
