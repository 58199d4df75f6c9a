// The shop screen as a player reads it in English, Chinese, Thai and Russian, with the bot playing a normal run:
// the preparation phase (offers, row, bench, the bond column with a tooltip, a hint fading), an enlarged card,
// the four-card choice, and the fight with its skill bar. In every language each localised label shows its own
// row's text in that language, and no label spills out of its box. With BRAWNEL_SHOT_DIR set, each view is also
// written there as <language>_<view>_1920.png.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "game/data/game_manager.h"
#include "game/data/language.h"
#include "game/data/my_read_csv.h"
#include "game/run/bonds/kizuna_icon.h"
#include "game/scenes/ui_factory.h"
#include "support/canvas_shot.h"
#include "support/run_fixture.h"

namespace game {
namespace {

using engine::GameObject;

constexpr float kSlack = 1;  // canvas units of rounding allowed at a box's edge
// A line is taller than its letters: a single line may stand this share of its height out of its box.
constexpr float kLineLeading = 0.35f;

// Why a shown label would trip a player up in the display language, or nothing.
std::string Stumble(const engine::Text& label, const std::string& language) {
  if (const auto* lang = label.GetComponent<Language>()) {
    const std::string row = MyReadCSV::FindInList(GameManager::config().languageList, lang->languageID, language);
    if (row.empty()) return "its Language row " + std::to_string(lang->languageID) + " has no " + language + " text";
    if (label.text() != row) return "shows \"" + label.text() + "\" instead of its row's \"" + row + "\"";
  }
  if (label.text().empty() || !label.rectTransform()) return {};
  const engine::TextGenerator& shown = label.cachedTextGenerator();
  if (shown.characterCountVisible() < shown.characterCount()) return "\"" + label.text() + "\" is cut short";
  const engine::RectF box = label.rectTransform()->rect();
  const engine::Vector2 size = shown.size();
  const bool wraps = label.horizontalOverflow == engine::Text::HorizontalWrapMode::Wrap;
  const float lineHeight = shown.lineCount() > 0 ? size.y / static_cast<float>(shown.lineCount()) : 0;
  if ((wraps && size.x > box.w + kSlack) || size.y > box.h + lineHeight * kLineLeading + kSlack)
    return "\"" + label.text() + "\" takes " + std::to_string(size.x) + " x " + std::to_string(size.y) +
           " in a box of " + std::to_string(box.w) + " x " + std::to_string(box.h);
  return {};
}

class ShopScreenTest : public testing::RunTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    kept_ = GameManager::config().language;
    Language::ChangeLanguage(GetParam());
  }
  void TearDown() override {
    Language::ChangeLanguage(kept_);
    RunTest::TearDown();
  }

  // The bot plays until the shop of layer 3 is open with cards deployed, then thinks for as long as the test runs.
  void PlayToShop() {
    AutoplaySetup setup;
    setup.hero = "knight";
    setup.botGold = 100;
    bot_ = &StartBot(setup);
    ASSERT_TRUE(StepUntil(
        [&] {
          const ShopConfig* shop = Shop();
          return Map() && Map()->m_Layer == 3 && shop->shop->activeSelf() &&
                 ShopConfig::Slots(shop->myCards).size() >= 3;
        },
        600))
        << "the bot did not open the shop of layer 3 with cards deployed";
    bot_->setup.thinkSeconds = 1e6f;
    Seconds(0.5);
  }
  void Seconds(double seconds) { StepUntil([] { return false; }, seconds); }

  // Every label shown on the shop canvas reads right.
  void ExpectEveryLabelReads(const char* view) {
    SCOPED_TRACE(view);
    for (engine::Text* label : Shop()->gameObject()->GetComponentsInChildren<engine::Text>())
      if (std::string why = Stumble(*label, GetParam()); !why.empty())
        ADD_FAILURE() << label->gameObject()->name() << " (under " << label->transform()->parent()->name()
                      << "): " << why;
  }
  void Shot(const char* view) { testing::ShotOfFrame(std::string(GetParam()) + "_" + view, {{1920, 1080}}); }

  Autoplay* bot_ = nullptr;

 private:
  std::string kept_;  // the display language before the test
};

TEST_P(ShopScreenTest, EveryViewReadsInTheDisplayLanguage) {
  PlayToShop();
  ShopConfig& shop = *Shop();

  // The preparation phase with the bond column's tooltip open and a hint fading.
  KizunaIcon* bond = shop.kizunaList->GetComponentInChildren<KizunaIcon>();
  ASSERT_TRUE(bond) << "the bond column is empty with cards deployed";
  shop.ShowKizunaText(bond->kizunaName, bond->transform()->position(), bond->transform()->lossyScale().x);
  shop.ShowHintRow(7);
  Seconds(ShopConfig::kHintSeconds - 0.4);
  ASSERT_TRUE(shop.hint->activeInHierarchy());
  const float hintAlpha = shop.hint->GetComponent<engine::CanvasGroup>()->alpha;
  EXPECT_GT(hintAlpha, 0);
  EXPECT_LT(hintAlpha, 1) << "the hint is not fading";
  ASSERT_TRUE(shop.kizunaText->activeInHierarchy());
  ExpectEveryLabelReads("shop");
  Shot("shop");

  // An enlarged card.
  shop.ConcealKizunaText();
  shop.ShowBigCard(shop.DeployedCards().front());
  Seconds(0.5);
  ASSERT_TRUE(shop.bigCard->activeInHierarchy());
  ExpectEveryLabelReads("big card");
  Shot("big_card");
  // A click on the dimmed canvas beside it closes it.
  engine::EventSystem* pointer = engine::EventSystem::current();
  ASSERT_TRUE(pointer) << "nothing takes the pointer in the map scene";
  const engine::Vector2 beside{engine::Screen::size().x * 0.1f, engine::Screen::size().y * 0.5f};
  pointer->SimulatePointer(beside, true);
  pointer->SimulatePointer(beside, false);
  Seconds(0.1);
  EXPECT_FALSE(shop.bigCard->activeSelf());
  EXPECT_FALSE(shop.BG_Image->activeSelf());

  // The four-card choice of a tier-2 reward.
  shop.ShowThreeEven_Window(90020, 0);
  Seconds(0.2);
  ExpectEveryLabelReads("four-card choice");
  Shot("choice");
  ASSERT_TRUE(pointer->SimulateClick(shop.threeEven_Window->transform()->GetChild(0)->gameObject()));
  Seconds(0.1);
  EXPECT_FALSE(shop.threeEven_Window->activeSelf()) << "choosing a card closes the choice";

  // The fight with the hero's skill bar, started by its button.
  ASSERT_TRUE(pointer->SimulateClick(shop.startGame.get()));
  ASSERT_TRUE(StepUntil([] { return GameManager::config().startFighting; }, 60)) << "the fight did not start";
  Seconds(2);
  ASSERT_TRUE(shop.skillCards->activeInHierarchy());
  ExpectEveryLabelReads("fight");
  Shot("fight");
}

INSTANTIATE_TEST_SUITE_P(Languages, ShopScreenTest, ::testing::Values("english", "chinese", "thai", "russian"),
                         [](const ::testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

}  // namespace
}  // namespace game
