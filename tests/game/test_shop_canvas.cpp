// What the player sees of the shop canvas while the bot plays a normal run: in the shop, the offers, labels and
// buttons each in a place of their own; in the fight, the skill bar's cards side by side under its caption; an
// end window that dims everything behind it and takes its clicks. And on the shop alone: the end windows hide
// what is behind them, the cards a battle row shows included; the victory banner leaves the offers free; a long
// bond column stays in its area above the battle list. With BRAWNEL_SHOT_DIR set, each scene is also
// written there as <scene>_1280.png and <scene>_1920.png (1280x720 and 1920x1080).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/online/battle_list.h"
#include "game/run/cards/skill_card.h"
#include "game/scenes/ui_factory.h"
#include "game/scenes/shop_canvas.h"
#include "support/canvas_shot.h"
#include "support/run_fixture.h"
#include "support/scene_fixture.h"
#include "support/shop_object.h"

namespace game {
namespace {

using engine::GameObject;
using engine::RectF;

constexpr float kEdge = 0.01f;  // pixels of rounding allowed where two rectangles meet

RectF Rect(GameObject* go) { return ui::RectOf(go)->GetWorldRect(); }
bool Overlap(const RectF& a, const RectF& b) {
  return a.x + kEdge < b.x + b.w && b.x + kEdge < a.x + a.w && a.y + kEdge < b.y + b.h && b.y + kEdge < a.y + a.h;
}
bool Inside(const RectF& inner, const RectF& outer) {
  return inner.x >= outer.x - kEdge && inner.y >= outer.y - kEdge && inner.x + inner.w <= outer.x + outer.w + kEdge &&
         inner.y + inner.h <= outer.y + outer.h + kEdge;
}
engine::Vector2 ScreenCentre(GameObject* go) {
  const RectF r = ui::RectOf(go)->GetScreenRect();
  return {r.x + r.w / 2, r.y + r.h / 2};
}
// The topmost raycast target at the centre of `go`, or null.
GameObject* TopmostAt(GameObject* go) {
  const std::vector<engine::RaycastResult> hits = engine::EventSystem::RaycastAll(ScreenCentre(go));
  return hits.empty() ? nullptr : hits.front().gameObject.get();
}
bool Within(GameObject* go, GameObject* ancestor) { return go && go->transform()->IsChildOf(ancestor->transform()); }

class ShopCanvasTest : public testing::RunTest {
 protected:
  // The bot plays a normal run with gold to spare; steps until the shop of `layer` is open with at least
  // `deployed` cards in the row.
  void PlayToShop(int32_t layer, size_t deployed) {
    AutoplaySetup setup;
    setup.hero = "knight";
    setup.botGold = 100;
    StartBot(setup);
    ASSERT_TRUE(StepUntil(
        [&] {
          const ShopConfig* shop = Shop();
          return Map() && Map()->m_Layer == layer && shop->shop->activeSelf() &&
                 ShopConfig::Slots(shop->myCards).size() >= deployed;
        },
        600))
        << "the bot did not open the shop of layer " << layer << " with " << deployed << " cards";
  }
  // Then on until its fight has run for a second.
  void PlayToFight(int32_t layer) {
    PlayToShop(layer, 0);
    ASSERT_TRUE(StepUntil([] { return GameManager::config().startFighting; }, 60)) << "the fight did not start";
    StepUntil([] { return false; }, 1);
  }

  void Shot(const std::string& scene) { testing::ShotOfFrame(scene); }
};

TEST_F(ShopCanvasTest, TheShopsPartsEachHaveTheirOwnPlace) {
  PlayToShop(3, 3);
  Shot("shop");
  ShopConfig& shop = *Shop();
  std::vector<std::pair<std::string, GameObject*>> parts = {
      {"offers", shop.shopCards.get()},
      {"shop level", shop.shopStar->gameObject()},
      {"experience bar", shop.shopExpBar->gameObject()},
      {"level-up button", shop.updateButton.get()},
      {"level-up price", shop.updateGold->gameObject()},
      {"refresh price", shop.refreshGold->gameObject()},
      {"refresh button", shop.refreshGold->transform()->parent()->gameObject()},
      {"gold bar", shop.goldBar.get()},
      {"layer", shop.layer.get()},
      {"speed button", shop.TimeScale.get()},
      {"settings button", shop.set_Button.get()},
      {"deployed row", shop.myCards.get()},
      {"bench", shop.headCards.get()},
      {"fight button", shop.startGame.get()},
      {"card count", shop.useCardsNum.get()},
  };
  for (engine::Transform* child : shop.shop->transform()->children())
    if (child->name() == "Frozen") parts.emplace_back("freeze button", child->gameObject());
  ASSERT_EQ(parts.size(), 16u) << "the freeze button is missing";
  for (size_t i = 0; i < parts.size(); ++i) {
    EXPECT_TRUE(parts[i].second->activeInHierarchy()) << parts[i].first;
    for (size_t j = 0; j < i; ++j)
      EXPECT_FALSE(Overlap(Rect(parts[i].second), Rect(parts[j].second)))
          << parts[i].first << " overlaps " << parts[j].first;
  }
  const RectF offers = Rect(shop.shopCards.get());
  ASSERT_FALSE(ShopConfig::Slots(shop.shopCards).empty());
  for (GameObject* offer : ShopConfig::Slots(shop.shopCards)) EXPECT_TRUE(Inside(Rect(offer), offers));
}

TEST_F(ShopCanvasTest, TheSkillBarShowsItsCardsSideBySideUnderItsCaption) {
  PlayToFight(1);
  ShopConfig& shop = *Shop();
  ASSERT_TRUE(shop.status);
  shop.GetRivalSkillCards(*shop.status, "Rival");
  Step();
  Shot("fight");
  for (const engine::Ref<GameObject>* bar : {&shop.skillCards, &shop.rivalSkillCards}) {
    SCOPED_TRACE((*bar)->name());
    std::vector<RectF> cards;
    GameObject* caption = nullptr;
    for (GameObject* slot : ShopConfig::Slots(*bar))
      if (SlotWidget<SkillCard>(slot))
        cards.push_back(Rect(slot));
      else
        caption = slot;
    ASSERT_GE(cards.size(), 2u);
    ASSERT_TRUE(caption);
    const RectF row = Rect(bar->get());
    for (size_t i = 0; i < cards.size(); ++i) {
      EXPECT_TRUE(Inside(cards[i], row)) << "card " << i;
      EXPECT_FALSE(Overlap(cards[i], Rect(caption))) << "card " << i;
      if (i > 0) {
        EXPECT_GE(cards[i].x, cards[i - 1].x + cards[i - 1].w - kEdge) << "card " << i;
      }
    }
  }
  EXPECT_FALSE(Overlap(Rect(shop.skillCards.get()), Rect(shop.rivalSkillCards.get())));
  // The battle mode's list of players stands above the band of the bench and the skill bar and grows upwards.
  for (GameObject* band : {shop.skillCards.get(), shop.headCards_BG.get()})
    EXPECT_FALSE(Overlap(Rect(band), Rect(shop.BattleList.get()))) << band->name();
}

TEST_F(ShopCanvasTest, AWindowThatAwaitsAnAnswerDimsWhatIsBehindItAndTakesItsClicks) {
  PlayToFight(1);
  ShopConfig& shop = *Shop();
  GameObject* settings = shop.set_Button.get();
  ASSERT_TRUE(settings->activeInHierarchy());
  ASSERT_EQ(TopmostAt(settings), settings);

  const std::pair<const char*, engine::Ref<GameObject> ShopConfig::*> windows[] = {
      {"end_window", &ShopConfig::overGame_Death_Revive}, {"choice_window", &ShopConfig::threeEven_Window}};
  for (const auto& [name, field] : windows) {
    SCOPED_TRACE(name);
    GameObject* window = (shop.*field).get();
    window->SetActive(true);
    Step();
    Shot(name);
    GameObject* blocker = TopmostAt(settings);
    ASSERT_TRUE(blocker);
    EXPECT_NE(blocker, settings) << "the settings button can still be pressed beside the window";
    EXPECT_TRUE(Inside(Rect(settings), Rect(blocker))) << "the shade behind the window does not cover the canvas";
    for (engine::Button* button : window->GetComponentsInChildren<engine::Button>())
      EXPECT_TRUE(TopmostAt(button->gameObject())->transform()->IsChildOf(button->transform()))
          << button->gameObject()->name();

    window->SetActive(false);
    Step();
    EXPECT_EQ(TopmostAt(settings), settings) << "the shade went with the window";
  }
}

// The shop object alone, without a run: what covers what at a run's end and in the battle mode.
using ShopOverlaysTest = testing::ShopObjectTest;

TEST_F(ShopOverlaysTest, AnEndWindowIsOpaqueAndCoversTheCardsARowShows) {
  // A player's cards, as the strip shows them while the pointer is on its row, right where the window stands.
  ShopConfig& s = *shop;
  s.skillShowList->SetActive(true);
  GameObject* card = ShopConfig::TakeSlot("SkillCard", s.skillShowList);
  ASSERT_TRUE(SlotWidget<SkillCard>(card));
  ui::RectOf(s.skillShowList.get())->set_anchoredPosition({0, 0});
  Step(2);
  ASSERT_TRUE(Within(TopmostAt(card), card)) << "the card is shown";

  const engine::Ref<GameObject> ShopConfig::*windows[] = {
      &ShopConfig::overGame_GameOver, &ShopConfig::overGame_Death, &ShopConfig::overGame_Death_Revive,
      &ShopConfig::overGame_Death_Tutorial, &ShopConfig::overGame_Death_Spectating};
  for (const auto field : windows) {
    GameObject* window = (s.*field).get();
    SCOPED_TRACE(window->name());
    window->SetActive(true);
    Step();
    testing::ShotOfFrame("end_window_" + window->name(), {{1280, 720}});
    EXPECT_EQ(window->GetComponent<engine::Image>()->color.a, 1) << "the shop or the fight shows through";
    GameObject* top = TopmostAt(card);
    EXPECT_TRUE(Within(top, s.overGame.get())) << "over the card: " << (top ? top->name() : "nothing");
    window->SetActive(false);
    Step();
  }
}

TEST_F(ShopOverlaysTest, TheVictoryBannerLeavesTheOffersAndTheEndWindowsPartsFree) {
  GameObject* banner = shop->BattleList->GetComponent<BattleList>()->victoryText.get();
  ASSERT_TRUE(banner);
  std::vector<GameObject*> parts = {shop->shop.get(), shop->myCards.get()};
  for (engine::Transform* child : shop->overGame_GameOver->transform()->children()) parts.push_back(child->gameObject());
  for (GameObject* part : parts) EXPECT_FALSE(Overlap(Rect(banner), Rect(part))) << part->name();
}

TEST_F(ShopOverlaysTest, ALongBondColumnStaysInItsAreaAboveTheBattleListOfAFullRoom) {
  // A room of four: the list as tall as its four rows (no match runs here, so nothing lays it out again).
  GameObject* list = shop->BattleList.get();
  list->GetComponent<BattleList>()->set_enabled(false);
  list->SetActive(true);
  engine::RectTransform* listRect = ui::RectOf(list);
  listRect->set_sizeDelta({listRect->sizeDelta().x, 4 * BattleList::kRowHeight + 2 * BattleList::kPadding});
  std::vector<GameObject*> bonds;
  for (int i = 0; i < 9; ++i)
    bonds.push_back(GameObjectPoolManager::poolManager->GetGameObject("KizunaIcon", shop->kizunaList.get()));
  ASSERT_NE(bonds.back(), nullptr);
  Step(3);
  testing::ShotOfFrame("bonds_over_battle_list", {{1280, 720}});

  GameObject* area = shop->kizunaList->transform()->parent()->gameObject();
  EXPECT_FALSE(Overlap(Rect(area), Rect(list)));
  GameObject* top = TopmostAt(list);
  EXPECT_TRUE(Within(top, list)) << "over the list: " << (top ? top->name() : "nothing");
  GameObject* overList = nullptr;
  for (GameObject* bond : bonds)
    if (!overList && Overlap(Rect(bond), Rect(list))) overList = bond;
  ASSERT_TRUE(overList) << "the column is longer than its area";
  EXPECT_FALSE(Within(TopmostAt(overList), overList)) << "a bond in the list's place is clipped";

  // Scrolled to its end, the column shows its last bond inside the area.
  area->GetComponent<engine::ScrollRect>()->set_verticalNormalizedPosition(0);
  Step(2);
  GameObject* hit = TopmostAt(bonds.back());
  EXPECT_TRUE(Within(hit, bonds.back())) << "at the end: " << (hit ? hit->name() : "nothing");
  EXPECT_FALSE(Overlap(Rect(bonds.back()), Rect(list)));

  // Without the list the area reaches down to the bench's band again.
  const float withList = Rect(area).h;
  list->SetActive(false);
  Step(2);
  EXPECT_GT(Rect(area).h, withList);
}

// A row keeps its slots in sibling order whatever changes them between two frames.
class RowLayoutTest : public engine::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    GameObject* canvas = ui::MakeCanvas("Canvas");
    row = ui::MakeNode("Row", canvas->transform(), ui::Place::Centered({0, 0}, {1000, 200}));
    row->AddComponent<RowLayout>()->spacing = 10;
    for (const char* name : {"a", "b", "c"})
      slots.push_back(ui::MakeNode(name, row->transform(), ui::Place::Centered({0, 0}, {100, 100})));
    Step();
  }
  // Each slot's left edge, in canvas units from the row's left edge, in sibling order.
  std::vector<float> Lefts() const {
    std::vector<float> lefts;
    const RectF r = ui::RectOf(row)->GetCanvasRect();
    for (engine::Transform* child : row->transform()->children())
      lefts.push_back(ui::RectOf(child->gameObject())->GetCanvasRect().x - r.x);
    return lefts;
  }

  GameObject* row = nullptr;
  std::vector<GameObject*> slots;
};

TEST_F(RowLayoutTest, SlotsFollowEveryChangeOfTheRow) {
  struct Case {
    const char* change;
    std::function<void(std::vector<GameObject*>&)> apply;
    std::vector<float> lefts;
  };
  const Case cases[] = {
      {"first laid out", [](auto&) {}, {0, 110, 220}},
      {"reordered", [](auto& s) { s[2]->transform()->SetAsFirstSibling(); }, {0, 110, 220}},
      {"moved away", [](auto& s) { s[0]->transform()->set_localPosition({300, 40, 0}); }, {0, 110, 220}},
      {"widened", [](auto& s) { ui::RectOf(s[0])->set_sizeDelta({200, 100}); }, {0, 110, 320}},  // c a b
      {"hidden", [](auto& s) { s[0]->SetActive(false); }, {0, 0, 110}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    c.apply(slots);
    Step();
    const std::vector<float> lefts = Lefts();
    ASSERT_EQ(lefts.size(), c.lefts.size());
    for (size_t i = 0; i < lefts.size(); ++i)
      if (row->transform()->GetChild(static_cast<int>(i))->gameObject()->activeSelf()) {
        EXPECT_NEAR(lefts[i], c.lefts[i], 0.01f) << "slot " << i;
      }
  }
}

}  // namespace
}  // namespace game
