// The hero list of the start screen: heroes unlocked by the slot's deepest layer, boss heroes shown in their boss
// form and refused at the start, the fast-mode difficulty badges, and the selection by click.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/sprite_image.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/game_manager.h"
#include "game/data/language.h"
#include "game/menus/select_character.h"
#include "game/meta/save_manager.h"
#include "support/canvas_shot.h"
#include "test_start_screen_fixture.h"

namespace game {
namespace {

using engine::GameObject;

// Builds the start screen from a save slot's keys, clicks on it and compares what the hero buttons
// show with what the screen has stored. A test hands its keys to Open, or calls BootToMainScreen
// and then Build when it has to change the shop's data in between. Two names on the screen carry
// the result: selectPlayerName follows a click on an unlocked hero, while playerName changes only
// if that hero may start a run. The helpers below read the widgets themselves, so a lock or frame
// that disagrees with the stored names is noticed.
class HeroSelectionTest : public testing::StartScreenTest {
 protected:
  // The heroes whose lock is off, in list order.
  std::vector<std::string> Unlocked() const {
    // Judged by whether the lock object is shown, not by the slot's keys, so the list is what a
    // player would see.
    std::vector<std::string> heroes;
    for (SelectCharacter_Button* button : Heroes().Buttons())
      if (!Shown(button->go_lock)) heroes.push_back(button->playerName);
    return heroes;
  }
  // Joins the names of all framed heroes, so two frames lit at once give "knightranger" and fail a
  // comparison with a single name. With no frame lit nothing is appended.
  std::string SelectedFrame() const {
    std::string selected;
    for (SelectCharacter_Button* button : Heroes().Buttons())
      if (Shown(button->selectedImage)) selected += button->playerName;
    return selected;
  }
  // Reads the text widget on the label's object, which holds the display name ("Frost Witch") and
  // not the table key ("frostwitch").
  std::string ShownName() const { return Heroes().nameText->gameObject()->GetComponent<engine::Text>()->text(); }
};

TEST_F(HeroSelectionTest, TheSlotsDeepestLayerUnlocksOneFourSixOrEightHeroesInListOrder) {
  struct Case {
    const char* maxLayer;  // nullptr: the slot has no such key
    size_t unlocked;
  };
  // The values sit on both sides of each threshold: 14 and 15, 29 and 30, 44 and 45. A slot
  // without the key must behave like the lowest band.
  const Case cases[] = {{nullptr, 1}, {"14", 1}, {"15", 4}, {"29", 4}, {"30", 6}, {"44", 6}, {"45", 8}};
  BootToMainScreen();
  const std::vector<std::string> order = {"knight",      "ranger",      "pyromancer", "frostwitch",
                                          "stormcaller", "beastmaster", "berserker",  "druid"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxLayer ? c.maxLayer : "no maxLayer");
    // The loop reuses one booted shop, so keys and values are emptied together; otherwise entries
    // of the previous pass would still be there when the next screen is built.
    Shop()->playerPrefEx->m_key_List.clear();
    Shop()->playerPrefEx->m_value_List.clear();
    Build(pref_keys::kModeNormal, c.maxLayer ? Slot{{"maxLayer", c.maxLayer}} : Slot{});
    // The expected heroes are the first c.unlocked names of the order. For "15" that is 4, so
    // knight, ranger, pyromancer and frostwitch.
    EXPECT_EQ(Unlocked(), std::vector<std::string>(order.begin(), order.begin() + static_cast<long>(c.unlocked)));
    EXPECT_EQ(Screen().playerName, "knight");
    EXPECT_EQ(SelectedFrame(), "knight");
    // The finished screen is switched off before the next pass builds another one.
    Screen().gameObject()->SetActive(false);
  }
}

TEST_F(HeroSelectionTest, EveryHeroOfTheTalentTableHasItsOwnBadgeInitialsInBothForms) {
  // Until the portraits exist the list shows badges generated from their names: two heroes with the same
  // letters ("beastmaster", "berserker") would be told apart by colour alone.
  Open(pref_keys::kModeNormal, {{"maxLayer", "45"}});
  // Maps each pair of letters to the first hero that produced it.
  std::map<std::string, std::string> heroOfInitials;
  for (const std::vector<std::string>& row : GameManager::config().talentList.rows()) {
    const std::string& hero = row.at(0);
    if (hero == "tutorial") continue;  // played as its own stand-in, not listed
    const std::string portrait = Hero(hero).avatar->sprite;
    EXPECT_EQ(portrait, "Arts/PlayerImage/" + hero);
    // The boss form's sprite has the same name with "_1" appended, and its badge must not collide
    // with another hero's either.
    for (const std::string& form : {portrait, portrait + "_1"}) {
      const std::string initials = engine::SpriteInitials(form);
      EXPECT_EQ(initials.size(), 2u) << form;
      // emplace keeps an existing entry, so on a repeat `seen` points at the first owner. A repeat
      // is accepted when that owner is the same hero, as with the two forms of one portrait.
      const auto [seen, added] = heroOfInitials.emplace(initials, hero);
      EXPECT_TRUE(added || seen->second == hero) << form << " shares \"" << initials << "\" with " << seen->second;
    }
  }
  // Two forms of eight heroes make sixteen names but only eight pairs of letters, so both forms of
  // a hero have to share theirs.
  EXPECT_EQ(heroOfInitials.size(), 8u);
}

TEST_F(HeroSelectionTest, ALockedHeroIgnoresItsClick) {
  Open(pref_keys::kModeNormal);
  // Without maxLayer only the knight is unlocked, so the druid, last in the list, is locked.
  Click(Hero("druid").gameObject());
  EXPECT_EQ(Screen().selectPlayerName, "knight");
  EXPECT_EQ(SelectedFrame(), "knight");
}

TEST_F(HeroSelectionTest, AClickedHeroIsSelectedShownAndNamed) {
  Open(pref_keys::kModeNormal, {{"maxLayer", "45"}});
  Click(Hero("frostwitch").gameObject());
  EXPECT_EQ(Screen().playerName, "frostwitch");
  EXPECT_EQ(Screen().selectPlayerName, "frostwitch");
  EXPECT_EQ(SelectedFrame(), "frostwitch");
  EXPECT_EQ(ShownName(), "Frost Witch");
  // The showcase model has to exist before its name can be read, hence the ASSERT.
  ASSERT_TRUE(Heroes().player);
  EXPECT_EQ(Heroes().player->name(), "Models/Player/frostwitch_show");
  // One showcase model at a time.
  Click(Hero("druid").gameObject());
  // A frame is run before the old model is looked up, as its removal need not show in the same
  // frame as the click.
  Step();
  EXPECT_EQ(Heroes().player->name(), "Models/Player/druid_show");
  EXPECT_FALSE(GameObject::Find("Models/Player/frostwitch_show"));
}

TEST_F(HeroSelectionTest, ABossHeroIsShownInBossFormAndItsRunIsRefused) {
  // Layer 20 lies in the band from 15 to 29, so four heroes are unlocked. The player15 entry turns
  // the knight into a boss hero, which leaves the ranger as the first who can start.
  Open(pref_keys::kModeNormal, {{"maxLayer", "20"}, {"player15", "knight"}});
  // The first playable hero is selected instead.
  EXPECT_EQ(Screen().playerName, "ranger");
  EXPECT_EQ(SelectedFrame(), "ranger");
  EXPECT_EQ(Hero("knight").avatar->sprite, "Arts/PlayerImage/knight_1");
  EXPECT_EQ(Heroes().button_Play_Foreground->color, SelectCharacter::kStartable);

  Click(Hero("knight").gameObject());
  // The click moves the selection and the model to the knight, but playerName stays with the
  // ranger because a boss hero cannot be played.
  EXPECT_EQ(Screen().selectPlayerName, "knight");
  EXPECT_EQ(Screen().playerName, "ranger");
  EXPECT_EQ(Heroes().player->name(), "Models/Player/knight_show_1");
  EXPECT_EQ(Heroes().button_Play_Foreground->color, SelectCharacter::kNotStartable);

  // Pressing play now opens the dialog, and the active scene must still be the main screen.
  Click(Find("Button_Play"));
  Step();
  EXPECT_TRUE(Shown(Screen().Dialog_SelectDragon));
  testing::ShotOfFrame("start_screen_boss_hero_dialog");
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), kMainScreenScene);
}

TEST_F(HeroSelectionTest, WhenEveryUnlockedHeroIsABossHeroNoneIsSelectedAndNoRunStarts) {
  // With no maxLayer the knight is the sole unlocked hero, and player15 makes him a boss hero, so
  // nobody is left to select.
  Open(pref_keys::kModeNormal, {{"player15", "knight"}});
  EXPECT_EQ(SelectedFrame(), "");
  EXPECT_EQ(Screen().playerName, "");
  Click(Find("Button_Play"));
  Step();
  EXPECT_TRUE(Shown(Screen().Dialog_SelectDragon));
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), kMainScreenScene);
}

TEST_F(HeroSelectionTest, OnceTheFinalLayerIsWonNoHeroIsABossHero) {
  // The player15 entry is the same as in the tests above; the GameOver key is what gives the
  // knight his normal portrait and makes him playable again.
  Open(pref_keys::kModeNormal, {{"maxLayer", "100"}, {"player15", "knight"}, {"GameOver", "1"}});
  EXPECT_EQ(Screen().playerName, "knight");
  EXPECT_EQ(Hero("knight").avatar->sprite, "Arts/PlayerImage/knight");
}

TEST_F(HeroSelectionTest, FastModeUnlocksEveryHeroWithItsDifficultyBadge) {
  BootToMainScreen();
  // Progress is recorded on the shop's SaveManager before Build, so that the badges are there when
  // the list is made.
  auto* progress = Shop()->GetComponent<SaveManager>();
  progress->UpdateCharacterProgress("ranger", 3);
  progress->UpdateCharacterProgress("druid", 5);
  Build(pref_keys::kModeFast, {{"player15", "knight"}});
  EXPECT_EQ(Unlocked().size(), 8u);
  EXPECT_EQ(Screen().playerName, "knight");  // records do not count in fast mode
  // No progress was recorded for the knight, so he has no badge.
  EXPECT_FALSE(Shown(Hero("knight").level_Image));
  ASSERT_TRUE(Shown(Hero("ranger").level_Image));
  EXPECT_EQ(Hero("ranger").level_Image->GetComponent<engine::Image>()->sprite, "Arts/UI_New/3");
  // The number is a text on the badge's first child, apart from the badge's own picture.
  EXPECT_EQ(Hero("ranger").level_Image->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>()->text(), "3");
  // The extra background belongs to difficulty 5: the ranger at 3 goes without it, the druid at 5
  // has it.
  EXPECT_FALSE(Shown(Hero("ranger").level5_BG));
  EXPECT_TRUE(Shown(Hero("druid").level5_BG));
}

}  // namespace
}  // namespace game
