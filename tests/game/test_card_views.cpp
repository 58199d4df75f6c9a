// The card views: the face every card shows (frame, art, star badge, bonds, texts, cooldown badge), the big
// card opened from the shop and from the records screens, the skill bar's cooldown overlay, the four-card
// choice's description bubble and highlight, the used-cards counter and the star badge. The cards are rows of
// a small SkillsConfig set for each test; pointers go through the event system.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/io/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"
#include "game/data/my_read_csv.h"
#include "game/run/bonds/kizuna.h"
#include "game/run/cards/big_card.h"
#include "game/run/cards/card_face.h"
#include "game/run/cards/shop_star.h"
#include "game/run/cards/show_card.h"
#include "game/run/cards/skill_card.h"
#include "game/run/cards/three_even_card.h"
#include "game/run/cards/use_cards_num.h"
#include "game/run/shop_config.h"
#include "game/scenes/ui_factory.h"
#include "support/saved_config.h"
#include "support/scene_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Test cards: the grade is id % 10.
constexpr int32_t kFireball = 1000;  // grade 0, tier 2, two bonds, 1.5 s cooldown, with a description
constexpr int32_t kBare = 1011;      // grade 1, tier 0, no art, no bonds, never cools, no description
constexpr int32_t kStorm = 1022;     // grade 2, tier 6, three bonds, 0.3 s cooldown
constexpr int32_t kOneBond = 1030;   // grade 0, tier 1, one bond

// Builds one table row from defaults, with the named columns replaced. CardRow({{"star", "6"}})
// keeps the 1000 ms cooldown and the default art and changes only the tier.
DictionaryTable::Cells CardRow(std::vector<std::pair<std::string, std::string>> changes) {
  DictionaryTable::Cells cells = {{"star", "1"},        {"CD", "1000"},          {"cardImage", "Arts/cards/X"},
                                  {"cardImage_1", "Arts/cards/X_1"}, {"kizuna1", ""}, {"kizuna2", ""},
                                  {"kizuna3", ""},      {"name", "x_name"},      {"explain", "x_explain"},
                                  {"describe", ""}};
  // Only columns that exist among the defaults are replaced. A misspelt name is dropped silently,
  // and the card then shows default values.
  for (const auto& [column, text] : changes)
    for (auto& cell : cells)
      if (cell.first == column) cell.second = text;
  return cells;
}

// Sets up the least a card view needs: a small card table, a language table, a canvas and a shop
// controller with its big card. The controller sits on the canvas itself, so views that look for
// the shop and views that need a parent end up at the same object.
class CardViewsTest : public engine::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // Stored preferences and the time scale outlive a single test, so both are put into a known
    // state before anything is built.
    engine::PlayerPrefs::DeleteAll();
    engine::Time::set_timeScale(1);
    // The tables are shared configuration. They are replaced through tables_, which keeps what was
    // there so that TearDown can put it back.
    tables_.Set(&GameManager::skillsList,
                DictionaryTable({{std::to_string(kFireball),
                                  CardRow({{"star", "2"}, {"CD", "1500"}, {"cardImage", "Arts/cards/Fireball"},
                                           {"cardImage_1", "Arts/cards/Fireball_1"}, {"kizuna1", "Fire"},
                                           {"kizuna2", "Mage"}, {"name", "fb_name"}, {"explain", "fb_explain"},
                                           {"describe", "fb_describe"}})},
                                 {std::to_string(kBare),
                                  CardRow({{"star", "0"}, {"CD", "999000"}, {"cardImage", ""}, {"cardImage_1", ""}})},
                                 {std::to_string(kStorm),
                                  CardRow({{"star", "6"}, {"CD", "300"}, {"kizuna1", "Frost"}, {"kizuna2", "Mage"},
                                           {"kizuna3", "Storm"}})},
                                 {std::to_string(kOneBond), CardRow({{"kizuna2", "Fire"}})}}));
    // The first row names the columns. A card's name and explanation are keys into this table:
    // fb_name reads "Fireball" or "火球" depending on the display language.
    tables_.Set(&GameManager::languageList,
                ListTable({{"id", "english", "chinese"},
                           {"fb_name", "Fireball", "火球"},
                           {"fb_explain", "Burns a foe", "灼烧"},
                           {"fb_describe", "A ball of fire", "一团火"},
                           {"37", "Cards: ", "卡牌："}}));
    tables_.Set(&GameManager::language, std::string("english"));
    canvas = ui::MakeCanvas("Canvas");
    shopObject = canvas;
    shopObject->set_tag("shopConfig");
    shop = shopObject->AddComponent<ShopConfig>();
    Step();  // the controller starts: only the references below matter here
    // Cleared after the controller has started, so that no input lock is running when a test
    // begins.
    shop->timer = 0;
    shop->BG_Image = ui::MakeImage("BG_Image", canvas->transform(), ui::Place::Fill(), engine::Color::clear())->gameObject();
    shop->BG_Image->SetActive(false);
    shop->bigCard = ui::MakeImage("BigCardHolder", canvas->transform(), ui::Place::Centered({0, 0}, {420, 560}),
                                  engine::Color::white())
                        ->gameObject();
    // The content is built while the holder is active, and the holder is hidden afterwards, as a
    // closed big card is.
    BuildBigCard(shop->bigCard->transform());
    shop->bigCard->SetActive(false);
  }
  void TearDown() override {
    engine::Time::set_timeScale(1);
    // The scene goes first and the tables after it, so the views live with the test's rows until
    // they are torn down.
    SceneTest::TearDown();
    tables_.Restore();
  }

  // A card-sized widget object under the canvas at `position`, carrying `T`.
  template <class T>
  T* Widget(Vector2 position, Vector2 size = {120, 160}, engine::Transform* parent = nullptr) {
    // Without a parent the widget hangs directly under the canvas, so its local position is in the
    // same space as that of the shop object's other children.
    GameObject* go = ui::MakeNode("Widget", parent ? parent : canvas->transform(), ui::Place::Centered(position, size));
    return go->AddComponent<T>();
  }
  // Moves the simulated pointer onto `go` (or off everything) and lets the event system take the frame.
  void PointAt(GameObject* go) {
    // With no target the rectangle has no size and lies at -100, -100. Its centre is the same
    // point, outside the screen, so the pointer rests on no widget.
    const engine::RectF r = go ? ui::RectOf(go)->GetScreenRect() : engine::RectF{-100, -100, 0, 0};
    engine::EventSystem::current()->SimulatePointer({r.x + r.w / 2, r.y + r.h / 2}, false);
    Step();
  }
  BigCard* TheBigCard() const { return HolderBigCard(shop->bigCard.get()); }
  // Whether every child of the big card but its description boxes is shown.
  bool ContentShown() const {
    // The two description boxes are left out because they follow a rule of their own: at most one
    // is shown, depending on the side and on whether the card has a description.
    BigCard* view = TheBigCard();
    for (engine::Transform* child : view->transform()->children()) {
      GameObject* go = child->gameObject();
      if (go != view->describe_Left.get() && go != view->describe_Right.get() && !go->activeSelf()) return false;
    }
    return true;
  }
  // A badge without a cooldown is made transparent and stays active, so the tests look at its
  // alpha and not at activeSelf.
  static float BadgeAlpha(GameObject* badge) { return badge->GetComponent<engine::CanvasGroup>()->alpha; }
  static std::string BadgeText(GameObject* badge) { return badge->GetComponentInChildren<engine::Text>(true)->text(); }

  GameObject* canvas = nullptr;
  // The same object as canvas, under the name used where a test is about the controller's object.
  GameObject* shopObject = nullptr;
  ShopConfig* shop = nullptr;

 private:
  // Holds the configuration values replaced in SetUp until TearDown restores them.
  testing::SavedConfig tables_;
};

// Each row of the table pins one display rule for both card sizes: frame by grade, art with its
// fallback, star badge by tier, cooldown badge, bond marks and the spacers between them.
TEST_F(CardViewsTest, TheFaceFollowsTheDisplayRulesOfEachCard) {
  struct Case {
    int32_t id;
    CardSize size;
    std::string frame, art, star;  // "" star: no badge
    float cdAlpha;
    std::string cdText;
    std::array<bool, 3> marks;
    bool space1, space2;
  };
  // The frame number is grade + 1 and small cards add "_1": 1022 is grade 2, so its frames are
  // card3 and card3_1. A cooldown of 1500 reads 1.5s, while 999000 hides the badge. Empty art
  // falls back to Deleted. The marks follow their columns, so a bond only in kizuna2 lights the
  // second mark alone. The first spacer goes with two bonds, the second with three, and a single
  // bond needs neither.
  const Case cases[] = {
      {kFireball, CardSize::Large, "Arts/card1", "Arts/cards/Fireball", "Arts/star2", 1,
       "<color=#000000>CD:1.5s</color>", {true, true, false}, true, false},
      {kFireball, CardSize::Small, "Arts/card1_1", "Arts/cards/Fireball_1", "Arts/star2", 0, "", {true, true, false},
       true, false},
      {kBare, CardSize::Large, "Arts/card2", "Arts/cards/Deleted", "", 0, "", {false, false, false}, false, false},
      {kBare, CardSize::Small, "Arts/card2_1", "Arts/cards/Deleted_1", "", 0, "", {false, false, false}, false, false},
      {kStorm, CardSize::Large, "Arts/card3", "Arts/cards/X", "Arts/star6", 1, "<color=#FFFFFF>CD:0.3s</color>",
       {true, true, true}, false, true},
      {kOneBond, CardSize::Small, "Arts/card1_1", "Arts/cards/X_1", "Arts/star1", 0, "", {false, true, false}, false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + (c.size == CardSize::Large ? " large" : " small"));
    CardFace* face = CardFace::Fill(Widget<ShowCard>({0, 0})->gameObject(), c.id, c.size);
    EXPECT_EQ(face->frame->sprite, c.frame);
    EXPECT_EQ(face->card->sprite, c.art);
    // The family's icon is drawn over the art; a card without art shows none.
    EXPECT_EQ(face->card->transform()->Find("Icon")->gameObject()->activeSelf(), c.art.find("Deleted") == std::string::npos);
    EXPECT_EQ(face->star->gameObject()->activeSelf(), !c.star.empty());
    if (!c.star.empty()) {
      EXPECT_EQ(face->star->sprite, c.star);
    }
    // The cooldown badge exists only on large cards. Its text is compared only while it is
    // visible, so the text of a transparent badge is left open.
    if (c.size == CardSize::Large) {
      EXPECT_EQ(BadgeAlpha(face->cd.get()), c.cdAlpha);
      if (c.cdAlpha > 0) {
        EXPECT_EQ(BadgeText(face->cd.get()), c.cdText);
      }
    } else {
      EXPECT_FALSE(face->cd);  // small cards carry no badge
    }
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(face->kizuna[k]->activeSelf(), c.marks[k]) << "mark " << k + 1;
    EXPECT_EQ(face->space1->activeSelf(), c.space1);
    EXPECT_EQ(face->space2->activeSelf(), c.space2);
  }
}

// The texts are looked up again on each fill, so a face that is already on screen takes over a
// changed language only when it is filled again.
TEST_F(CardViewsTest, TheFaceWritesNameAndExplanationInTheDisplayLanguageWithTheGradeColours) {
  CardFace* face = CardFace::Fill(Widget<ShowCard>({0, 0})->gameObject(), kFireball, CardSize::Large);
  EXPECT_EQ(face->m_name->text(), "Fireball");
  // The explanation carries its colour and weight as markup inside the text, whereas the name uses
  // the text component's own colour.
  EXPECT_EQ(face->explain->text(), "<color=#000000><b>Burns a foe</b></color>");
  EXPECT_EQ(face->m_name->color, engine::Color::black());  // dark on grade 0's light frame, as the explanation
  EXPECT_EQ(face->kizuna[0]->GetComponent<engine::Image>()->sprite, "Arts/Fire");
  EXPECT_EQ(face->kizuna[1]->GetComponent<engine::Image>()->sprite, "Arts/Mage");

  // Written straight into the configuration. SetUp has already handed this field to tables_, so
  // the change does not reach the next test.
  GameManager::config().language = "chinese";
  // Id 1001 has no row, but its grade can still be read from the id. The explanation therefore
  // keeps the white colour tag of grade 1 around an empty text, without the bold tags.
  CardFace::Fill(face->gameObject(), kFireball + 1, CardSize::Large);  // no such row: nothing to name
  EXPECT_EQ(face->m_name->text(), "");
  EXPECT_EQ(face->explain->text(), "<color=#FFFFFF></color>");
  // Filling with a real card again shows that the empty state does not stick to the face.
  CardFace::Fill(face->gameObject(), kFireball, CardSize::Large);
  EXPECT_EQ(face->m_name->text(), "火球");
  EXPECT_EQ(face->m_name->language, "chinese");
}

// The two sizes are built from different parts. Changing the size must drop the old parts and
// build new ones without adding a second raycast target to the widget.
TEST_F(CardViewsTest, RefillingAFaceInTheOtherSizeReplacesItsPartsAndKeepsOneRaycastTarget) {
  GameObject* widget = Widget<ShowCard>({0, 0})->gameObject();
  CardFace::Fill(widget, kFireball, CardSize::Large);
  CardFace* face = CardFace::Fill(widget, kFireball, CardSize::Small);
  Step();  // the large parts are destroyed at the end of the frame
  EXPECT_EQ(face->size(), CardSize::Small);
  // Only the large face has an explanation, so the reference must be empty after the change and
  // must not point at a destroyed part.
  EXPECT_FALSE(face->explain);
  std::vector<std::string> children;
  for (engine::Transform* child : widget->transform()->children()) children.push_back(child->gameObject()->name());
  // The comparison covers number, names and order: a leftover Face or a second RaycastTarget would
  // show up here.
  EXPECT_EQ(children, (std::vector<std::string>{"RaycastTarget", "Face"}));
  const GameObject* priceTab = face->cost->transform()->parent()->gameObject();
  EXPECT_FALSE(priceTab->activeSelf());  // no price, no tab
  // The optional last argument is the price. The size stays the same, so this fill keeps the
  // parts, and the tab looked up above is the one that becomes visible.
  CardFace::Fill(widget, kFireball, CardSize::Small, 3);
  EXPECT_EQ(face->cost->text(), "3");
  EXPECT_TRUE(priceTab->activeSelf());
}

// Opening sets the card and its texts immediately, but after a close the content reappears only
// when a short timer has run out. The test therefore opens the card twice and checks the waiting
// state on the second opening.
TEST_F(CardViewsTest, TheShopsBigCardShowsItsContentAfterItsTimerAndClosesBare) {
  shop->ShowBigCard(kFireball);
  BigCard* view = TheBigCard();
  EXPECT_TRUE(shop->bigCard->activeSelf());
  EXPECT_TRUE(shop->BG_Image->activeSelf());
  EXPECT_EQ(view->ID, kFireball);
  // A card opened from the shop has its description on the left. The records screens choose the
  // side by position, as the hover test below shows.
  EXPECT_TRUE(view->describe_Left_Bool);
  EXPECT_EQ(view->m_name->text(), "Fireball");

  shop->ConcealBigCard();
  EXPECT_FALSE(shop->bigCard->activeSelf());
  shop->ShowBigCard(kFireball);
  EXPECT_FALSE(ContentShown());  // the next opening is bare until its timer runs out
  Step(2);                       // 2/64 s > 0.02 s
  EXPECT_TRUE(ContentShown());
  EXPECT_TRUE(view->describe_Left->activeSelf());
  EXPECT_FALSE(view->describe_Right->activeSelf());
  EXPECT_EQ(view->describe_Left->GetComponentInChildren<engine::Text>(true)->text(), "A ball of fire");
  EXPECT_GT(ui::RectOf(view->describe_Left.get())->rect().h, 40.0f);  // as tall as its text, at once
  EXPECT_EQ(view->star->sprite, "Arts/star2");
}

// The big card treats tier 0 differently from the card face: the face hides its star badge, while
// the big card keeps it visible with the star0 sprite.
TEST_F(CardViewsTest, ABigCardWithoutDescriptionOrTierShowsNoBoxAndTheEmptyBadge) {
  shop->ShowBigCard(kBare);
  Step(2);
  BigCard* view = TheBigCard();
  EXPECT_TRUE(ContentShown());
  // The card has no description, so neither box may open, although the rest of the content is
  // shown.
  EXPECT_FALSE(view->describe_Left->activeSelf());
  EXPECT_FALSE(view->describe_Right->activeSelf());
  EXPECT_EQ(view->star->sprite, "Arts/star0");
  EXPECT_TRUE(view->star->gameObject()->activeSelf());
  EXPECT_EQ(view->card->sprite, "Arts/cards/Deleted");
  EXPECT_EQ(BadgeAlpha(view->cd.get()), 0);
}

// A card left of the centre has room on its right, so the big card opens there. The card at 600 is
// close to the right edge, so its big card opens to the left.
TEST_F(CardViewsTest, HoveringARecordsCardOpensTheBigCardBesideItOnTheFreeSideAndLeavingClosesIt) {
  struct Case {
    Vector2 at;  // canvas units from the centre; the canvas is 1280 pixels wide at scale 2/3
    bool opensLeft;
  };
  for (const Case c : {Case{{-400, 0}, false}, Case{{600, 0}, true}}) {
    SCOPED_TRACE(c.at.x);
    ShowCard* card = Widget<ShowCard>(c.at);
    // The card is handed the holder it has to open, so hovering works on the same big card object
    // that the shop uses.
    card->cardInitialized(kFireball, shop->bigCard.get());
    EXPECT_EQ(card->card->sprite, "Arts/cards/Fireball_1");
    EXPECT_EQ(card->frame->sprite, "Arts/card1_1");

    PointAt(card->gameObject());
    BigCard* view = TheBigCard();
    ASSERT_TRUE(shop->bigCard->activeSelf());
    EXPECT_EQ(view->ID, kFireball);
    // 260 units of the card's parent, counted in its world scale over its own scale.
    const engine::Transform* parent = card->transform()->parent();
    // Dividing the world scale by the parent's own scale leaves the scale of the parent's
    // ancestors. With none, or with unscaled ones, the quotient is 1 and the distance is 260.
    const float distance = 260 * parent->lossyScale().x / parent->localScale().x;
    const float side = c.opensLeft ? -1.0f : 1.0f;
    EXPECT_NEAR(view->transform()->position().x, card->transform()->position().x + side * distance, 0.01f);
    EXPECT_LT(view->transform()->localScale().x, 1.0f);  // opened at 0.8, growing
    // Long enough for both things that run after the opening: the growth from 0.8 to full size and
    // the timer that reveals the content.
    RunFor(0.25);
    EXPECT_EQ(view->transform()->localScale(), Vector3::one());
    EXPECT_TRUE(ContentShown());
    // The description box lies on the side the big card moved to, so it does not cover the hovered
    // card.
    EXPECT_EQ(view->describe_Left->activeSelf(), c.opensLeft);
    EXPECT_EQ(view->describe_Right->activeSelf(), !c.opensLeft);

    PointAt(nullptr);
    EXPECT_FALSE(shop->bigCard->activeSelf());
    // Removes the card before the next case. Destruction takes effect at the end of the frame,
    // hence the step after it.
    engine::Object::Destroy(card->gameObject());
    Step();
  }
}

// The overlay is the remaining cooldown divided by the entry's maximum, read from the unit's
// record on each frame. Each case checks the full overlay first and then one updated value.
TEST_F(CardViewsTest, ASkillBarCardsOverlayFollowsItsEntrysCooldownDuringTheFight) {
  GameObject* unit = GameObject::Create("Unit");
  unit->SetActive(false);  // a record alone, without the unit's other components
  auto* record = unit->AddComponent<StatusInfo>();
  record->currentCDList = {0, 1.5f, 0.5f, 0};
  // The maximum selects the rule. With 2, a remaining 0.5 fills 0.25. With 999 the overlay stays
  // full whatever remains. With 0 the attack time of 0.8 takes its place, so a remaining 0.2 also
  // fills 0.25.
  record->maxCDList = {0, 2, 999, 0};
  record->maxAtkTime = 0.8f;
  struct Case {
    int32_t entry;
    float current, expectedFill;
  };
  // Entry 1 cools over 2 s; entry 2 never cools (the overlay stays full); entry 3 follows the attack time.
  for (const Case c : {Case{1, 0.5f, 0.25f}, Case{2, 0.25f, 1}, Case{3, 0.2f, 0.25f}}) {
    SCOPED_TRACE(c.entry);
    SkillCard* card = Widget<SkillCard>({0, 0});
    card->cardInitialized(kStorm, c.entry, record);
    // The overlay starts full and gets its real value only with the next frame, so the record does
    // not matter yet at this point.
    EXPECT_EQ(card->cdImage->fillAmount, 1);
    EXPECT_EQ(card->card->sprite, "Arts/cards/X_1");
    EXPECT_EQ(card->frame->sprite, "Arts/card3_1");
    // Changed after the initialisation, so the new fill can only come from the card's own frame
    // update.
    record->currentCDList[static_cast<size_t>(c.entry)] = c.current;
    Step();
    EXPECT_FLOAT_EQ(card->cdImage->fillAmount, c.expectedFill);
  }
  SkillCard* shownOnly = Widget<SkillCard>({0, 0});
  // Passing no record is allowed and makes the card a mere display, which must get through a frame
  // without a unit.
  shownOnly->cardInitialized(kStorm, 1, nullptr);
  Step();
  EXPECT_EQ(shownOnly->cdImage->fillAmount, 1);  // a bar that only shows cards keeps its overlay full
}

// The skill bar obeys the same input lock as the shop actions: a click while the shop's timer runs
// has no effect and is not carried out later.
TEST_F(CardViewsTest, ClickingASkillBarCardOpensTheBigCardUnlessTheInputLockRuns) {
  SkillCard* card = Widget<SkillCard>({0, -300});
  card->cardInitialized(kFireball, 1, nullptr);
  Step();  // the card starts and binds its button
  // Two frames are 2/64 s, far less than this lock, so it is still running when the result is
  // checked.
  shop->timer = 0.5f;
  engine::EventSystem::current()->SimulateClick(card->gameObject());
  Step(2);
  EXPECT_FALSE(shop->bigCard->activeSelf());
  // The lock is ended by hand, so the second click differs from the first only in the timer.
  shop->timer = 0;
  engine::EventSystem::current()->SimulateClick(card->gameObject());
  Step(2);
  EXPECT_TRUE(shop->bigCard->activeSelf());
  EXPECT_EQ(TheBigCard()->ID, kFireball);
}

// Three ways of closing the bubble are tried on each side: the pointer leaves, the card is taken,
// and the card is hidden under the pointer.
TEST_F(CardViewsTest, HoveringAChoiceShowsItsDescriptionBubbleOnTheFreeSideAndItsHighlight) {
  struct Case {
    Vector2 at;
    Vector3 offset;
  };
  // The offset is added to the choice's local position. At -420 the bubble stands at -5, to the
  // right of the card; at 420 it stands at 255, to its left. Both are 215 higher than the card.
  for (const Case c : {Case{{-420, 0}, {415, 215, 0}}, Case{{420, 0}, {-165, 215, 0}}}) {
    SCOPED_TRACE(c.at.x);
    ThreeEvenCard* choice = Widget<ThreeEvenCard>(c.at, {240, 320});
    // The id has to be set first, since CardInitialized takes no argument and reads the card from
    // this field.
    choice->ID = kFireball;
    choice->CardInitialized();
    EXPECT_EQ(choice->describe_Str, "A ball of fire");
    EXPECT_FALSE(choice->prompt->activeSelf());

    PointAt(choice->gameObject());
    ASSERT_TRUE(choice->describe);
    // The bubble belongs to the shop object and not to the choice. Choice and bubble are both
    // children of the canvas here, so their local positions can be compared directly.
    EXPECT_EQ(choice->describe->transform()->parent(), shopObject->transform());
    EXPECT_EQ(choice->describe->transform()->localPosition(), choice->transform()->localPosition() + c.offset);
    EXPECT_EQ(choice->describe->GetComponentInChildren<engine::Text>(true)->text(), "A ball of fire");
    EXPECT_TRUE(choice->prompt->activeSelf());

    PointAt(nullptr);
    // The bubble is removed and not merely hidden, so the reference itself becomes empty, while
    // the highlight stays and is only switched off.
    EXPECT_FALSE(choice->describe);
    EXPECT_FALSE(choice->prompt->activeSelf());
    // Taking the card closes the bubble too.
    PointAt(choice->gameObject());
    ASSERT_TRUE(choice->describe);
    // The handler is called directly, with the pointer still on the card and no choice window
    // open. The bubble must close anyway.
    choice->OnClick();
    EXPECT_FALSE(choice->describe);
    EXPECT_FALSE(choice->prompt->activeSelf());
    // A choice hidden under the pointer (its window closed by a choice made elsewhere) leaves no bubble behind.
    PointAt(nullptr);
    // The pointer was moved away first, because the bubble opens on entering the card and a
    // pointer that stays where it is would not enter it again.
    PointAt(choice->gameObject());
    ASSERT_TRUE(choice->describe);
    // No frame passes between hiding and checking, so the bubble has to go as part of the
    // deactivation and cannot wait for the pointer to leave.
    choice->gameObject()->SetActive(false);
    EXPECT_FALSE(choice->describe);
    engine::Object::Destroy(choice->gameObject());
    Step();
  }
}

// The highlight and the bubble are independent: hovering a card without description still
// highlights it, but creates no empty bubble.
TEST_F(CardViewsTest, AChoiceWithoutDescriptionShowsNoBubbleAndItsBondMarksOpenTheirTooltips) {
  ThreeEvenCard* bare = Widget<ThreeEvenCard>({-420, 0}, {240, 320});
  bare->ID = kBare;
  bare->CardInitialized();
  PointAt(bare->gameObject());
  EXPECT_FALSE(bare->describe);
  EXPECT_TRUE(bare->prompt->activeSelf());

  ThreeEvenCard* storm = Widget<ThreeEvenCard>({420, 0}, {240, 320});
  storm->ID = kStorm;
  storm->CardInitialized();
  std::vector<std::string> bonds;
  for (GameObject* mark : {storm->kizuna1.get(), storm->kizuna2.get(), storm->kizuna3.get()})
    bonds.push_back(mark->GetComponent<Kizuna>()->kizunaName);
  // Each mark takes the bond of its own column, in column order, so the tooltip opened by a mark
  // belongs to the icon it shows.
  EXPECT_EQ(bonds, (std::vector<std::string>{"Frost", "Mage", "Storm"}));
  EXPECT_TRUE(storm->space2->activeSelf());
  EXPECT_FALSE(storm->space1->activeSelf());
}

// A bond mark lies on top of a clickable card. With a tooltip it keeps the click to itself;
// without one the click must reach the card's button. Both counters are needed to tell the two
// cases apart.
TEST_F(CardViewsTest, AClickOnABondMarkOpensTheBondTooltipAndNotTheCardUnderIt) {
  shop->kizunaText = ui::MakeNode("KizunaText", canvas->transform(), ui::Place::Centered({0, 400}, {300, 100}));
  shop->kizunaText->SetActive(false);
  ThreeEvenCard* choice = Widget<ThreeEvenCard>({-420, 0}, {240, 320});
  int cardClicks = 0;
  // The counter stands in for whatever the card does when clicked, and it must stay at zero while
  // the mark handles the click.
  choice->gameObject()->AddComponent<engine::Button>()->onClick.AddListener([&] { ++cardClicks; });
  choice->ID = kFireball;
  choice->CardInitialized();
  Step();  // the marks' tooltips find the shop

  engine::EventSystem::current()->SimulateClick(choice->kizuna2.get());
  Step(2);
  EXPECT_TRUE(shop->kizunaText->activeSelf());
  EXPECT_EQ(cardClicks, 0);

  // Without bond tooltips (the bench's cards) a mark lets the click through to its card.
  shop->kizunaText->SetActive(false);
  GameObject* bench = ui::MakeNode("Bench card", canvas->transform(), ui::Place::Centered({300, 0}, {120, 160}));
  // Only the face is filled here, without ThreeEvenCard, so its marks have no tooltips and are
  // plain pictures to the event system.
  CardFace* face = CardFace::Fill(bench, kFireball, CardSize::Large);
  int benchClicks = 0;
  bench->AddComponent<engine::Button>()->onClick.AddListener([&] { ++benchClicks; });
  engine::EventSystem::current()->SimulateClick(face->kizuna[0].get());
  Step(2);
  EXPECT_FALSE(shop->kizunaText->activeSelf());
  EXPECT_EQ(benchClicks, 1);
}

// Both widgets are small displays without dependence on the shop's state, so they are driven by
// direct calls and need no frame in between.
TEST_F(CardViewsTest, TheUsedCardsCounterAndTheStarBadgeShowTheirNumbers) {
  auto* counter = ui::MakeText("Counter", canvas->transform(), ui::Place::Centered({0, 0}, {300, 50}), "", 30)
                      ->gameObject()
                      ->AddComponent<UseCardsNum>();
  counter->ShowUseCardsNum(3, 5);
  // The label comes from language row 37 in the display language, followed by the two numbers in
  // the order they were passed.
  EXPECT_EQ(counter->m_text->text(), "Cards: 3/5");

  auto* badge = ui::MakeImage("Star", canvas->transform(), ui::Place::Centered({0, 0}, {50, 50}), engine::Color::white())
                    ->gameObject()
                    ->AddComponent<ShopStar>();
  // Values from 1 to 6 choose their own sprite. 0 and 7 lie outside and fall back to star1, unlike
  // the big card, which has a star0 badge for tier 0.
  const std::pair<int32_t, std::string> cases[] = {
      {1, "Arts/star1"}, {2, "Arts/star2"}, {6, "Arts/star6"}, {0, "Arts/star1"}, {7, "Arts/star1"}};
  for (const auto& [num, sprite] : cases) {
    // One badge goes through all the cases, so each call must replace the previous sprite. The
    // last two in particular must not keep star6 or the value before them.
    badge->SetStar(num);
    EXPECT_EQ(badge->star_now, sprite) << num;
    EXPECT_EQ(badge->GetComponent<engine::Image>()->sprite, sprite) << num;
  }
}

}  // namespace
}  // namespace game
