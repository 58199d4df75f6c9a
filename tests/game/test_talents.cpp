// The talent window: rows open by layer, the first choice in a row is free and a change costs gold, the chosen
// talents of every row are the hero's talent list at its skill rebuild, rows without a hero stay locked, and
// the tooltip tells what a click would do. With BRAWNEL_SHOT_DIR set, the open window with its tooltip is written
// there as talent_window_<width>.png.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/io/prefs.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"
#include "game/data/language.h"
#include "game/data/my_read_csv.h"
#include "game/meta/player_pref_ex.h"
#include "game/run/hints/hint.h"
#include "game/run/talents/talen_icon.h"
#include "game/run/talents/talent_explain.h"
#include "game/run/talents/talent_group.h"
#include "game/run/talents/talent_window.h"
#include "support/canvas_shot.h"
#include "support/shop_object.h"

namespace game {
namespace {

using engine::PlayerPrefs;
using IdList = std::vector<int32_t>;

// The Talent rows of the shipped tables: each hero's five talents.
const IdList kKnight = {70210, 70220, 70230, 70390, 70090};
// The order is that of the places in a row: element 0 belongs to place 1, so Icon(1, 1) of a
// ranger's row carries 70240.
const IdList kRanger = {70240, 70250, 70040, 70060, 70070};
const IdList kPyromancer = {70260, 70280, 70110, 70010, 70190};

// Drives the shop's real talent window. A test first sets the boss records it needs, then opens
// the window on a layer, and after that clicks or points at places and reads the result from the
// rows, the icons and the shop.
class TalentTest : public testing::ShopObjectTest {
 protected:
  void SetUp() override {
    ShopObjectTest::SetUp();
    // Row 1 takes its hero from the "player" preference, so both preferences have to stand before
    // a test refreshes the window.
    PlayerPrefs::SetString("mode", "normal");
    PlayerPrefs::SetString("player", "knight");
    window = shop->talentWindow->GetComponent<TalentWindow>();
    ASSERT_TRUE(window) << "the shop canvas has no talent window";
    // Ten gold pays for a change at 5 and leaves 5, which makes a charge visible and easy to tell
    // from a free choice.
    shop->myGold = 10;
  }

  // The slot holds boss records of layers 15 and 30 (rows 2 and 3).
  void WithBossRecords() {
    // A record's key ends in the layer of the boss, and row n reads the one for layer 15 * (n -
    // 1): "player15" belongs to row 2 and "player30" to row 3.
    shop->playerPrefEx->SetString("player15", "ranger");
    shop->playerPrefEx->SetString("player30", "pyromancer");
  }
  // The shop opens on `layer`: the window refreshes (set up on its first refresh) and is opened.
  void OpenOnLayer(int32_t layer) {
    // The layer is stored before the refresh because the refresh decides from it which rows open.
    PlayerPrefs::SetInt("Layer", layer);
    shop->RefreshTalentWindow();
    shop->OnClickTalent();
    Step(2);
  }

  // Rows and places are numbered from 1 here, as in the window, while the arrays start at 0. A
  // number of 0 would wrap round to a huge index, as nothing checks the range.
  TalentGroup& Row(int32_t number) { return *window->group[static_cast<size_t>(number - 1)]; }
  TalenIcon& Icon(int32_t row, int32_t k) { return *Row(row).talenIcon[static_cast<size_t>(k - 1)]; }
  // A click on a talent's place through the pointer.
  void Click(TalenIcon& icon) {
    ASSERT_TRUE(events->SimulateClick(icon.gameObject()));
    Step(3);
  }
  // The pointer rests on a talent's place (or, with null, on the window's empty corner).
  void PointAt(const TalenIcon* icon) {
    auto* rect = dynamic_cast<engine::RectTransform*>(icon ? icon->transform() : shop->talentWindow->transform());
    // The pointer works in screen coordinates, so the world rectangle is converted before a point
    // in it is picked: the middle of a place, or a spot 30 units in from two edges of the window
    // where no talent lies.
    const engine::RectF screen = engine::WorldToScreenRect(rect->GetWorldRect());
    const engine::Vector2 at = icon ? engine::Vector2{screen.x + screen.w / 2, screen.y + screen.h / 2}
                                    : engine::Vector2{screen.x + 30, screen.y + screen.h - 30};
    events->SimulatePointer(at, false);
    Step(1);
  }
  // An inactive hint counts as no hint, so text left over from an earlier one cannot satisfy a
  // test.
  std::string LastHint() const { return shop->hint->activeSelf() ? shop->hint->GetComponentInChildren<engine::Text>(true)->text() : ""; }
  // Collects the rows that the layer has opened. A row without a hero is included too, since
  // activation does not depend on unlock.
  IdList Available() {
    IdList rows;
    for (int32_t k = 1; k <= TalentWindow::kGroups; ++k)
      if (Row(k).activation) rows.push_back(k);
    return rows;
  }
  // Puts a pooled unit in place as the shop's player and rebuilds its skills once, so that values
  // read afterwards are a baseline without talents. The unit is initialised before the shop gets
  // it, because the rebuild works on its record.
  StatusInfo& Hero() {
    engine::GameObject* unit =
        GameObjectPoolManager::poolManager->GetGameObject("Npc", engine::Vector3(), engine::Quaternion::identity());
    auto* record = unit->GetComponent<StatusInfo>();
    record->NpcInitialized(101, "friend", "star", 1, nullptr);
    shop->player = unit;
    shop->ResetSkill();
    return *record;
  }

  TalentWindow* window = nullptr;
};

// The rows are given by number, not by index, in the ascending order in which Available returns
// them.
struct ThresholdCase {
  int32_t layer;
  IdList available;
};

class TalentThresholdTest : public TalentTest, public ::testing::WithParamInterface<ThresholdCase> {};

// Row n is open once the layer is greater than 15 * (n - 1). Layer 15 still gives only row 1,
// layer 16 adds row 2, and row 7 needs layer 91. Layer 0 opens nothing, so row 1 then shows the
// other level frame.
TEST_P(TalentThresholdTest, RowsOpenOnceTheLayerHasPassedTheirThreshold) {
  OpenOnLayer(GetParam().layer);
  EXPECT_EQ(Available(), GetParam().available);
  EXPECT_EQ(Row(1).talentLevel->sprite,
            GetParam().layer > 0 ? "Arts/ui/talentLevelFrame" : "Arts/ui/talentLevelFrame_1");
}

// The pairs 15 and 16, and 90 and 91, sit on both sides of a threshold, so an off-by-one
// comparison fails in one of them.
INSTANTIATE_TEST_SUITE_P(Layers, TalentThresholdTest,
                         ::testing::Values(ThresholdCase{0, {}}, ThresholdCase{1, {1}}, ThresholdCase{15, {1}},
                                           ThresholdCase{16, {1, 2}}, ThresholdCase{45, {1, 2, 3}},
                                           ThresholdCase{90, {1, 2, 3, 4, 5, 6}},
                                           ThresholdCase{91, {1, 2, 3, 4, 5, 6, 7}}));

TEST_F(TalentTest, TheShopsRefreshOpensRowsAndARowNeverClosesAgain) {
  PlayerPrefs::SetInt("Layer", 16);
  shop->Refresh();  // the preparation phase opens
  EXPECT_TRUE(shop->talent->activeSelf()) << "the talent button stays hidden";
  EXPECT_EQ(Available(), IdList({1, 2}));
  OpenOnLayer(3);  // a later run on a lower layer
  // Layer 3 alone would open just row 1. Row 2 is still there because a refresh only ever adds
  // rows.
  EXPECT_EQ(Available(), IdList({1, 2}));
}

// The window is set up on its first refresh. If the tutorial's refresh had done that already, row
// 1 would be left with the tutorial's hero, so the test expects the ranger after the switch to a
// normal run.
TEST_F(TalentTest, TheTutorialOffersNoTalentsAndLeavesRowOneToTheNextRunsHero) {
  PlayerPrefs::SetString("mode", "tutorial");
  PlayerPrefs::SetString("player", "tutorial");
  PlayerPrefs::SetInt("Layer", 1);
  shop->Refresh();
  EXPECT_FALSE(shop->talent->activeSelf());

  PlayerPrefs::SetString("mode", "normal");
  PlayerPrefs::SetString("player", "ranger");
  OpenOnLayer(1);
  EXPECT_TRUE(shop->talent->activeSelf());
  EXPECT_EQ(Row(1).profession, "ranger");
  EXPECT_EQ(Icon(1, 1).ID, kRanger[0]);
}

TEST_F(TalentTest, TheRowsOfferTheRunsHeroAndTheBossRecordsHeroes) {
  WithBossRecords();
  OpenOnLayer(31);
  // Layer 31 is the first on which row 3 is open. Row 1 takes the run's own hero, rows 2 and 3
  // those of the records for layers 15 and 30.
  const std::pair<int32_t, const IdList*> rows[] = {{1, &kKnight}, {2, &kRanger}, {3, &kPyromancer}};
  for (const auto& [row, talents] : rows) {
    SCOPED_TRACE(row);
    EXPECT_TRUE(Row(row).unlock);
    for (int32_t k = 1; k <= TalentGroup::kTalents; ++k) {
      EXPECT_EQ(Icon(row, k).ID, (*talents)[static_cast<size_t>(k - 1)]);
      EXPECT_TRUE(Icon(row, k).icon->gameObject()->activeSelf());
      EXPECT_FALSE(Icon(row, k).m_lock->activeSelf());
    }
  }
  // The language key uses the talent's ID without its last digit: 70210 becomes talent_7021_name.
  EXPECT_EQ(Icon(1, 1).nameText->text(), Language::RowText("talent_7021_name"));
  EXPECT_EQ(Icon(1, 1).icon->sprite, "Arts/Talents/ShieldFury_1");  // nothing chosen yet
}

TEST_F(TalentTest, NamesAndCaptionsFollowALanguageSwitchAtTheNextShop) {
  OpenOnLayer(1);
  const std::string kept = GameManager::config().language;
  Language::ChangeLanguage("german");
  OpenOnLayer(2);
  const std::string german = Icon(1, 1).nameText->text();
  const std::string caption = Row(1).caption->text();
  // The language is shared by the whole process, so it is put back as soon as the German texts are
  // copied. The expected texts are then read straight from the German column and do not depend on
  // the current language.
  Language::ChangeLanguage(kept);
  EXPECT_EQ(german, MyReadCSV::FindInList(GameManager::config().languageList, "talent_7021_name", "german"));
  EXPECT_EQ(caption, MyReadCSV::FindInList(GameManager::config().languageList, 322, "german"));
}

TEST_F(TalentTest, EveryTalentsNameShowsWholeInItsPlaceInEveryLanguage) {
  const std::string kept = GameManager::config().language;
  const std::vector<std::string>& languages = GameManager::config().languageList.header();
  shop->playerPrefEx->SetString("player15", "knight");
  OpenOnLayer(16);
  // Row 2 shows each hero's talents in turn.
  for (size_t column = 1; column < languages.size(); ++column) {
    Language::ChangeLanguage(languages[column]);
    for (const std::vector<std::string>& hero : GameManager::config().talentList.rows()) {
      // Setting the hero's name by hand and initialising the row again refills its five places, so
      // one row can show every hero without a new boss record and a new window.
      Row(2).profession = hero[0];
      Row(2).Initialized();
      for (int32_t k = 1; k <= TalentGroup::kTalents; ++k) {
        const engine::Text& name = *Icon(2, k).nameText;
        const engine::TextGenerator& shown = name.cachedTextGenerator();
        // The generator counts fewer visible characters than the text has when the name does not
        // fit its box.
        EXPECT_EQ(shown.characterCountVisible(), shown.characterCount())
            << languages[column] << ": \"" << name.text() << "\" is cut short";
      }
    }
  }
  Language::ChangeLanguage(kept);
}

TEST_F(TalentTest, ASlotWithoutBossRecordsLeavesRowsTwoToSevenLockedAtEveryLayer) {
  // A hero name the tables do not know, as a damaged save file could hold, gives its row no hero either.
  shop->playerPrefEx->SetString("player45", "../../knight");
  // Layer 100 is beyond the last threshold, so every row is open and the missing hero is the only
  // reason left for a lock. Row 4, whose record is "player45", holds a name without a row in the
  // tables and must act like one with no record.
  OpenOnLayer(100);
  EXPECT_TRUE(Row(1).unlock);
  for (int32_t row = 2; row <= TalentWindow::kGroups; ++row) {
    SCOPED_TRACE(row);
    EXPECT_FALSE(Row(row).unlock);
    // The two flags are independent: activation follows the layer, unlock needs a known hero.
    EXPECT_TRUE(Row(row).activation);
    EXPECT_TRUE(Icon(row, 1).m_lock->activeSelf());
    EXPECT_FALSE(Icon(row, 1).icon->gameObject()->activeSelf());
  }
  // A locked place has no talent to give: its click changes nothing and costs nothing.
  Click(Icon(2, 1));
  EXPECT_FALSE(Row(2).isEnabled);
  EXPECT_TRUE(shop->talentList.empty());
  EXPECT_EQ(shop->myGold, 10);
}

TEST_F(TalentTest, TheFirstChoiceIsFreeAChangeCostsFiveAndTheChosenOneAgainNothing) {
  OpenOnLayer(1);
  Click(Icon(1, 2));
  EXPECT_EQ(shop->myGold, 10);
  EXPECT_EQ(Row(1).useTalentID, kKnight[1]);
  EXPECT_EQ(shop->talentList, IdList({kKnight[1]}));
  EXPECT_TRUE(Icon(1, 2).activation);
  // A chosen talent shows its plain picture and frame; one not chosen shows those whose names end
  // in _1. A change therefore has to swap the sprites of both the old place and the new one.
  EXPECT_EQ(Icon(1, 2).icon->sprite, "Arts/Talents/Aftershock");
  EXPECT_EQ(Icon(1, 2).GetComponent<engine::Image>()->sprite, "Arts/ui/talentFrame");

  Click(Icon(1, 2));  // the chosen one again
  EXPECT_EQ(shop->myGold, 10);

  Click(Icon(1, 4));  // a change
  // The gold goes from 10 to 5, which the label shows as the amount before the slash. The old
  // talent leaves the list, because a row gives at most one.
  EXPECT_EQ(shop->myGold, 10 - shop->talentPrice_switch);
  EXPECT_EQ(shop->goldNum->text(), "5/" + std::to_string(shop->myGoldMax));
  EXPECT_EQ(shop->talentList, IdList({kKnight[3]}));
  EXPECT_FALSE(Icon(1, 2).activation);
  EXPECT_EQ(Icon(1, 2).GetComponent<engine::Image>()->sprite, "Arts/ui/talentFrame_1");
  EXPECT_TRUE(Icon(1, 4).activation);
}

TEST_F(TalentTest, AChangeThePurseCannotPayIsRefusedWithTheHint) {
  OpenOnLayer(1);
  Click(Icon(1, 1));
  // Four gold is one short of the price, so the refusal must leave the purse, the choice and the
  // icon as they were.
  shop->myGold = 4;
  Click(Icon(1, 3));
  EXPECT_EQ(shop->myGold, 4);
  EXPECT_EQ(Row(1).useTalentID, kKnight[0]);
  EXPECT_TRUE(Icon(1, 1).activation);
  EXPECT_EQ(LastHint(), Language::RowText(7));
}

TEST_F(TalentTest, ARowNotYetOpenRefusesWithTheHint) {
  WithBossRecords();
  // The boss record gives row 2 a hero, so the click can fail only because layer 15 has not passed
  // the row's threshold.
  OpenOnLayer(15);
  Click(Icon(2, 1));
  EXPECT_FALSE(Row(2).isEnabled);
  EXPECT_TRUE(shop->talentList.empty());
  EXPECT_EQ(LastHint(), Language::RowText(2));
}

// Row 3 is clicked before row 1, yet the knight's talent comes first: the list is put together
// from the rows in order and not extended click by click.
TEST_F(TalentTest, TheTalentListFollowsRowOrderWhateverTheOrderOfTheClicks) {
  WithBossRecords();
  OpenOnLayer(31);
  Click(Icon(3, 5));
  Click(Icon(1, 1));
  EXPECT_EQ(shop->talentList, IdList({kKnight[0], kPyromancer[4]}));
}

TEST_F(TalentTest, ChosenTalentsReachTheHerosRebuiltUnitAndARunResetTakesThemAway) {
  // The unit has to exist before the click, since a choice is carried to the current player by a
  // skill rebuild. Its defence is read before that as the value to compare with.
  StatusInfo& hero = Hero();
  const float defence = hero.def_Add;
  OpenOnLayer(1);
  Click(Icon(1, 5));  // +25% defence
  EXPECT_EQ(hero.talentList, IdList({kKnight[4]}));
  EXPECT_FLOAT_EQ(hero.def_Add, defence + 0.25f);

  // The next run starts without talents on the unit, while the row still shows its choice.
  shop->Initialized();
  // The unit takes its talents over in the rebuild, so the emptied list shows on it after this
  // call. The defence must come back to the exact starting value, which fails if the bonus were
  // added again or left behind.
  shop->ResetSkill();
  EXPECT_TRUE(hero.talentList.empty());
  EXPECT_FLOAT_EQ(hero.def_Add, defence);
  EXPECT_TRUE(Icon(1, 5).activation);
}

// The marker is shown while an open row with a hero lacks a choice. On layer 16 that is true of
// rows 1 and 2, so it goes out only after both clicks. On layer 100 row 3 lights it again, while
// rows 4 to 7 have no hero and do not count.
TEST_F(TalentTest, TheMarkerTellsOfARowWithATalentToChoose) {
  WithBossRecords();
  OpenOnLayer(16);
  EXPECT_TRUE(window->m_tips->activeSelf());
  Click(Icon(1, 1));
  EXPECT_TRUE(window->m_tips->activeSelf()) << "row 2 has no choice yet";
  Click(Icon(2, 1));
  EXPECT_FALSE(window->m_tips->activeSelf());
  // Rows without a hero open at later layers, but have nothing to choose.
  OpenOnLayer(100);
  EXPECT_TRUE(window->m_tips->activeSelf()) << "row 3 has a hero and no choice";
  Click(Icon(3, 1));
  EXPECT_FALSE(window->m_tips->activeSelf());
}

TEST_F(TalentTest, RowSevenAloneWithoutAChoiceLeavesTheMarkerHidden) {
  // The steps 15, 30 and so on up to 90 write the six records that give rows 2 to 7 a hero.
  for (int32_t layer = 15; layer <= 90; layer += 15) shop->playerPrefEx->SetString("player" + std::to_string(layer), "druid");
  OpenOnLayer(91);
  for (int32_t row = 1; row <= 6; ++row) Click(Icon(row, 1));
  // Row 7 is open on layer 91 and has a hero, so it would light the marker if it were counted like
  // the other six rows.
  EXPECT_FALSE(Row(7).isEnabled);
  EXPECT_FALSE(window->m_tips->activeSelf());
}

struct StateCase {
  int32_t state;
  int32_t row;
  const char* colour;
};

// States 1 to 4 use language rows 3 to 6, that is the state plus 2. Only state 3, the row not yet
// open, is red. Any other number gives an empty line.
TEST(TalentStateLine, EachStateHasItsLanguageRowInItsColour) {
  const StateCase cases[] = {{1, 3, "00C118"}, {2, 4, "00C118"}, {3, 5, "FF0000"}, {4, 6, "00C118"}};
  for (const StateCase& c : cases)
    EXPECT_EQ(TalentStateLine(c.state), "<color=#" + std::string(c.colour) + ">" + Language::RowText(c.row) + "</color>");
  EXPECT_EQ(TalentStateLine(0), "");
  EXPECT_EQ(TalentStateLine(5), "");
}

TEST_F(TalentTest, TheTooltipTellsWhatAClickWouldDo) {
  WithBossRecords();
  OpenOnLayer(16);
  auto* tooltip = shop->talentExplainConfig.get();
  ASSERT_TRUE(tooltip);
  // Moves the pointer to the place and then reads the state, since the tooltip works it out when
  // the pointer enters. State 1 is the chosen talent, 2 a paid change, 3 a closed row and 4 a free
  // choice.
  auto stateOf = [&](TalenIcon& icon) {
    PointAt(&icon);
    return tooltip->talentState;
  };
  EXPECT_EQ(stateOf(Icon(1, 1)), 4);  // free
  EXPECT_EQ(stateOf(Icon(3, 1)), 3);  // row 3 opens on layer 31
  Click(Icon(1, 1));
  EXPECT_EQ(stateOf(Icon(1, 1)), 1);
  EXPECT_EQ(stateOf(Icon(1, 2)), 2);  // a change is paid
}

// The tooltip object becomes active at once, but at its opening scale and with its content hidden.
// A quarter of a second later the scale is 1 and the content is visible. When the pointer leaves,
// both go at once, so the next opening starts from the same state.
TEST_F(TalentTest, TheTooltipShowsItsContentAfterAMomentGrowsAndGoesWhenThePointerLeaves) {
  OpenOnLayer(1);
  PointAt(&Icon(1, 3));
  engine::GameObject* tooltip = shop->talentExplain.get();
  engine::GameObject* content = tooltip->transform()->GetChild(0)->gameObject();
  ASSERT_TRUE(tooltip->activeSelf());
  EXPECT_FALSE(content->activeSelf());
  EXPECT_FLOAT_EQ(tooltip->transform()->localScale().x, TalentExplain::kOpenScale);
  RunFor(0.25);
  EXPECT_TRUE(content->activeSelf());
  EXPECT_FLOAT_EQ(tooltip->transform()->localScale().x, 1);
  EXPECT_EQ(shop->talentExplainConfig->m_name->text(), Language::RowText("talent_7023_name"));
  EXPECT_EQ(shop->talentExplainConfig->explain->text(), Language::RowText("talent_7023_explain"));
  EXPECT_EQ(shop->talentExplainConfig->state->text(), TalentStateLine(4));
  // The content stands beside the place, not over it.
  const float placeRight = dynamic_cast<engine::RectTransform*>(Icon(1, 3).transform())->GetWorldRect().x +
                           dynamic_cast<engine::RectTransform*>(Icon(1, 3).transform())->GetWorldRect().w;
  // The content's left edge must lie beyond the place's right edge, so the tooltip does not cover
  // what the pointer rests on.
  EXPECT_GT(dynamic_cast<engine::RectTransform*>(content->transform())->GetWorldRect().x, placeRight);

  PointAt(nullptr);
  EXPECT_FALSE(tooltip->activeSelf());
  EXPECT_FALSE(content->activeSelf());
}

// Place 5 is near the right edge of the screen, so the content switches sides: its right edge must
// lie left of the place's left edge.
TEST_F(TalentTest, TheTooltipOpensLeftwardsOnTheRightOfTheScreen) {
  OpenOnLayer(1);
  PointAt(&Icon(1, 5));
  RunFor(0.25);
  const engine::RectF place = dynamic_cast<engine::RectTransform*>(Icon(1, 5).transform())->GetWorldRect();
  const engine::RectF content =
      dynamic_cast<engine::RectTransform*>(shop->talentExplain->transform()->GetChild(0))->GetWorldRect();
  EXPECT_LT(content.x + content.w, place.x);
}

TEST_F(TalentTest, NoTooltipWhileTheInputLockRuns) {
  OpenOnLayer(1);
  // The lock is set after the window has opened, so it is what holds the tooltip back and not a
  // window that failed to open.
  shop->timer = 1;
  PointAt(&Icon(1, 1));
  EXPECT_FALSE(shop->talentExplain->activeSelf());
}

// Takes two pictures: the shop with the talent button, at one fixed size, and then the open
// window. Rows 1 and 2 have a choice and the tooltip is over row 3, so chosen, unchosen and still
// closed rows all appear in one picture.
TEST_F(TalentTest, ShotOfTheOpenWindow) {
  WithBossRecords();
  PlayerPrefs::SetInt("Layer", 31);
  shop->Refresh();
  Step(2);
  testing::ShotOfFrame("talent_button", {{1920, 1080}});
  OpenOnLayer(31);
  Click(Icon(1, 2));
  Click(Icon(2, 4));
  PointAt(&Icon(3, 3));
  // The wait is longer than the quarter second after which the tooltip is fully grown, so the
  // picture does not catch it halfway.
  RunFor(0.3);
  ASSERT_TRUE(shop->talentExplain->activeSelf());
  testing::ShotOfFrame("talent_window");
}

}  // namespace
}  // namespace game
