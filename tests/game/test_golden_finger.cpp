// The cheat panel on the shop object: its card list and filters, a card of any grade put into the offers
// (nothing at all from an empty list), the gold button and the panel's toggle. The cards are a small table
// set for each test. With BRAWNEL_SHOT_DIR set, the panel over the shop is written there.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/prefs.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text.h"
#include "game/data/game_manager.h"
#include "game/run/cards/card_widget.h"
#include "game/run/cards/shop_card.h"
#include "game/run/golden_finger.h"
#include "game/run/shop_config.h"
#include "support/canvas_shot.h"
#include "support/saved_config.h"
#include "support/shop_object.h"

namespace game {
namespace {

// Operates the cheat panel through its dropdowns and buttons and reads the results back from the
// shop's slots, gold and preferences. SetUp replaces three configuration tables with small ones
// built from rows like this, with the bond in the second of three bond cells, and then has the
// panel rebuild its card pool. From there a test chooses a filter, a card and a grade by caption
// and presses the generate button. The pool has to be rebuilt after each change of tables, because
// the dropdowns show what was read last.
DictionaryTable::Cells Card(const std::string& star, const std::string& remarks, const std::string& bond) {
  return {{"star", star}, {"remarks", remarks}, {"kizuna1", ""}, {"kizuna2", bond}, {"kizuna3", ""},
          {"CD", "1000"}, {"name", ""},         {"explain", ""}};
}

class GoldenFingerTest : public testing::ShopObjectTest {
 protected:
  // The base class goes first, because the panel is looked up on the shop object afterwards.
  void SetUp() override {
    ShopObjectTest::SetUp();
    // Two tiers whose cards' stars differ from their tier, the chain-lightning family with all three grades.
    tables_.Set(&GameManager::shopRefreshList,
                ListTable({{"star", "card1", "card2", "card3"}, {"1", "10010", "10480", "0"}, {"2", "", "", ""},
                           {"3", "10070", "10190", "10020"}}));
    // 10481 and 10482 have rows here but appear in no tier above, so they are never listed and can
    // only be reached through the grade of 10480.
    tables_.Set(&GameManager::skillsList,
                DictionaryTable({{"10010", Card("1", "Fire Bolt", "fire")},
                                 {"10020", Card("3", "Frost Shard", "frost")},
                                 {"10070", Card("3", "Blaze", "fire")},
                                 {"10190", Card("2", "Gust", "")},
                                 {"10480", Card("3", "Chain Lightning", "lightning")},
                                 {"10481", Card("3", "Chain Lightning", "lightning")},
                                 {"10482", Card("3", "Chain Lightning", "lightning")}}));
    // The bonds deliberately do not match the cards: chaos has no card, and frost, named by 10020,
    // has no row.
    tables_.Set(&GameManager::kizunaList,
                DictionaryTable({{"fire", {{"remarks", "fire"}}}, {"lightning", {{"remarks", "lightning"}}},
                                 {"chaos", {{"remarks", "chaos"}}}}));
    finger = shop->GetComponent<GoldenFinger>();
    ASSERT_TRUE(finger);
    finger->GetGoldenFingerCardPool();
  }

  std::vector<std::string> Options(const engine::Ref<engine::Dropdown>& list) const {
    std::vector<std::string> texts;
    for (const auto& option : list->options) texts.push_back(option.text);
    return texts;
  }
  // Selects by caption, so tests do not depend on option positions. A missing caption fails the
  // test but only leaves this helper; the test body carries on.
  void Choose(const engine::Ref<engine::Dropdown>& list, const std::string& caption) {
    const std::vector<std::string> texts = Options(list);
    const auto at = std::find(texts.begin(), texts.end(), caption);
    ASSERT_NE(at, texts.end()) << "no option " << caption;
    list->set_value(static_cast<int>(at - texts.begin()));
  }
  // Ids come in slot order, so the last one is the newest offer.
  std::vector<int32_t> Offers() const {
    std::vector<int32_t> ids;
    for (engine::GameObject* slot : ShopConfig::Slots(shop->shopCards)) ids.push_back(ShopConfig::SlotCardId(slot));
    return ids;
  }

  testing::SavedConfig tables_;
  // Belongs to the shop object and is looked up again for each test; never delete it here.
  GoldenFinger* finger = nullptr;
};

TEST_F(GoldenFingerTest, TheFiltersListTheirCardsInTableOrderEachWithItsRemark) {
  // The order follows the tier rows and their columns, not the ids: 10010 and 10480 from tier 1,
  // nothing from the blank tier 2, then 10070, 10190 and 10020. The "0" cell is skipped like the
  // blank ones.
  EXPECT_EQ(Options(finger->GoldenFinger_Dropdown_ID),
            (std::vector<std::string>{"10010Fire Bolt", "10480Chain Lightning", "10070Blaze", "10190Gust",
                                      "10020Frost Shard"}));
  struct Case {
    std::string filter;
    std::vector<int32_t> listed;
  };
  // Star filters go by the card's own star, not its tier: 10480 sits in tier 1 but is listed under
  // three stars. The unfiltered choice comes last to show that earlier filters did not shrink the
  // pool for good.
  for (const Case& c : std::vector<Case>{{"3星", {10480, 10070, 10020}},
                                         {"1星", {10010}},
                                         {"6星", {}},
                                         {"fire", {10010, 10070}},
                                         {"lightning", {10480}},
                                         {"chaos", {}},   // no card of the bond
                                         {"frost", {}},   // a card names it, the bond table lacks it
                                         {"全部", {10010, 10480, 10070, 10190, 10020}}}) {
    SCOPED_TRACE(c.filter);
    // Choosing is enough: the pool and the card dropdown must both follow without a further call.
    Choose(finger->GoldenFinger_Dropdown_Type, c.filter);
    EXPECT_EQ(finger->m_GoldenFingerCardPool, c.listed);
    EXPECT_EQ(finger->GoldenFinger_Dropdown_ID->options.size(), c.listed.size());
  }
}

TEST_F(GoldenFingerTest, TheGradeChoosesWhichCardOfTheFamilyIsOfferedAndRecorded) {
  Choose(finger->GoldenFinger_Dropdown_ID, "10480Chain Lightning");
  // A grade is an offset from the family's first id: grade 2 gives 10480 + 2 - 1 = 10481. Grade 1
  // follows grade 2, so a lower grade is also offered after a higher one.
  const std::vector<std::pair<std::string, int32_t>> grades = {{"2", 10481}, {"1", 10480}, {"3", 10482}};
  for (const auto& [grade, offered] : grades) {
    SCOPED_TRACE(grade);
    Choose(finger->GoldenFinger_Dropdown_Level, grade);
    const std::size_t before = Offers().size();
    finger->OnClickGenerateCard();
    ASSERT_EQ(Offers().size(), before + 1) << "one more offer, beyond the level's count if need be";
    EXPECT_EQ(Offers().back(), offered);
  }
  // The record is kept under the family's first id, and the value 2 stands for grade 3, offered as
  // 10482.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("10480"), 2) << "the family's record holds the highest grade offered";
  EXPECT_EQ(shop->myGold, 0) << "nothing is paid";
}

TEST_F(GoldenFingerTest, AnEmptyCardListOffersNothing) {
  // No card in the small tables has six stars, so the card dropdown is left without any option to
  // select.
  Choose(finger->GoldenFinger_Dropdown_Type, "6星");
  ASSERT_TRUE(finger->GoldenFinger_Dropdown_ID->options.empty());
  finger->OnClickGenerateCard();
  EXPECT_TRUE(Offers().empty());
}

TEST_F(GoldenFingerTest, OnlyAnIdCaptionAndAGradeFromOneToThreeNameACard) {
  struct Case {
    std::string id, grade;
    std::optional<int32_t> card;
  };
  // The id is read from the start of the caption, so text after 10480 does no harm, while four
  // digits or leading letters name no card. The last three rows have a usable id, so only the
  // grade can be what rejects them.
  for (const Case& c : std::vector<Case>{{"10480Chain Lightning", "3", 10482},
                                         {"10480", "1", 10480},
                                         {"", "1", std::nullopt},
                                         {"1048", "1", std::nullopt},
                                         {"ab480x", "1", std::nullopt},
                                         {"10480x", "0", std::nullopt},
                                         {"10480x", "4", std::nullopt},
                                         {"10480x", "", std::nullopt}}) {
    SCOPED_TRACE(c.id + " / " + c.grade);
    EXPECT_EQ(GoldenFinger::ChosenCard(c.id, c.grade), c.card);
  }
}

TEST_F(GoldenFingerTest, TheGoldButtonAdds999WithoutACap) {
  // Starting from 0, two presses give 999 + 999 = 1998; one label shows this with the maximum, the
  // other without.
  finger->OnClickGold_999();
  finger->OnClickGold_999();
  EXPECT_EQ(shop->myGold, 1998);
  EXPECT_EQ(shop->goldNum->text(), "1998/" + std::to_string(shop->myGoldMax));
  EXPECT_EQ(shop->goldNum_New->text(), "1998");
}

TEST_F(GoldenFingerTest, ItsButtonTogglesThePanel) {
  ASSERT_FALSE(shop->goldenFinger->activeSelf());
  shop->OnClickGoldenFinger();
  EXPECT_TRUE(shop->goldenFinger->activeSelf());
  // The shipped cards for the picture.
  tables_.Restore();
  // Restoring the tables does not refresh the dropdowns by itself; until this call they would
  // still offer the small set.
  finger->GetGoldenFingerCardPool();
  Choose(finger->GoldenFinger_Dropdown_Type, "3星");
  Choose(finger->GoldenFinger_Dropdown_ID, "10480Chain Lightning");
  Choose(finger->GoldenFinger_Dropdown_Level, "2");
  finger->OnClickGenerateCard();
  Step(5);
  testing::ShotOfFrame("golden_finger");
  // The panel is closed only after the picture, which needs it open.
  shop->OnClickGoldenFinger();
  EXPECT_FALSE(shop->goldenFinger->activeSelf());
}

}  // namespace
}  // namespace game
