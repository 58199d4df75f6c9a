// The shop's bond display: the column icon's two looks per deployed count, the column's order, and the bond
// tooltip a click on a bond mark opens (after its delay, with the reached tier white and the goal count), which
// the input lock after a drop refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/game_manager.h"
#include "game/data/icons.h"
#include "game/data/my_read_csv.h"
#include "game/run/bonds/bond_templates.h"
#include "game/run/bonds/kizuna.h"
#include "game/run/bonds/kizuna_icon.h"
#include "game/run/bonds/kizuna_text.h"
#include "game/scenes/ui_factory.h"
#include "support/saved_config.h"
#include "support/shop_rows.h"

namespace game {
namespace {

using engine::GameObject;

// Three bonds: tiers of 6, 4 and 2 cards with a remark; the same without one; tiers of 4 and 2 and no third.
constexpr const char* kBonds = R"({
  "fire": {"num1": "6", "num2": "4", "num3": "2", "skill1": "29011", "skill2": "29012", "skill3": "29013",
           "describe": "kizuna_fire_name", "additional": "kizuna_fire_additional"},
  "frost": {"num1": "6", "num2": "4", "num3": "2", "skill1": "29021", "skill2": "29022", "skill3": "29023",
            "describe": "kizuna_frost_name", "additional": ""},
  "pair": {"num1": "4", "num2": "2", "num3": "", "skill1": "29011", "skill2": "29012", "skill3": "",
           "describe": "kizuna_fire_name", "additional": ""}
})";

// Looks a key up in the language table for the configured language, so the expected texts follow
// the language in use instead of fixing one translation.
std::string Row(std::string_view key) {
  const GameManager& config = GameManager::config();
  return MyReadCSV::FindInList(config.languageList, key, config.language);
}
// White and Grey build the rich text of the tooltip's tier lines. The column icon dims its counts
// with another grey, #505050, so its tests spell their tags out.
std::string White(const std::string& text) { return "<color=#FFFFFF>" + text + "</color>"; }
std::string Grey(const std::string& text) { return "<color=#7E7E7E>" + text + "</color>"; }

class BondsTest : public testing::ShopRowsTest {
 protected:
  // The base fixture runs first because the column and the tooltip are hung on its shop. The two
  // tables belong together: the name list gives the order of the bonds, and each name is a key of
  // the dictionary.
  void SetUp() override {
    ShopRowsTest::SetUp();
    config_.Set(&GameManager::kizunaList, MyReadCSV::LoadDictionaryFromText(kBonds, "bonds"));
    config_.Set(&GameManager::kizunaNameList, std::vector<std::string>{"fire", "frost", "pair"});
    canvas_ = ui::MakeCanvas("Canvas");
    shop->kizunaList = ui::MakeNode("KizunaList", canvas_->transform(), ui::Place::Centered({-500, 0}, {260, 400}));
    // The divider is an ordinary child of the column without a KizunaIcon. SetKizunaIcon arranges
    // the icons around it, reached bonds above and the others below.
    ui::MakeNode("Boundary", shop->kizunaList->transform(), ui::Place::Centered({0, 0}, {240, 4}));
    shop->kizunaText = BuildKizunaText(canvas_->transform());
    hero_ = &Hero(100);
  }

  // Sets how many cards of each bond are deployed, by position in kizunaNameList: {5, 2, 1} means
  // five fire, two frost and one pair.
  void Counts(std::vector<int32_t> counts) { hero_->kizunaNumList = std::move(counts); }
  // The component sits on the object the shop opens and closes by activation, so one reference
  // serves through several openings in a test.
  KizunaText& Tooltip() const { return *shop->kizunaText->GetComponent<KizunaText>(); }
  // Reads the column from top to bottom as sibling order gives it. An icon reports its bond, and a
  // child without a KizunaIcon reports its object name, which is how "Boundary" gets into the
  // expected lists.
  std::vector<std::string> ColumnNames() const {
    std::vector<std::string> names;
    for (engine::Transform* child : shop->kizunaList->transform()->children()) {
      const auto* icon = child->gameObject()->GetComponent<KizunaIcon>();
      names.push_back(icon ? icon->kizunaName : child->gameObject()->name());
    }
    return names;
  }
  // A bond mark the size of a card's, at `x` canvas units from the centre.
  GameObject* Mark(const std::string& bond, float x) {
    engine::Image* image =
        ui::MakeImage("Mark", canvas_->transform(), ui::Place::Centered({x, -200}, {40, 40}), engine::Color::white());
    image->gameObject()->AddComponent<Kizuna>()->kizunaName = bond;
    return image->gameObject();
  }
  // A simulated click is queued as pointer frames, not handled at once. Stepping until the queue
  // is empty means the click's handlers have run before the caller checks anything.
  void Click(GameObject* target) {
    auto* events = engine::EventSystem::current();
    ASSERT_TRUE(events->SimulateClick(target));
    while (events->queuedPointerFrames() > 0) Step();
  }

  testing::SavedConfig config_;
  GameObject* canvas_ = nullptr;
  StatusInfo* hero_ = nullptr;
};

TEST_F(BondsTest, AnIconShowsTheTierItsCountReachesOrTheCountAgainstTheGoal) {
  struct Case {
    const char* bond;
    int32_t deployed;
    bool reached;
    int32_t reachedCount;
    // Reached: the three tier counts highest first ("" for a hidden one). Not reached: the goal line.
    std::vector<std::string> shown;
  };
  // The reached tier's count is white and the other tiers are dimmed, including a lower tier that
  // the count also satisfies.
  const std::string w4 = "<color=#FFFFFF>4</color>", g6 = "<color=#505050>6</color>", g2 = "<color=#505050>2</color>";
  // Five fire cards pass 4 but not 6, so the tier is 4; six cards sit exactly on the top tier and
  // reach it. One card is under the lowest tier of 2, so the icon shows "1 / 2" instead of three
  // counts.
  const Case cases[] = {
      {"fire", 5, true, 4, {g2, w4, g6}},
      {"fire", 6, true, 6, {g2, "<color=#505050>4</color>", "<color=#FFFFFF>6</color>"}},
      {"fire", 1, false, 0, {"1 / 2"}},
      {"pair", 1, false, 0, {"1 / 2"}},  // no third tier: the goal is the second's count
      {"pair", 3, true, 2, {"", "<color=#FFFFFF>2</color>", "<color=#505050>4</color>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.bond) + " x" + std::to_string(c.deployed));
    // The icon is taken from the pool and given back at the end of each case, so one may come
    // round again with an earlier look. That is why both halves, myKizuna and notKizuna, are
    // checked each time.
    GameObject* go = GameObjectPoolManager::poolManager->GetGameObject("KizunaIcon", shop->kizunaList.get());
    auto* icon = go->GetComponent<KizunaIcon>();
    icon->KizunaIconInitialized(c.bond, c.deployed);
    EXPECT_EQ(icon->m_bool, c.reached);
    EXPECT_EQ(icon->myKizuna->activeSelf(), c.reached);
    EXPECT_EQ(icon->notKizuna->activeSelf(), !c.reached);
    if (c.reached) {
      EXPECT_EQ(icon->m_Num, c.reachedCount);
      EXPECT_EQ(icon->my_NumText->text(), std::to_string(c.deployed));
      // Fire and pair share the same "describe" key in the table, so one expected name fits all
      // the reached cases.
      EXPECT_EQ(icon->my_NameText->text(), Row("kizuna_fire_name"));
      EXPECT_EQ(icon->my_Icon->sprite, KizunaIconSprite(c.bond));
      // The fields run from the lowest tier to the highest: my_Num1 takes the table's num3 and
      // my_Num3 its num1. For pair, num3 is empty, so my_Num1 is hidden while my_Num2 shows 2 and
      // my_Num3 shows 4.
      const engine::Text* counts[] = {icon->my_Num1.get(), icon->my_Num2.get(), icon->my_Num3.get()};
      for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(counts[k]->gameObject()->activeSelf(), !c.shown[k].empty()) << "count " << k + 1;
        if (!c.shown[k].empty()) {
          EXPECT_EQ(counts[k]->text(), c.shown[k]) << "count " << k + 1;
        }
      }
      // The background is wider than the name by its padding.
      EXPECT_GE(icon->my_Image->sizeDelta().x, icon->my_NameText->preferredWidth() + KizunaIcon::kReachedPadding);
    } else {
      EXPECT_EQ(icon->not_NeedNum->text(), c.shown[0]);
      EXPECT_EQ(icon->not_Icon->sprite, KizunaIconSprite(c.bond));
      // This look has two texts, the name and the goal line, and the wider one decides the width
      // of the background.
      EXPECT_FLOAT_EQ(icon->not_Image->sizeDelta().x,
                      std::max(icon->not_NameText->preferredWidth(), icon->not_NeedNum->preferredWidth()) +
                          KizunaIcon::kNotReachedPadding);
    }
    GameObjectPoolManager::poolManager->RemoveGameObject("KizunaIcon", go);
  }
}

TEST_F(BondsTest, TheColumnListsReachedBondsFirstThenTheBoundaryThenTheOthers) {
  Counts({5, 2, 1});  // fire and frost reach a tier, pair does not
  shop->SetKizunaIcon();
  // The reached bond initialised last stands on top.
  EXPECT_EQ(ColumnNames(), (std::vector<std::string>{"frost", "fire", "Boundary", "pair"}));
  // The shop's own list counts the icons without the boundary: three here, against four children
  // in the column.
  EXPECT_EQ(shop->m_kizunaLis.size(), 3u);

  // A second call has to rebuild the column, not add to it. Fire and frost now have no cards, so
  // their icons go, and a bond with a count of zero gets no icon even below the boundary.
  Counts({0, 0, 1});
  shop->SetKizunaIcon();
  EXPECT_EQ(ColumnNames(), (std::vector<std::string>{"Boundary", "pair"}));
  EXPECT_EQ(shop->m_kizunaLis.size(), 1u);
}

TEST_F(BondsTest, AClickOnABondMarkOpensTheTooltipAndItsContentFollowsAfterTheDelay) {
  Counts({5, 0, 0});
  GameObject* mark = Mark("fire", -800);
  Click(mark);

  ASSERT_TRUE(shop->kizunaText->activeSelf());
  KizunaText& tooltip = Tooltip();
  EXPECT_EQ(tooltip.kizunaName, "fire");
  EXPECT_FALSE(tooltip.frame->gameObject()->activeSelf()) << "the content waits for its delay";
  // A mark near the left edge opens the tooltip on its right.
  EXPECT_GT(shop->kizunaText->transform()->position().x, mark->transform()->position().x);

  // Growing from 0.8 to 1 at 3.5 a second takes about 0.057 seconds. By 0.125 seconds uncapped
  // growth would pass 1.2, so this also checks that the scale stops at 1, while the content is
  // still waiting.
  RunFor(0.125);
  EXPECT_FALSE(tooltip.frame->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(shop->kizunaText->transform()->localScale().x, 1) << "grown from 0.8 at 3.5 a second";
  RunFor(0.125);
  ASSERT_TRUE(tooltip.frame->gameObject()->activeSelf());
  EXPECT_EQ(tooltip.headlineText->text(), Row("kizuna_fire_name"));
  EXPECT_EQ(tooltip.generalText->text(), Row("1"));
  // The text fields are numbered against the table: text3 shows skill1, the tier of 6, and text1
  // shows skill3, the tier of 2. Five cards satisfy the tier of 2 as well, but just the highest
  // reached tier turns white.
  EXPECT_EQ(tooltip.text3->text(), Grey(Row("29011")));
  EXPECT_EQ(tooltip.text2->text(), White(Row("29012")));  // 5 cards reach the tier of 4
  EXPECT_EQ(tooltip.text1->text(), Grey(Row("29013")));
  EXPECT_EQ(tooltip.textIcon2->GetComponentInChildren<engine::Text>()->text(), "4");  // the tier's badge
  // The goal is the next tier above the one reached: with 5 cards the tier is 4, so the line
  // counts towards 6.
  EXPECT_EQ(tooltip.needNum->text(), "5/6");
  EXPECT_TRUE(tooltip.additional->gameObject()->activeSelf());
  EXPECT_EQ(tooltip.additional->text(), Row("kizuna_fire_additional"));
  // The frame holds its texts and hangs below the tooltip's origin.
  const engine::RectTransform& frame = *tooltip.frame;
  EXPECT_GT(frame.sizeDelta().y, KizunaText::kFramePadding + tooltip.generalText->preferredHeight());
  EXPECT_FLOAT_EQ(frame.anchoredPosition().y, -frame.sizeDelta().y / 2);
}

TEST_F(BondsTest, TheTooltipGreysEveryTierBelowTheFirstAndHidesWhatTheBondLacks) {
  // One frost card is below the lowest tier of 2, so no line is white and that lowest tier is the
  // goal.
  Counts({0, 1, 1});
  Click(Mark("frost", 500));
  RunFor(0.25);
  KizunaText& tooltip = Tooltip();
  EXPECT_EQ(tooltip.text3->text(), Grey(Row("29021")));
  EXPECT_EQ(tooltip.text2->text(), Grey(Row("29022")));
  EXPECT_EQ(tooltip.text1->text(), Grey(Row("29023")));
  EXPECT_EQ(tooltip.needNum->text(), "1/2");
  EXPECT_FALSE(tooltip.additional->gameObject()->activeSelf()) << "frost has no remark";

  // The same tooltip is closed and opened for another bond. Its third tier line was in use for
  // frost, so it must be hidden again for pair, whose goal then comes from num2.
  shop->ConcealKizunaText();
  EXPECT_FALSE(shop->kizunaText->activeSelf());
  Click(Mark("pair", 500));
  RunFor(0.25);
  EXPECT_FALSE(tooltip.text1->gameObject()->activeSelf()) << "pair has no third tier";
  EXPECT_TRUE(tooltip.text2->gameObject()->activeSelf());
  EXPECT_EQ(tooltip.needNum->text(), "1/2");
}

TEST_F(BondsTest, ATooltipOpenedLowOnTheScreenRisesUntilItEndsAtTheLowerEdge) {
  Counts({5, 0, 0});
  GameObject* mark = Mark("fire", -800);
  ui::RectOf(mark)->set_anchoredPosition({-800, -500});  // 40 canvas units above the lower edge
  Click(mark);
  RunFor(0.25);
  // The frame hangs below the tooltip's origin, so from a mark this low it would run off the
  // screen. A world y of 0 puts its bottom on the lower edge, and the next check shows that its
  // top still reaches above the mark's centre.
  const engine::RectF frame = Tooltip().frame->GetWorldRect();
  EXPECT_NEAR(frame.y, 0, 0.01f);
  EXPECT_GT(frame.y + frame.h, mark->transform()->position().y);
}

TEST_F(BondsTest, APressOfTheMouseClosesTheTooltipAndAClickOnAMarkOpensItAgain) {
  Counts({5, 0, 0});
  GameObject* mark = Mark("fire", -800);
  // Frames as the platform loop runs them: last frame's edges cleared, this frame's mouse fed, a step.
  auto frame = [this](auto feed) {
    engine::Input::BeginFrame();
    feed();
    Step();
  };
  // The mouse is fed in screen coordinates, so the point on the mark is taken from its screen
  // rectangle and not from its canvas position.
  const engine::RectF r = ui::RectOf(mark)->GetScreenRect();
  const engine::Vector2 onMark{r.x + r.w / 2, r.y + r.h / 2};
  // Both rounds press on an open tooltip, first away from the mark and then on it. Either press
  // closes it. The release away from the mark leaves it closed, while the release on the mark
  // completes a click and opens it again.
  for (const engine::Vector2 at : {engine::Vector2{1200, 100}, onMark}) {
    Click(mark);
    // The content must be up before the press; otherwise the later check that the frame is hidden
    // would pass without the press having closed anything.
    RunFor(0.25);
    ASSERT_TRUE(shop->kizunaText->activeSelf());
    frame([&] { engine::Input::FeedMouseMove(at); });
    frame([] { engine::Input::FeedMouseButton(0, true); });
    EXPECT_FALSE(shop->kizunaText->activeSelf()) << "a press closes it";
    EXPECT_FALSE(Tooltip().frame->gameObject()->activeSelf());
    frame([] { engine::Input::FeedMouseButton(0, false); });
    EXPECT_EQ(shop->kizunaText->activeSelf(), at == onMark) << "the release on a mark is its click";
    // The round on the mark ends with the tooltip open, so it is closed here whichever way the
    // round went.
    shop->ConcealKizunaText();
  }
}

TEST_F(BondsTest, AMarkOnACardWithAButtonTakesTheClickItself) {
  Counts({5, 0, 0});
  engine::Image* card = ui::MakeImage("Card", canvas_->transform(), ui::Place::Centered({-800, -200}, {120, 160}),
                                      engine::Color::white());
  int cardClicks = 0;
  card->gameObject()->AddComponent<engine::Button>()->onClick.AddListener([&cardClicks] { ++cardClicks; });
  GameObject* mark = Mark("fire", 0);
  mark->transform()->SetParent(card->transform(), false);
  // The mark must lie wholly on the card for both to be under the pointer. Its half size of 20
  // around (30, 50) reaches 50 across and 70 up, inside the card's half size of 60 by 80.
  ui::RectOf(mark)->set_anchoredPosition({30, 50});
  Click(mark);
  EXPECT_TRUE(shop->kizunaText->activeSelf());
  EXPECT_EQ(cardClicks, 0);
}

TEST_F(BondsTest, AClickDuringTheInputLockOpensNothing) {
  Counts({5, 0, 0});
  // Fills the column so that it has an icon to click. Five fire cards reach a tier, so fire stands
  // above the boundary and the column's first child is a bond icon, not the divider.
  shop->SetKizunaIcon();
  const std::vector<engine::Transform*> column = shop->kizunaList->transform()->children();
  ASSERT_FALSE(column.empty());
  GameObject* icons[] = {Mark("fire", 0), column.front()->gameObject()};
  for (GameObject* icon : icons) {
    shop->timer = 0.1f;  // the lock after a drop
    Click(icon);
    EXPECT_FALSE(shop->kizunaText->activeSelf());
    // Clearing the timer lifts the lock without waiting. The same icon then opens the tooltip,
    // which shows that the lock, and not the target, refused the first click.
    shop->timer = 0;
    Click(icon);
    EXPECT_TRUE(shop->kizunaText->activeSelf());
    shop->ConcealKizunaText();
  }
}

}  // namespace
}  // namespace game
