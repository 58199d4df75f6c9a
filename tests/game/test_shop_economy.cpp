// The shop's economy on the shop object as the loading scene builds it: income per mode, shop experience and
// levels, the paid buttons and the input lock, freezing across a layer, the odds of an offer, the run-start
// removals, the speed factor, revives and the shop's displays.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/io/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"
#include "game/data/my_read_csv.h"
#include "game/meta/pref_keys.h"
#include "game/run/cards/card_widget.h"
#include "game/run/cards/shop_card.h"
#include "game/run/map_config.h"
#include "game/run/shop_config.h"
#include "game/scenes/shop_canvas.h"
#include "game/scenes/ui_factory.h"
#include "support/battle_scene.h"
#include "support/scene_fixture.h"

namespace game {
namespace {

using IdList = std::vector<int32_t>;

// Shop levels of the tests: level 5 needs 6 experience, so one layer's +1 can reach level 6 from 5 held.
constexpr const char* kShopTable = R"([
  ["level", "gold", "exp", "exp_Fast", "shopCardNum", "myCardNum"],
  ["1", "10", "2", "3", "3", "4"],
  ["2", "12", "4", "5", "4", "5"],
  ["3", "14", "6", "7", "4", "6"],
  ["4", "16", "8", "9", "5", "7"],
  ["5", "18", "6", "11", "5", "8"],
  ["6", "20", "24", "20", "6", "9"]
])";
// Six cards in tier 1, two in tier 2; a pool ends at its first empty or 0 cell.
constexpr const char* kPoolTable = R"([
  ["star", "card1", "card2", "card3", "card4", "card5", "card6", "card7"],
  ["1", "10010", "10020", "10030", "10230", "10500", "10490", ""],
  ["2", "10040", "10050", "0", "10060", "", "", ""],
  ["3", "", "", "", "", "", "", ""],
  ["4", "", "", "", "", "", "", ""],
  ["5", "", "", "", "", "", "", ""],
  ["6", "", "", "", "", "", "", ""]
])";
// Must match the tier 1 line of kPoolTable in content and order, because Draws turns a card's
// position here into a random value.
const IdList kTier1 = {10010, 10020, 10030, 10230, 10500, 10490};

ListTable Table(const char* json) { return MyReadCSV::LoadListListFromText(json, "test"); }

// Reads the ids in slot order, so a comparison with a list also checks the order of the cards.
IdList Ids(const engine::Ref<engine::GameObject>& row) {
  IdList ids;
  for (engine::GameObject* slot : ShopConfig::Slots(row)) ids.push_back(ShopConfig::SlotCardId(slot));
  return ids;
}

std::string LanguageRow(int32_t row) {
  const GameManager& config = GameManager::config();
  return MyReadCSV::FindInList(config.languageList, row, config.language);
}

// Replaces the shop tables with the small ones above, builds the shop in a battle scene and puts
// the global state back afterwards. Tests call StartRun to choose a mode and then set the fields
// they need.
class ShopEconomyTest : public engine::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // Preferences outlast a single test, so mode, bans and card records are cleared before the
    // shop reads them.
    engine::PlayerPrefs::DeleteAll();
    // A fixed seed makes the draws repeatable in tests that do not script them.
    engine::Random::InitState(5);
    engine::Time::set_timeScale(1);
    GameManager& config = GameManager::config();
    config.startFighting = false;
    // Both tables live in the global configuration. They are saved before they are replaced, and
    // replaced before the shop is built, since it fills its card pools from them.
    savedShop_ = config.shopList;
    savedPool_ = config.shopRefreshList;
    config.shopList = Table(kShopTable);
    config.shopRefreshList = Table(kPoolTable);
    scene_ = testing::MakeBattleScene();
    shop = BuildShopObject()->GetComponent<ShopConfig>();
    Step();  // the controller starts with a run reset
  }
  void TearDown() override {
    testing::ClearBattleLists();
    GameManager& config = GameManager::config();
    // Without this, later tests in the same process would run on the small tables.
    config.shopList = savedShop_;
    config.shopRefreshList = savedPool_;
    config.startFighting = false;
    engine::Time::set_timeScale(1);
    SceneTest::TearDown();
  }

  // A run start in `mode`.
  void StartRun(std::string_view mode) {
    // The mode must be stored first, because the reset sets the shop up for the mode it finds.
    engine::PlayerPrefs::SetString(pref_keys::kMode, mode);
    shop->Initialized();
  }
  IdList Offers() const { return Ids(shop->shopCards); }
  std::vector<engine::GameObject*> OfferSlots() const { return ShopConfig::Slots(shop->shopCards); }
  // Tells for each offer, in slot order, whether its frozen overlay is shown.
  std::vector<bool> Overlays() const {
    std::vector<bool> shown;
    for (engine::GameObject* slot : OfferSlots()) shown.push_back(SlotWidget<ShopCard>(slot)->frozen->activeSelf());
    return shown;
  }
  std::string HintText() const { return shop->hint->GetComponentInChildren<engine::Text>(true)->text(); }
  // Random values that make the next draws at shop level 1 give these tier-1 cards.
  static std::vector<float> Draws(const IdList& ids) {
    // A draw uses two values: the first chooses the tier, the second the position within it. At
    // shop level 1 tier 1 is the only choice, so 0 will do for the first.
    std::vector<float> values;
    for (int32_t id : ids) {
      // The id must be in kTier1. An unknown one would give position 6 and a value above 1, which
      // is no valid draw.
      const auto at = std::find(kTier1.begin(), kTier1.end(), id) - kTier1.begin();
      values.push_back(0);  // tier 1
      // Aims at the middle of the card's share so rounding cannot tip it into a neighbour: 10030
      // is at position 2, which gives 2.5 / 6, about 0.417, and times 6 that is 2.5 again.
      values.push_back((static_cast<float>(at) + 0.5f) / static_cast<float>(kTier1.size()));
    }
    return values;
  }

  // A hero of NpcConfig row 100 as the shop's player.
  StatusInfo& Hero() {
    engine::GameObject* unit = scene_.pools->GetGameObject("Npc", engine::Vector3(), engine::Quaternion::identity());
    auto* record = unit->GetComponent<StatusInfo>();
    record->NpcInitialized(100, "friend", "star", 1, nullptr);
    // The shop reads the hero's record through this field, so changes to the returned record take
    // effect at its next refresh.
    shop->player = unit;
    return *record;
  }

  ShopConfig* shop = nullptr;

 private:
  testing::BattleScene scene_;
  ListTable savedShop_, savedPool_;
};

TEST_F(ShopEconomyTest, EachModePaysItsIncomeWhenTheShopOpens) {
  struct Case {
    std::string_view mode;
    int32_t held, expected;
  };
  // In fast mode 37 gold becomes 37 + 5 + 3 = 45. With 80 the bonus would be 5 + 8 = 13 and is cut
  // to 10, which gives 90.
  const Case cases[] = {
      {pref_keys::kModeNormal, 3, 10},     // refilled to the level's cap, the rest is lost
      {pref_keys::kModeChallenge, 25, 10},  // also down to the cap
      {pref_keys::kModeFast, 37, 45},      // 5 + one per whole 10 held
      {pref_keys::kModeFast, 80, 90},      // at most 10 in all, not capped
      {pref_keys::kModeBattle, 5, 25},     // +20
      {pref_keys::kModeTutorial, 30, 9},   // always 9
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " with " + std::to_string(c.held));
    StartRun(c.mode);
    // Must follow StartRun, since the run reset sets the gold to 0.
    shop->myGold = c.held;
    shop->Refresh();
    EXPECT_EQ(shop->myGold, c.expected);
    // The label keeps the level's cap of 10 even when the gold is above it, as in 45/10.
    EXPECT_EQ(shop->goldNum->text(), std::to_string(c.expected) + "/10");
  }
}

TEST_F(ShopEconomyTest, ALevelCheckRaisesOneLevelAndKeepsTheSurplus) {
  StartRun(pref_keys::kModeNormal);
  // Level 1 needs 2, so 7 remain. That is already enough for level 2, which needs 4, yet one check
  // raises one level only.
  shop->shopExp = 9;
  shop->UpdateShop_Judge();
  EXPECT_EQ(shop->shopLevel, 2);
  EXPECT_EQ(shop->shopExp, 7);
  EXPECT_EQ(shop->shopExpMax, 4);
  EXPECT_EQ(shop->shopCardNum, 4);
  EXPECT_EQ(shop->myCardNum, 5);
  EXPECT_EQ(shop->shopStar->text(), LanguageRow(112));
  EXPECT_EQ(shop->shopExpNum->text(), "7/4");

  // The second check takes 4 of the 7 and leaves 3, below the 6 that level 3 needs.
  shop->UpdateShop_Judge();  // the surplus waits for the next check
  EXPECT_EQ(shop->shopLevel, 3);
  EXPECT_EQ(shop->shopExp, 3);
  EXPECT_EQ(shop->shopExpMax, 6);
}

TEST_F(ShopEconomyTest, FastModeUsesItsOwnExperienceAndANineCardRow) {
  StartRun(pref_keys::kModeFast);
  // Taken from the exp_Fast column, which has 3 where the normal one has 2. The row length ignores
  // the table's 4 as well, and its 5 after the level-up.
  EXPECT_EQ(shop->shopExpMax, 3);
  EXPECT_EQ(shop->myCardNum, ShopConfig::kFastRowLength);
  shop->shopExp = 3;
  shop->UpdateShop_Judge();
  EXPECT_EQ(shop->shopExpMax, 5);
  EXPECT_EQ(shop->myCardNum, ShopConfig::kFastRowLength);
}

TEST_F(ShopEconomyTest, TheLastLevelKeepsAFullBarAndRefusesMoreExperience) {
  StartRun(pref_keys::kModeNormal);
  // The level and its requirement are separate fields, so both are set by hand to stand one
  // experience short of the last level.
  shop->shopLevel = 5;
  shop->shopExpMax = 6;
  shop->shopExp = 5;
  shop->Refresh();  // the layer's +1
  EXPECT_EQ(shop->shopLevel, 6);
  // At the last level the experience is kept equal to its maximum instead of dropping to the
  // surplus of 0, so the bar looks full.
  EXPECT_EQ(shop->shopExp, shop->shopExpMax);
  EXPECT_FLOAT_EQ(shop->shopExpBar->fillAmount, 1);
  EXPECT_EQ(shop->shopStar->text(), LanguageRow(116));

  // Ample gold and no lock, so the level is the one reason left for a refusal.
  shop->myGold = 50;
  shop->timer = 0;
  shop->UpdateShop();
  EXPECT_EQ(shop->myGold, 50);
  EXPECT_FLOAT_EQ(shop->timer, 0);  // refused before the lock
  const int32_t exp = shop->shopExp;
  // The layer's +1 is dropped too once the last level is reached.
  shop->Refresh();
  EXPECT_EQ(shop->shopExp, exp);
  EXPECT_EQ(shop->shopLevel, 6);
}

TEST_F(ShopEconomyTest, BuyingExperienceCostsFourGoldAndLocksTheShopBriefly) {
  StartRun(pref_keys::kModeNormal);
  shop->myGold = 10;
  shop->UpdateShop();
  EXPECT_EQ(shop->myGold, 6);
  EXPECT_EQ(shop->shopLevel, 2);  // 4 experience: level 1 needs 2
  // Four gold buy 4 experience. Level 1 takes 2 of them, and the other 2 are below the 4 that
  // level 2 needs.
  EXPECT_EQ(shop->shopExp, 2);
  EXPECT_EQ(shop->myGoldMax, 12);  // the new level's cap
  EXPECT_FLOAT_EQ(shop->timer, 0.1f);

  // No frame has passed, so the timer still holds the full 0.1 and the second press takes no gold.
  shop->UpdateShop();  // still locked
  EXPECT_EQ(shop->myGold, 6);
}

TEST_F(ShopEconomyTest, TooLittleGoldShowsTheHintAndChangesNothingButTheLock) {
  StartRun(pref_keys::kModeNormal);
  // Buying experience costs 4 and a refresh 1: one gold too few for each.
  const std::pair<int32_t, std::function<void()>> buttons[] = {{3, [this] { shop->UpdateShop(); }},
                                                               {0, [this] { shop->RefreshShop(); }}};
  for (const auto& [tooLittle, press] : buttons) {
    // The press before leaves a lock behind, which would stop this one before it looks at the
    // gold.
    shop->timer = 0;
    shop->myGold = tooLittle;
    const int32_t gold = shop->myGold;
    // A free redraw that gives the press a known set of offers to leave alone.
    shop->RefreshShopCard();
    const IdList offers = Offers();
    press();
    EXPECT_EQ(shop->myGold, gold);
    EXPECT_EQ(shop->shopLevel, 1);
    EXPECT_EQ(shop->shopExp, 0);
    EXPECT_EQ(Offers(), offers);
    // A press refused for gold still starts the lock, unlike the refusal at the last level.
    EXPECT_FLOAT_EQ(shop->timer, 0.1f);
    EXPECT_TRUE(shop->hint->activeSelf());
    EXPECT_EQ(HintText(), LanguageRow(7));
  }
  // The two waits add up to 1.7 s, one on each side of the hint's duration.
  RunFor(1.5);
  EXPECT_TRUE(shop->hint->activeSelf());
  RunFor(0.2);
  EXPECT_FALSE(shop->hint->activeSelf());  // a hint stands for 1.6 s
}

TEST_F(ShopEconomyTest, AFreezeKeepsTheOffersOverOneLayerChange) {
  StartRun(pref_keys::kModeNormal);
  // Level 1 needs 2 experience and each layer adds 1, so without this the second refresh would
  // raise the level and with it the number of offers.
  shop->shopExpMax = 100;  // three offers on every layer
  {
    engine::ScopedRandomScript draws(Draws({10010, 10020, 10030}));
    shop->Refresh();
  }
  ASSERT_EQ(Offers(), IdList({10010, 10020, 10030}));
  ReturnSlot("ShopCard", OfferSlots()[1]);  // one offer bought
  shop->Frozen();
  EXPECT_TRUE(shop->frozen);
  EXPECT_EQ(Overlays(), std::vector<bool>({true, true}));

  {
    // The script holds values for one card only, since the two kept offers need no draw.
    engine::ScopedRandomScript draws(Draws({10500}));
    shop->Refresh();  // the next layer
  }
  EXPECT_EQ(Offers(), IdList({10010, 10030, 10500}));  // kept, and the empty place filled
  EXPECT_EQ(Overlays(), std::vector<bool>({true, true, false}));
  EXPECT_FLOAT_EQ(shop->timer, 0.8f);
  // The freeze lasts as long as the lock of 0.8 s: it still holds after 0.6 s and is gone after
  // 0.2 s more.
  RunFor(0.6);
  EXPECT_TRUE(shop->frozen);
  RunFor(0.2);
  EXPECT_FALSE(shop->frozen);
  EXPECT_EQ(Overlays(), std::vector<bool>({false, false, false}));

  {
    engine::ScopedRandomScript draws(Draws({10490, 10490, 10490}));
    shop->Refresh();  // not frozen any more: all new
  }
  EXPECT_EQ(Offers(), IdList({10490, 10490, 10490}));
}

TEST_F(ShopEconomyTest, APaidRefreshWhileFrozenReplacesEveryOffer) {
  StartRun(pref_keys::kModeNormal);
  {
    engine::ScopedRandomScript draws(Draws({10010, 10020, 10030}));
    shop->Refresh();
  }
  shop->Frozen();
  // The layer's refresh may leave a lock, which would make the paid one do nothing.
  shop->timer = 0;
  {
    engine::ScopedRandomScript draws(Draws({10230, 10500, 10490}));
    shop->RefreshShop();
  }
  EXPECT_FALSE(shop->frozen);
  EXPECT_EQ(Offers(), IdList({10230, 10500, 10490}));
  // The layer filled the gold up to the cap of 10, and the paid refresh took 1.
  EXPECT_EQ(shop->myGold, 10 - 1);
  EXPECT_EQ(Overlays(), std::vector<bool>({false, false, false}));
}

TEST_F(ShopEconomyTest, FreezingTwiceLiftsTheFreezeAtNoCost) {
  StartRun(pref_keys::kModeNormal);
  shop->Refresh();
  shop->timer = 0.5f;  // the freeze ignores the lock
  const int32_t gold = shop->myGold;
  shop->Frozen();
  shop->Frozen();
  EXPECT_FALSE(shop->frozen);
  EXPECT_EQ(Overlays(), std::vector<bool>({false, false, false}));
  EXPECT_EQ(shop->myGold, gold);
}

TEST_F(ShopEconomyTest, TierOddsFollowTheIdCountsEvenAfterRemovals) {
  // Tier 1 lists 30 ids, tier 2 ten and tier 3 one; at shop level 2 tier 2 has a quarter of the draws.
  std::vector<std::vector<std::string>> rows = {{"star"}, {"1"}, {"2"}, {"3", "30010"}};
  for (int i = 1; i <= 30; ++i) {
    rows[0].push_back("card" + std::to_string(i));
    rows[1].push_back(std::to_string(10000 + 10 * i));
    rows[2].push_back(i <= 10 ? std::to_string(20000 + 10 * i) : "");
  }
  // Pads the tier 3 line with empty cells to the width of the header, so all lines have the same
  // length.
  rows[3].resize(rows[0].size());
  GameManager::config().shopRefreshList = ListTable(rows);
  // Counts the ids of each tier into the weights, so the removals below must come after it.
  shop->GetBaseShopCardPool();
  EXPECT_EQ(shop->shopCardProb[0], 30);
  EXPECT_EQ(shop->shopCardProb[1], 10);
  // Removals shorten the lists; the weights stay.
  shop->shopCardPool[0].resize(3);
  shop->shopCardPool[1].resize(2);
  // Leaves out tier 3, so the weights in play add up to 30 + 10 = 40 rather than 41.
  shop->shopLevel = 2;

  // The tier is the first whose running weight passes r in [0, 40).
  for (auto [value, tier] : {std::pair{0.0f, 1}, {0.74f, 1}, {0.75f, 2}, {0.99f, 2}}) {
    // 0.74 times 40 is 29.6, still inside tier 1's 30, while 0.75 gives exactly 30 and falls to
    // tier 2. The second value, 0, takes the first card of the tier.
    engine::ScopedRandomScript draw({value, 0});
    // Each id starts with its tier's digit, so dividing by 10000 gives the tier.
    EXPECT_EQ(shop->GetRandomShopCard(shop->shopCardPool) / 10000, tier) << value;
  }

  engine::Random::InitState(3);
  int tier2 = 0;
  constexpr int kDraws = 4000;
  for (int i = 0; i < kDraws; ++i) {
    const int32_t id = shop->GetRandomShopCard(shop->shopCardPool);
    ASSERT_LT(id, 30000) << "tier 3 is above shop level 2";
    tier2 += id >= 20000;
  }
  // Over 4000 draws the share's standard deviation is about 0.007, so 0.03 leaves more than four
  // of them as room.
  EXPECT_NEAR(static_cast<double>(tier2) / kDraws, 0.25, 0.03);
}

TEST_F(ShopEconomyTest, ANoCardOfferStandsInWhenNoTierCanGiveOne) {
  StartRun(pref_keys::kModeNormal);
  shop->shopLevel = 0;
  EXPECT_EQ(shop->GetRandomShopCard(shop->shopCardPool), ShopConfig::kNoCard);
  shop->shopLevel = 1;
  // The weight of tier 1 is still 6, so the tier is chosen and then turns out to have no card.
  shop->shopCardPool[0].clear();  // every tier-1 card removed
  EXPECT_EQ(shop->GetRandomShopCard(shop->shopCardPool), ShopConfig::kNoCard);
  shop->RefreshShopCard();
  EXPECT_EQ(Offers(), IdList(3, ShopConfig::kNoCard));
  // With every weight at 0 there is no range to draw a tier from.
  shop->shopCardProb.fill(0);
  EXPECT_EQ(shop->GetRandomShopCard(shop->shopCardPool), ShopConfig::kNoCard);
}

TEST_F(ShopEconomyTest, PoolsEndAtTheFirstEmptyOrZeroCell) {
  EXPECT_EQ(shop->shopCardPool[0], kTier1);
  // 10060 stands behind the 0 cell and is not read, so tier 2 also weighs just 2.
  EXPECT_EQ(shop->shopCardPool[1], IdList({10040, 10050}));
  EXPECT_EQ(shop->shopCardProb, (std::array<int32_t, 6>{6, 2, 0, 0, 0, 0}));
}

TEST_F(ShopEconomyTest, RunStartRemovesInBattleModeOneOfTwoCardsPerTierAndNoCardByLeftoverBanKeys) {
  GameManager::config().shopRefreshList = Table(R"([
    ["star", "card1", "card2", "card3", "card4"],
    ["1", "10090", "10010", "10100", "10020"],
    ["2", "10100", "10030", "10090", "10040"],
    ["3", "10010", "10090", "10090", ""]
  ])");
  struct Case {
    std::string_view mode;
    std::vector<std::vector<int32_t>> pools;
  };
  // In tier 1 10100 comes after 10090 and goes; in tier 2 the order is reversed and 10090 goes.
  // Tier 3 holds 10090 twice and loses just the last copy.
  const Case cases[] = {
      {pref_keys::kModeNormal, {{10090, 10010, 10100, 10020}, {10100, 10030, 10090, 10040}, {10010, 10090, 10090}}},
      // the one of 10090 and 10100 nearer the end of each tier goes
      {pref_keys::kModeBattle, {{10090, 10010, 10020}, {10100, 10030, 10040}, {10010, 10090}}},
  };
  // Bans come only from the collection window's list, which has no room (tests/game/test_cards_window.cpp):
  // ban keys left in the preferences take nothing out.
  engine::PlayerPrefs::SetInt(pref_keys::NonuseCardsKey(1), 10010);
  engine::PlayerPrefs::SetInt(pref_keys::NonuseCardsKey(2), 10020);
  engine::PlayerPrefs::SetInt(pref_keys::NonuseCardsKey(4), 10040);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode));
    StartRun(c.mode);
    shop->RemoveNonuseCards();
    for (size_t t = 0; t < c.pools.size(); ++t) EXPECT_EQ(shop->shopCardPool[t], c.pools[t]) << "tier " << t + 1;
    // The battle mode's removal leaves three ids in tier 1, but its weight stays at 4.
    EXPECT_EQ(shop->shopCardProb[0], 4);  // weights as read
  }
}

TEST_F(ShopEconomyTest, HeldGradeTwoCardsTakeTheirFamiliesOutOfTheFilteredPool) {
  StartRun(pref_keys::kModeNormal);
  // The last digit is the grade: 10012 and 10032 are at grade two and take out 10010 and 10030,
  // while 10021 is at grade one and leaves 10020 in.
  shop->OwnCardsList = {10012, 10021, 10032};
  shop->SetShopCardPool_NotLv3();
  EXPECT_EQ(shop->shopCardPool_NotLv3[0], IdList({10020, 10230, 10500, 10490}));
  // The filter works on a copy; the full pool must stay complete for draws that do not use it.
  EXPECT_EQ(shop->shopCardPool[0], kTier1);
}

TEST_F(ShopEconomyTest, DrawnOffersAreRecordedButTheTutorialsFixedOnesAreNot) {
  StartRun(pref_keys::kModeNormal);
  {
    engine::ScopedRandomScript draws(Draws({10020, 10020, 10500}));
    shop->RefreshShopCard();
  }
  // The default of -1 tells a missing key from a recorded card, whose value is 0.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(pref_keys::CardRecordKey(10020), -1), 0);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(pref_keys::CardRecordKey(10500), -1), 0);

  engine::GameObject* camera = engine::GameObject::Create("Map Camera");
  camera->set_tag("MainCamera");
  camera->AddComponent<MapConfig>()->m_Layer = 2;  // read at once; the layer start never runs
  // Must come before StartRun, as it would otherwise delete the mode that StartRun stores.
  engine::PlayerPrefs::DeleteAll();
  StartRun(pref_keys::kModeTutorial);
  shop->RefreshShopCard();
  EXPECT_EQ(Offers(), IdList({10010, 10010, 10020, 30250}));
  // No test pool contains 30250, so a record of it could come only from the tutorial's fixed
  // offers.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(pref_keys::CardRecordKey(30250)));
}

TEST_F(ShopEconomyTest, TheTutorialExplainsEachLayer) {
  engine::GameObject* camera = engine::GameObject::Create("Map Camera");
  camera->set_tag("MainCamera");
  auto* driver = camera->AddComponent<MapConfig>();
  StartRun(pref_keys::kModeTutorial);
  driver->m_Layer = 3;
  shop->ShowShop();
  ASSERT_TRUE(shop->Explain_Window->activeSelf());
  // The first label is the title with the layer count, the second the explanation, so the test
  // depends on the order of the labels in the window.
  const std::vector<engine::Text*> labels = shop->Explain_Window->GetComponentsInChildren<engine::Text>(true);
  EXPECT_EQ(labels[0]->text(), LanguageRow(143) + " 3/5");
  EXPECT_EQ(labels[1]->text(),
            "1. The order of your cards determines the order skills are used.\n\n"
            "2. A skill will only activate after the previous one enters cooldown.\n\n"
            "3. There is a 1-second global cooldown between skill activations.");
  EXPECT_FALSE(shop->explain_Window_OnClick_Hint->activeSelf());
  EXPECT_FALSE(shop->cards_Button->activeSelf());
  EXPECT_TRUE(shop->goldBar_tutorial->activeSelf());
}

TEST_F(ShopEconomyTest, TheSpeedFactorCyclesAndOutlivesARunReset) {
  StartRun(pref_keys::kModeNormal);
  // Hides the fixture's Step function inside this test, so no frame can be stepped here by that
  // name.
  struct Step {
    int32_t factor;
    bool highlighted;
  };
  // Starts from factor 1 and goes once round: 2, 4, back to 1, then 2 again. The highlight is off
  // only at 1.
  for (Step step : {Step{2, true}, Step{4, true}, Step{1, false}, Step{2, true}}) {
    shop->OnClickTimeScale();
    EXPECT_EQ(shop->m_TimeScale, step.factor);
    EXPECT_EQ(shop->TimeScale_Text->text(), "\u00D7" + std::to_string(step.factor));
    EXPECT_EQ(shop->TimeScale_Hint->activeSelf(), step.highlighted);
  }
  EXPECT_EQ(engine::Time::timeScale(), 1);  // no fight: it waits for the next fight start

  GameManager::config().startFighting = true;
  // The factor stood at 2, so this click makes it 4.
  shop->OnClickTimeScale();
  EXPECT_EQ(engine::Time::timeScale(), 4);  // in a fight at once

  StartRun(pref_keys::kModeNormal);
  EXPECT_EQ(shop->m_TimeScale, 4);
}

TEST_F(ShopEconomyTest, RevivesStayBetweenNoneAndTheMaximum) {
  StartRun(pref_keys::kModeNormal);
  shop->Revive_Use();
  EXPECT_EQ(shop->reviveNum, 0);
  // Five are added but three is the most that can be held.
  for (int i = 0; i < 5; ++i) shop->ReviveADD();
  EXPECT_EQ(shop->reviveNum, 3);
  shop->Revive_Use();
  EXPECT_EQ(shop->reviveNum, 2);
  EXPECT_EQ(ShopConfig::Slots(shop->reviveIcon).size(), 2u);
}

TEST_F(ShopEconomyTest, TheGoldBarShowsGoldPipsAndPricesInTheirColours) {
  StartRun(pref_keys::kModeNormal);
  struct Case {
    int32_t gold, cap;
    size_t pips, capPips;
    const char* refresh;
    const char* levelUp;
  };
  // A price turns red when the gold does not cover it: 3 gold pay for a refresh at 1 but not for a
  // level-up at 4. Both groups stop at ten pips, so 12 of 14 shows ten and ten.
  const Case cases[] = {
      {0, 10, 0, 10, "<color=#FF0000>1</color>", "<color=#FF0000>4</color>"},
      {3, 10, 3, 10, "<color=#FFFFFF>1</color>", "<color=#FF0000>4</color>"},
      {12, 14, 10, 10, "<color=#FFFFFF>1</color>", "<color=#FFFFFF>4</color>"},
  };
  // Counts the active pips, since pips that are not needed are hidden and stay in the group.
  auto shown = [](const engine::Ref<engine::GameObject>& group) {
    size_t n = 0;
    for (engine::Transform* pip : group->transform()->children()) n += pip->gameObject()->activeSelf();
    return n;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gold);
    shop->myGold = c.gold;
    shop->myGoldMax = c.cap;
    shop->SetGoldBar();
    EXPECT_EQ(shop->goldNum->text(), std::to_string(c.gold) + "/" + std::to_string(c.cap));
    EXPECT_EQ(shop->goldNum_New->text(), std::to_string(c.gold));
    EXPECT_EQ(shown(shop->goldGroup), c.pips);
    EXPECT_EQ(shown(shop->maxGoldGroup), c.capPips);
    EXPECT_EQ(shop->refreshGold->text(), c.refresh);
    EXPECT_EQ(shop->updateGold->text(), c.levelUp);
  }
}

TEST_F(ShopEconomyTest, ARunResetClearsTheRunButKeepsTheOffers) {
  StartRun(pref_keys::kModeNormal);
  shop->Refresh();
  shop->UpdateShop();
  shop->ReviveADD();
  shop->Frozen();
  // Puts one card in each row, taken from the pool that belongs to the row, so the reset has
  // something to clear in both.
  for (const auto* row : {&shop->myCards, &shop->headCards})
    SlotWidget<CardWidget>(ShopConfig::TakeSlot(*row == shop->myCards ? "MyCard" : "HeadCard", *row))->ID = 10010;
  shop->OwnCardsList = {10010, 10010};

  StartRun(pref_keys::kModeNormal);
  EXPECT_EQ(shop->shopLevel, 1);
  EXPECT_EQ(shop->shopExp, 0);
  EXPECT_EQ(shop->myGold, 0);
  EXPECT_EQ(shop->reviveNum, 0);
  EXPECT_FALSE(shop->frozen);
  EXPECT_TRUE(shop->OwnCardsList.empty());
  EXPECT_TRUE(ShopConfig::Slots(shop->myCards).empty());
  EXPECT_TRUE(ShopConfig::Slots(shop->headCards).empty());
  EXPECT_EQ(Offers().size(), 3u);
}

TEST_F(ShopEconomyTest, RowsLaySlotsOutLeftToRightWithinTheirWidth) {
  for (int count : {3, 25}) {
    SCOPED_TRACE(count);
    // Destroyed slots leave at the end of a frame, so the step after the loop is needed before the
    // new ones are laid out.
    for (engine::GameObject* slot : ShopConfig::Slots(shop->headCards)) engine::Object::Destroy(slot);
    Step();
    for (int i = 0; i < count; ++i) ShopConfig::TakeSlot("HeadCard", shop->headCards);
    Step();
    const engine::RectF row = ui::RectOf(shop->headCards.get())->GetWorldRect();
    // Starts a little left of the row, so a first card exactly on the row's edge passes the strict
    // comparison below.
    float lastX = row.x - 1;
    for (engine::GameObject* slot : ShopConfig::Slots(shop->headCards)) {
      const engine::RectF card = ui::RectOf(slot)->GetWorldRect();
      EXPECT_GT(card.x, lastX);
      EXPECT_GE(card.x, row.x - 0.01f);
      EXPECT_LE(card.x + card.w, row.x + row.w + 0.01f);
      lastX = card.x;
    }
  }
}

TEST_F(ShopEconomyTest, TheHerosRecordRaisesTheGoldCapAndCanKeepFinishedFamiliesOut) {
  StartRun(pref_keys::kModeNormal);
  StatusInfo& hero = Hero();
  // Adds to the level's cap: 10 + 3 = 13, and the layer's income fills the gold up to that.
  hero.goldMax = 3;
  // 0 makes the shop draw from the filtered pool and 1 from the full one.
  hero.refreshOwnCard = 0;
  shop->OwnCardsList = {10012, 10022, 10032, 10232, 10502};  // five tier-1 families finished
  shop->Refresh();
  EXPECT_EQ(shop->myGoldMax, 13);
  EXPECT_EQ(shop->myGold, 13);
  EXPECT_EQ(Offers(), IdList(3, 10490));  // the one family left

  hero.refreshOwnCard = 1;
  shop->timer = 0;
  shop->RefreshShop();
  // Three draws from six cards could all be 10490 by chance, once in 216; the fixed seed keeps the
  // outcome the same on every run.
  EXPECT_NE(Offers(), IdList(3, 10490));  // drawn from the whole pool again (seeded)
}

TEST_F(ShopEconomyTest, TheShopShowsTheGoldBarAndButtonsOfItsMode) {
  struct Case {
    std::string_view mode;
    // A pointer to the member, so the loop can go through all four bars and compare each with the
    // one this mode should show.
    engine::Ref<engine::GameObject> ShopConfig::*goldBar;
    bool speed, cards, records;
  };
  const Case cases[] = {
      {pref_keys::kModeNormal, &ShopConfig::goldBar, true, true, false},
      {pref_keys::kModeFast, &ShopConfig::goldBar_New, true, true, true},
      {pref_keys::kModeBattle, &ShopConfig::goldBar_battle, true, true, true},
      {pref_keys::kModeTutorial, &ShopConfig::goldBar_tutorial, false, false, true},
  };
  const auto bars = {&ShopConfig::goldBar, &ShopConfig::goldBar_New, &ShopConfig::goldBar_battle,
                     &ShopConfig::goldBar_tutorial};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode));
    StartRun(c.mode);
    // Hides everything first, so whatever is active after ShowShop was shown by ShowShop.
    shop->ConcealShop();
    shop->ConcealShopUI();
    shop->cards_Button->SetActive(true);  // the two buttons that only some modes hide
    shop->viewArchive_Button->SetActive(true);
    shop->ShowShop();
    // Exactly one bar may be active; the other three must stay hidden.
    for (auto bar : bars) EXPECT_EQ((shop->*bar)->activeSelf(), bar == c.goldBar);
    EXPECT_EQ(shop->TimeScale->activeSelf(), c.speed);
    EXPECT_EQ(shop->cards_Button->activeSelf(), c.cards);
    EXPECT_EQ(shop->viewArchive_Button->activeSelf(), c.records);
    for (const auto* shown : {&shop->shop, &shop->startGame, &shop->shopCards, &shop->myCards, &shop->headCards,
                              &shop->layer, &shop->areaGuide_MyCards, &shop->areaGuide_HeadCards})
      EXPECT_TRUE((*shown)->activeSelf());
    EXPECT_FALSE(shop->reviveIcon->activeSelf());

    shop->ConcealShop();  // the fight starts
    for (auto bar : bars) EXPECT_FALSE((shop->*bar)->activeSelf());
    for (const auto* hidden : {&shop->shop, &shop->startGame, &shop->shopCards, &shop->myCards, &shop->headCards})
      EXPECT_FALSE((*hidden)->activeSelf());
  }
}

}  // namespace
}  // namespace game
