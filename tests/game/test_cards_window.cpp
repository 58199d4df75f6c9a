// The card collection window: every card of the shop tiers page by page, the star-tier and bond filters, each
// card drawn at the highest grade met or blacked out, the bond tooltips and description bubble on hover, and
// the ban list the shop reads at a run start. The window is the one the scenes build; the cards are a small
// table set for each test, pointers go through the event system.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/io/prefs.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "game/data/game_manager.h"
#include "game/data/my_read_csv.h"
#include "game/meta/pref_keys.h"
#include "game/meta/start_interface.h"
#include "game/run/bonds/kizuna_text.h"
#include "game/run/cards/card_face.h"
#include "game/run/collection/cards_card.h"
#include "game/run/collection/cards_window.h"
#include "game/run/collection/cards_window_type.h"
#include "game/run/shop_config.h"
#include "game/scenes/cards_window_view.h"
#include "game/scenes/ui_factory.h"
#include "support/canvas_shot.h"
#include "support/saved_config.h"
#include "support/scene_fixture.h"
#include "test_start_screen_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;

// One family of the test card table. SetUp turns it into three rows, one for each grade, with the
// ids family, family + 1 and family + 2, so two families must lie at least three apart.
struct TestCard {
  int32_t family;
  int32_t tier;
  std::string kizuna1, kizuna2;
  // Cooldown in thousandths of a second, kept as text like the other table cells: 998500 is drawn
  // as 998.5s, and one test needs a value that is not a number.
  std::string cd = "1000";
};

// 23 cards over three tiers (the third of buffs); "fire" on every other card, "combat" on every third.
std::vector<TestCard> TestCards() {
  std::vector<TestCard> cards;
  // i from 0 to 11 gives tier 1 (families 10010 to 10120), 12 to 19 tier 2 (10130 to 10200) and 20
  // to 22 tier 3 (20010 to 20030). The tiers must come in rising order without a gap, since SetUp
  // adds its table rows as it meets them.
  for (int i = 0; i < 23; ++i) {
    const int32_t tier = i < 12 ? 1 : i < 20 ? 2 : 3;
    const int32_t family = tier == 3 ? 20010 + (i - 20) * 10 : 10010 + i * 10;
    cards.push_back({family, tier, i % 2 == 0 ? "fire" : "", i % 3 == 0 ? "combat" : ""});
  }
  cards[1].cd = "12a";         // 10020: not a number
  cards[2].cd = "999000";      // 10030: never cools
  cards[3].cd = "998500";      // 10040: just cools
  // Index 1 is neither even nor a multiple of three, so this card had no bond before and now
  // carries frost alone.
  cards[1].kizuna1 = "frost";  // the only frost card, of tier 1
  return cards;
}

// Builds the window over the test tables and gives the tests the moves of a player: open, click,
// hover. The expected family lists are drawn from TestCards() as well, so they follow a change to
// the table, while the counts written out in the tests do not.
class CardsWindowTest : public engine::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // Met grades and bans are both read from the preferences, so an entry left by an earlier test
    // would show a card as met or banned.
    PlayerPrefs::DeleteAll();
    // Row 0 is the header, which makes the row index equal to the tier number.
    std::vector<std::vector<std::string>> tiers = {{"star"}};
    std::vector<std::pair<std::string, DictionaryTable::Cells>> skills, buffs;
    for (const TestCard& card : TestCards()) {
      // At most one row is added for a card, so a tier that skipped a number would index past the
      // end on the next line. The row is added before the reference is taken, because growing the
      // outer vector later would leave that reference dangling.
      if (static_cast<size_t>(card.tier) >= tiers.size()) tiers.push_back({std::to_string(card.tier)});
      auto& row = tiers[static_cast<size_t>(card.tier)];
      row.push_back(std::to_string(card.family));
      // The header grows with the longest row: the twelve cards of tier 1 make card1 to card12,
      // and the shorter tiers add no column.
      if (row.size() > tiers[0].size()) tiers[0].push_back("card" + std::to_string(row.size() - 1));
      for (int32_t grade = 0; grade <= 2; ++grade) {
        const std::string id = std::to_string(card.family + grade);
        // The name, explain and describe cells hold language keys such as n10012 instead of the
        // text itself; the language table below resolves them.
        DictionaryTable::Cells cells = {{"star", std::to_string(card.tier)},
                                        {"CD", card.cd},
                                        {"cardImage", "Arts/cards/X"},
                                        {"kizuna1", card.kizuna1},
                                        {"kizuna2", card.kizuna2},
                                        {"kizuna3", ""},
                                        {"name", "n" + id},
                                        {"explain", "e" + id},
                                        {"describe", "d" + id}};
        (CardId::IsBuff(card.family) ? buffs : skills).emplace_back(id, std::move(cells));
      }
    }
    // Tier 2 has 9 cells and tier 3 has 4. Both are padded with empty cells to the header's 13, so
    // the table is rectangular.
    for (auto& row : tiers) row.resize(tiers[0].size());
    tables_.Set(&GameManager::shopRefreshList, ListTable(tiers));
    tables_.Set(&GameManager::skillsList, DictionaryTable(skills));
    tables_.Set(&GameManager::buffsList, DictionaryTable(buffs));
    // These four names are the four bond buttons the tests count. No test card carries summon.
    tables_.Set(&GameManager::kizunaNameList, {"fire", "frost", "combat", "summon"});
    // Text exists just for grade 2 of family 10010 and for the ban caption, which is why the tests
    // read wording from those alone. The column name must match the language set below.
    tables_.Set(&GameManager::languageList, ListTable({{"id", "english"},
                                                       {"n10012", "Ember, third grade"},
                                                       {"e10012", "Burns"},
                                                       {"d10012", "A fire that never goes out"},
                                                       {"26", "Banned: "}}));
    tables_.Set(&GameManager::language, std::string("english"));
    canvas = ui::MakeCanvas("Canvas");
    // Built after the tables are set, so that whatever is read while building comes from the test
    // data. The callback counts how often the window reports its closing.
    window = BuildCardsWindow(canvas->transform(), ui::kRunWindow, [this] { ++closings; });
    cards = window->GetComponent<CardsWindow>();
  }
  void TearDown() override {
    // The base class takes the scene down while the test tables are still in place; the saved
    // tables come back last.
    SceneTest::TearDown();
    tables_.Restore();
  }

  // Also called on a window that is already open, where the step gives a changed screen size a
  // frame to take effect.
  void Open() {
    window->SetActive(true);
    Step();
  }
  void Click(GameObject* go) {
    // The click is played out over the following frames, hence the three steps before a test looks
    // at the result. A failed ASSERT here leaves this helper but not the test that called it.
    ASSERT_TRUE(engine::EventSystem::current()->SimulateClick(go));
    Step(3);
  }
  // Moves the simulated pointer onto `go` (or off everything) and lets the event system take the frame.
  void PointAt(GameObject* go) {
    // For null the rectangle has no size, so its centre is (-100, -100), outside the screen.
    const engine::RectF r = go ? ui::RectOf(go)->GetScreenRect() : engine::RectF{-100, -100, 0, 0};
    engine::EventSystem::current()->SimulatePointer({r.x + r.w / 2, r.y + r.h / 2}, false);
    Step();
  }

  // A star button carries its tier as text, such as "2", a bond button the bond's name. Callers
  // use the result unchecked, so the value must name an existing button.
  CardsWindow_Type* Filter(const std::string& value) const {
    for (CardsWindow_Type* button : cards->FilterButtons())
      if (button->typeValue == value) return button;
    ADD_FAILURE() << "no filter button " << value;
    return nullptr;
  }
  // The index counts within the visible page, from 0 to PageSize() - 1, not within the card list:
  // on page 2, slot 0 holds the card at list index 10.
  GameObject* Slot(int i) const { return cards->cardsPages->transform()->GetChild(i)->gameObject(); }
  // The tile sits two levels below its slot, so a change to that nesting in the window has to be
  // followed here.
  Cards_card* Tile(int i) const {
    return Slot(i)->transform()->GetChild(0)->GetChild(0)->gameObject()->GetComponent<Cards_card>();
  }
  // Slots past the last card of a page are switched off, not removed, so indexing up to PageSize()
  // works on a short page too.
  int ShownSlots() const {
    int shown = 0;
    for (int i = 0; i < cards->PageSize(); ++i) shown += Slot(i)->activeSelf() ? 1 : 0;
    return shown;
  }
  // The values of the bond (or star) filter buttons drawn on, sorted.
  std::vector<std::string> DrawnOn(bool bonds) const {
    // m_Bool is how a button is drawn, not whether it is selected: with no selection the buttons
    // are drawn on as well. Sorting keeps the comparison independent of the button order.
    std::vector<std::string> on;
    for (CardsWindow_Type* button : cards->FilterButtons())
      if (button->IsBond() == bonds && button->m_Bool) on.push_back(button->typeValue);
    std::sort(on.begin(), on.end());
    return on;
  }
  // Keeps the order of the table, so a comparison with currentCardsList checks the order of the
  // filtered cards too. The parameter is a plain function pointer, which a lambda fits only
  // without captures.
  std::vector<int32_t> Families(bool (*keep)(const TestCard&)) const {
    std::vector<int32_t> ids;
    for (const TestCard& card : TestCards())
      if (keep(card)) ids.push_back(card.family);
    return ids;
  }
  const CardFace* FaceOf(int i) const { return Tile(i)->card_Alpha->gameObject()->GetComponent<CardFace>(); }

  GameObject* canvas = nullptr;
  GameObject* window = nullptr;
  CardsWindow* cards = nullptr;
  int closings = 0;

 private:
  testing::SavedConfig tables_;
};

TEST_F(CardsWindowTest, TwentyThreeCardsMakeThreePagesOfTenWithTheArrowsAtTheEnds) {
  Open();
  // 23 cards at 10 to a page make 10 + 10 + 3. The checks below rest on this size, so another one
  // ends the test here.
  ASSERT_EQ(cards->PageSize(), 10);
  EXPECT_EQ(cards->cardsList.size(), 23u);
  EXPECT_EQ(cards->pages, 3);
  EXPECT_EQ(ShownSlots(), 10);
  EXPECT_FALSE(cards->left_Button->activeSelf());
  EXPECT_TRUE(cards->right_Button->activeSelf());
  EXPECT_EQ(cards->pageText->text(), "1 / 3");

  Click(cards->right_Button.get());
  EXPECT_EQ(cards->currentPages, 2);
  EXPECT_TRUE(cards->left_Button->activeSelf());
  EXPECT_TRUE(cards->right_Button->activeSelf());
  // Page 2 starts at list index 10, which is family 10010 + 10 * 10 = 10110.
  EXPECT_EQ(Tile(0)->ID, cards->cardsList[10]);

  Click(cards->right_Button.get());
  EXPECT_EQ(cards->currentPages, 3);
  // List indices 20 to 22 are left for the last page.
  EXPECT_EQ(ShownSlots(), 3);
  EXPECT_FALSE(cards->right_Button->activeSelf());
  EXPECT_EQ(Tile(2)->ID, 20030) << "the buff cards of the third tier end the list";

  Click(cards->left_Button.get());
  EXPECT_EQ(cards->currentPages, 2);
}

TEST_F(CardsWindowTest, AStarTierNarrowsTheListAndTheSameTierAgainClearsIt) {
  Open();
  Click(Filter("2")->gameObject());
  EXPECT_EQ(cards->star, "2");
  // The eight tier 2 cards, 10130 to 10200, fit on a single page.
  EXPECT_EQ(cards->currentCardsList, Families([](const TestCard& c) { return c.tier == 2; }));
  EXPECT_EQ(cards->pages, 1);
  EXPECT_EQ(DrawnOn(false), std::vector<std::string>{"2"});

  // Picking another tier replaces the one before it, whereas bonds add up.
  Click(Filter("3")->gameObject());
  EXPECT_EQ(cards->currentCardsList, (std::vector<int32_t>{20010, 20020, 20030}));
  EXPECT_EQ(DrawnOn(false), std::vector<std::string>{"3"});

  Click(Filter("3")->gameObject());
  // No tier is an optional without a value, not an empty string.
  EXPECT_FALSE(cards->star.has_value());
  EXPECT_EQ(cards->currentCardsList.size(), 23u);
  // There are six star buttons although the test table has three tiers, so their number does not
  // follow the table's rows.
  EXPECT_EQ(DrawnOn(false).size(), 6u) << "every star button back on";
}

// Fire leaves the 12 cards at even indices, fire with combat the 4 at multiples of six (10010,
// 10070, 10130, 10190), and combat alone the 8 at multiples of three.
TEST_F(CardsWindowTest, SelectedBondsMustAllBeCarriedAndNoneSelectedTurnsEveryBondButtonOn) {
  Open();
  EXPECT_EQ(DrawnOn(true).size(), 4u);
  Click(Filter("fire")->gameObject());
  EXPECT_EQ(cards->currentCardsList, Families([](const TestCard& c) { return c.kizuna1 == "fire"; }));
  EXPECT_EQ(DrawnOn(true), std::vector<std::string>{"fire"});

  Click(Filter("combat")->gameObject());
  EXPECT_EQ(cards->currentCardsList,
            Families([](const TestCard& c) { return c.kizuna1 == "fire" && c.kizuna2 == "combat"; }));
  EXPECT_EQ(DrawnOn(true), (std::vector<std::string>{"combat", "fire"}));

  Click(Filter("fire")->gameObject());
  EXPECT_EQ(cards->currentCardsList, Families([](const TestCard& c) { return c.kizuna2 == "combat"; }));
  EXPECT_EQ(DrawnOn(true), std::vector<std::string>{"combat"});
  Click(Filter("combat")->gameObject());
  EXPECT_EQ(cards->currentCardsList.size(), 23u);
  EXPECT_EQ(DrawnOn(true).size(), 4u);
}

TEST_F(CardsWindowTest, NoPassingCardShowsOneEmptyPageWithoutArrows) {
  Open();
  Click(Filter("frost")->gameObject());
  Click(Filter("2")->gameObject());  // the frost card is of tier 1
  // Each filter has hits of its own, one frost card and eight of tier 2. The list is empty because
  // a card must pass both.
  EXPECT_TRUE(cards->currentCardsList.empty());
  // An empty result still counts as one page, so the current page number stays in a range of 1 to
  // 1.
  EXPECT_EQ(cards->pages, 1);
  EXPECT_EQ(ShownSlots(), 0);
  EXPECT_FALSE(cards->left_Button->activeSelf());
  EXPECT_FALSE(cards->right_Button->activeSelf());
  EXPECT_TRUE(cards->emptyText->activeSelf());
}

TEST_F(CardsWindowTest, ACardIsDrawnAtTheHighestGradeMetAndACardNeverMetIsBlackedOut) {
  // The key is the family id and the value the highest grade met, counted from 0; a missing key
  // means never met. Here 10010 + 2 makes 10012 the row to draw.
  PlayerPrefs::SetInt("10010", 2);
  Open();
  Cards_card* met = Tile(0);
  EXPECT_TRUE(met->show);
  EXPECT_EQ(met->currentSkillsList, MyReadCSV::FindInDictionary(GameManager::config().skillsList, 10012));
  EXPECT_FALSE(met->card_Black->activeSelf());
  EXPECT_FLOAT_EQ(met->card_Alpha->alpha, 1);
  EXPECT_EQ(FaceOf(0)->frame->sprite, "Arts/card3");
  EXPECT_EQ(FaceOf(0)->m_name->text(), "Ember, third grade");
  // The explanation comes wrapped in a colour tag while the name above is plain, so the two need
  // different expected texts.
  EXPECT_EQ(FaceOf(0)->explain->text(), "<color=#FFFFFF>Burns</color>");

  // Slot 2 holds 10030, which has no entry in the preferences.
  Cards_card* unknown = Tile(2);
  EXPECT_FALSE(unknown->show);
  EXPECT_TRUE(unknown->card_Black->activeSelf());
  EXPECT_FLOAT_EQ(unknown->card_Alpha->alpha, 0);

  // Hover: the met card's description beside it, over the other tiles; nothing for the other.
  PointAt(unknown->gameObject());
  EXPECT_FALSE(unknown->describe);
  PointAt(met->gameObject());
  ASSERT_TRUE(met->describe);
  EXPECT_EQ(met->describe->transform()->parent(), window->transform());
  EXPECT_EQ(met->describe->GetComponentInChildren<engine::Text>()->text(), "A fire that never goes out");
  EXPECT_TRUE(met->prompt->activeSelf());
  PointAt(nullptr);
  // The tile no longer holds a bubble, whereas the prompt is kept and just switched off.
  EXPECT_FALSE(met->describe);
  EXPECT_FALSE(met->prompt->activeSelf());
}

TEST_F(CardsWindowTest, ANonNumericCooldownIsLoggedAndTheTileIsStillDrawn) {
  // A stored 0 means met at the lowest grade, which is enough for a tile to be drawn with its
  // cooldown.
  for (const char* family : {"10020", "10030", "10040"}) PlayerPrefs::SetInt(family, 0);
  // The capture must exist before the window opens, because the tiles are filled, and the warning
  // written, during the opening.
  engine::LogCapture log;
  Open();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "card 10020"));
  const CardFace* broken = FaceOf(1);
  // The cooldown is hidden through its group's alpha, so its object is still there to be looked
  // up.
  EXPECT_FLOAT_EQ(broken->cd->GetComponent<engine::CanvasGroup>()->alpha, 0);
  EXPECT_TRUE(broken->kizuna[0]->activeSelf()) << "the bond icons after the cooldown are drawn";
  EXPECT_TRUE(Tile(2)->show);
  EXPECT_FLOAT_EQ(FaceOf(2)->cd->GetComponent<engine::CanvasGroup>()->alpha, 0) << "999 s never cools";
  // 998500 is shown and 999000 is not, so these two cards hold the limit between them.
  EXPECT_FLOAT_EQ(FaceOf(3)->cd->GetComponent<engine::CanvasGroup>()->alpha, 1);
  EXPECT_EQ(FaceOf(3)->cd->GetComponentInChildren<engine::Text>()->text(), "<color=#000000>CD:998.5s</color>");
}

TEST_F(CardsWindowTest, BondButtonsAndATilesBondIconsOpenTheWindowsTooltip) {
  PlayerPrefs::SetInt("10010", 0);
  Open();
  // One tooltip serves the filter buttons and the tiles' icons alike, so kizunaName tells which
  // bond filled it last.
  auto* tooltip = cards->kizunaText->GetComponent<KizunaText>();
  PointAt(Filter("combat")->gameObject());
  EXPECT_TRUE(cards->kizunaText->activeSelf());
  EXPECT_EQ(tooltip->kizunaName, "combat");
  PointAt(Filter("2")->gameObject());
  EXPECT_FALSE(cards->kizunaText->activeSelf()) << "star buttons have no tooltip";

  // Icon 0 belongs to kizuna1, which is fire for family 10010. The card was recorded as met above,
  // so its face is there to be hovered.
  PointAt(FaceOf(0)->kizuna[0].get());
  EXPECT_TRUE(cards->kizunaText->activeSelf());
  EXPECT_EQ(tooltip->kizunaName, "fire");
  PointAt(nullptr);
  EXPECT_FALSE(cards->kizunaText->activeSelf());
}

TEST_F(CardsWindowTest, ABondButtonsTooltipOpensClearOfTheFilterButtonsAtEveryScreenSize) {
  // The screen size is shared by the whole program and has to be put back for the tests that
  // follow.
  const engine::Vector2 kept = engine::Screen::size();
  for (auto [width, height] : {std::pair{1920, 1080}, std::pair{1280, 720}, std::pair{3840, 2160}}) {
    SCOPED_TRACE(width);
    engine::Screen::SetSize(width, height);
    Open();
    for (CardsWindow_Type* button : cards->FilterButtons()) {
      if (!button->IsBond()) continue;
      SCOPED_TRACE(button->typeValue);
      PointAt(button->gameObject());
      Step(30);  // grown to its full size
      EXPECT_TRUE(cards->kizunaText->activeSelf());
      // Both rectangles are taken in world space, so they can be compared although the two objects
      // have different parents.
      const engine::RectF tooltip = ui::RectOf(cards->kizunaText.get())->GetWorldRect();
      const engine::RectF column = ui::RectOf(button->transform()->parent()->gameObject())->GetWorldRect();
      EXPECT_GT(tooltip.x, column.x + column.w);
      // Leaving the button closes the tooltip, so the next button is measured from a fresh
      // opening.
      PointAt(nullptr);
    }
  }
  // The checks in the loop are EXPECTs, which do not leave the test, so this line is reached after
  // a failed one too.
  engine::Screen::SetSize(static_cast<int>(kept.x), static_cast<int>(kept.y));
}

TEST_F(CardsWindowTest, EveryOpeningStartsWithoutFiltersOnPageOne) {
  Open();
  Click(Filter("fire")->gameObject());
  Click(Filter("1")->gameObject());
  Click(window->transform()->Find("Close")->gameObject());
  EXPECT_FALSE(window->activeSelf());
  EXPECT_EQ(closings, 1);
  Open();
  EXPECT_FALSE(cards->star.has_value());
  EXPECT_TRUE(cards->kizunaList.empty());
  EXPECT_EQ(cards->currentCardsList.size(), 23u);
  EXPECT_EQ(cards->currentPages, 1);
  // Four bond buttons and six star buttons make ten, so none is left drawn off by the earlier
  // clicks.
  EXPECT_EQ(DrawnOn(true).size() + DrawnOn(false).size(), 10u);
}

TEST_F(CardsWindowTest, WithoutRoomForBansAClickBansNothingAndTheBanControlsStayHidden) {
  PlayerPrefs::SetInt("10010", 0);
  PlayerPrefs::SetInt(pref_keys::NonuseCardsKey(1), 10010);  // left over: outside the list's size of nothing
  Open();
  EXPECT_TRUE(cards->nonuseCardsList.empty());
  Click(Tile(0)->gameObject());
  EXPECT_TRUE(Tile(0)->usable);
  EXPECT_TRUE(cards->nonuseCardsList.empty());
  // Without room the caption is empty and does not read as a count of 0/0.
  EXPECT_EQ(cards->nonuseCardsText->text(), "");
  EXPECT_FALSE(cards->all_Button->activeSelf());
  EXPECT_FALSE(cards->nonuse_Button->activeSelf());
}

TEST_F(CardsWindowTest, WithRoomForBansAClickTogglesTheBanThatTheShopThenLeavesOut) {
  PlayerPrefs::SetInt("10010", 0);
  // Set before opening, so that the window opens with room for two bans.
  cards->nonuseCardsMaxNum = 2;
  Open();
  Click(Tile(0)->gameObject());
  EXPECT_FALSE(Tile(0)->usable);
  EXPECT_TRUE(Tile(0)->card_Lock->activeSelf());
  EXPECT_FLOAT_EQ(Tile(0)->card_Alpha->alpha, Cards_card::kBannedAlpha);
  // Bans are stored under keys numbered from 1, and the value is the family id without a grade.
  EXPECT_EQ(PlayerPrefs::GetInt(pref_keys::NonuseCardsKey(1)), 10010);
  EXPECT_EQ(cards->nonuseCardsText->text(), "Banned: 1/2");
  Click(Tile(2)->gameObject());
  EXPECT_TRUE(Tile(2)->usable) << "a card never met cannot be banned";

  auto* shop = GameObject::Create("Shop")->AddComponent<ShopConfig>();
  shop->cards_Window = window;
  // The pool has to be filled first, since the bans are then taken out of it.
  shop->GetBaseShopCardPool();
  shop->RemoveNonuseCards();
  EXPECT_EQ(shop->cardsWindow.get(), cards);
  EXPECT_EQ(std::count(shop->shopCardPool[0].begin(), shop->shopCardPool[0].end(), 10010), 0);
  // Pool index 0 is tier 1: twelve cards less the banned one.
  EXPECT_EQ(shop->shopCardPool[0].size(), 11u);

  Click(Tile(0)->gameObject());
  EXPECT_TRUE(Tile(0)->usable);
  // Lifting a ban deletes its key and does not leave a zero behind.
  EXPECT_FALSE(PlayerPrefs::HasKey(pref_keys::NonuseCardsKey(1)));
}

// With the game's own tables: a few cards met at several grades, the fire bond selected.
TEST(CardsWindowShot, TheFireFilterOverTheGamesCards) {
  // This test has no fixture, so it clears the runtime and the preferences itself, here and again
  // at its end.
  engine::Runtime::Reset();
  PlayerPrefs::DeleteAll();
  const ListTable& tiers = GameManager::config().shopRefreshList;
  int32_t met = 0;
  // Takes up to six cards of each tier and gives them the grades 0, 1, 2, 0 and so on. Cells
  // without a positive id are skipped and do not advance the grade.
  for (int32_t tier = 1; tier <= CardsWindow::kTierCount; ++tier)
    for (int32_t k = 1; k <= 6; ++k)
      if (const int32_t id = MyReadCSV::FindInList_Int(tiers, tier, "card" + std::to_string(k)); id > 0)
        PlayerPrefs::SetInt(std::to_string(id), met++ % 3);
  GameObject* canvas = ui::MakeCanvas("Canvas");
  GameObject* window = BuildCardsWindow(canvas->transform(), ui::kRunWindow, {});
  auto* cards = window->GetComponent<CardsWindow>();
  window->SetActive(true);
  engine::Runtime::Get().Step(1.0 / 64);
  for (CardsWindow_Type* button : cards->FilterButtons())
    if (button->typeValue == "fire") button->OnClick();
  // On an empty list the loop below would check nothing and still pass.
  ASSERT_FALSE(cards->currentCardsList.empty());
  for (int32_t id : cards->currentCardsList) {
    // The id decides which table is searched, as skills and buffs are kept apart.
    const DictionaryRow* row = MyReadCSV::FindInDictionary(GameManager::config().CardTable(id), id);
    // The shipped cards may carry the bond in any of three columns, unlike the test table, which
    // has fire in the first.
    const bool fire = MyReadCSV::FindInList(row, "kizuna1") == "fire" ||
                      MyReadCSV::FindInList(row, "kizuna2") == "fire" ||
                      MyReadCSV::FindInList(row, "kizuna3") == "fire";
    EXPECT_TRUE(fire) << id;
  }
  auto step = [](int frames) {
    for (int i = 0; i < frames; ++i) engine::Runtime::Get().Step(1.0 / 64);
  };
  step(4);
  testing::ShotOfFrame("cards_window_fire");

  // Hovering the first card shows its description; hovering a bond button, that bond's tooltip.
  auto pointAt = [&](GameObject* go) {
    const engine::RectF r = ui::RectOf(go)->GetScreenRect();
    engine::EventSystem::current()->SimulatePointer({r.x + r.w / 2, r.y + r.h / 2}, false);
    // 24 frames of 1/64 s are 0.375 s, time for the bubble or tooltip to appear before the shot.
    step(24);
  };
  auto* first =
      cards->cardsPages->transform()->GetChild(0)->GetChild(0)->GetChild(0)->gameObject()->GetComponent<Cards_card>();
  // A card never met opens no bubble, so the hover check below depends on the first filtered card
  // being one of those recorded as met.
  ASSERT_TRUE(first->show);
  pointAt(first->gameObject());
  EXPECT_TRUE(first->describe);
  testing::ShotOfFrame("cards_window_describe");
  for (CardsWindow_Type* button : cards->FilterButtons())
    if (button->typeValue == "combat") pointAt(button->gameObject());
  EXPECT_TRUE(cards->kizunaText->activeSelf());
  testing::ShotOfFrame("cards_window_bond_tooltip");
  engine::Runtime::Reset();
  PlayerPrefs::DeleteAll();
}

// The window as the start screen and the shop carry it, over the game's own tables.
class CardsWindowOpenersTest : public testing::StartScreenTest {
 protected:
  // Counts through the shop's own tier lists, tiers numbered from 1, so the expected size follows
  // the shipped tables and shows that the window lists the same cards as the shop.
  static size_t ShopTierCards() {
    size_t count = 0;
    for (int32_t tier = 1; tier <= CardsWindow::kTierCount; ++tier) count += ShopConfig::TierCards(tier).size();
    return count;
  }
};

TEST_F(CardsWindowOpenersTest, TheStartScreensCardsButtonOpensTheCollectionAndItsCloseButtonGoesBack) {
  Open(pref_keys::kModeNormal);
  Click(Find("Button_307"));
  ASSERT_TRUE(Shown(Screen().cards_Window));
  EXPECT_TRUE(Shown(Screen().window_BG));
  const auto* cards = Screen().cards_Window->GetComponent<CardsWindow>();
  ASSERT_NE(cards, nullptr);
  EXPECT_EQ(cards->cardsList.size(), ShopTierCards());
  EXPECT_EQ(cards->currentPages, 1);
  Step();  // its captions take their rows as they start
  testing::ShotOfFrame("start_screen_cards", {{1920, 1080}});
  Click(Screen().cards_Window->transform()->Find("Close")->gameObject());
  EXPECT_FALSE(Shown(Screen().cards_Window));
  EXPECT_FALSE(Shown(Screen().window_BG));
}

TEST_F(CardsWindowOpenersTest, TheShopsCardsWindowIsTheCollectionThatItsRunStartReads) {
  Open(pref_keys::kModeNormal);
  Screen().gameObject()->SetActive(false);  // the run's shop, with nothing over it
  ShopConfig* shop = Shop();
  shop->RemoveNonuseCards();
  ASSERT_TRUE(shop->cardsWindow);
  // The component the shop reads bans from sits on the very object that its button opens.
  EXPECT_EQ(shop->cardsWindow->gameObject(), shop->cards_Window.get());
  shop->OnClickCards();
  Step();
  EXPECT_TRUE(Shown(shop->cards_Window));
  EXPECT_EQ(shop->cardsWindow->cardsList.size(), ShopTierCards());
  Click(shop->cards_Window->transform()->Find("Close")->gameObject());
  EXPECT_FALSE(Shown(shop->cards_Window));
  EXPECT_FALSE(Shown(shop->BG_Image));
}

}  // namespace
}  // namespace game
