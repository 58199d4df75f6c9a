// Card gain: three equal cards merge into the next grade (twice in one gain at most) and the result arrives on
// the bench; the card record keeps the highest grade seen; the hero's level and skills follow the deployed
// row; a reward card opens a choice of four cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/io/prefs.h"
#include "engine/ui/event_system.h"
#include "game/data/game_manager.h"
#include "game/run/cards/shop_card.h"
#include "game/run/cards/three_even_card.h"
#include "game/run/shop_actions.h"
#include "game/run/shop_config.h"
#include "support/shop_object.h"
#include "support/shop_rows.h"

namespace game {
namespace {

using engine::PlayerPrefs;
using IdList = std::vector<int32_t>;

// Cards of the shipped tables: 10040 (2 stars), 10070 (3 stars), 30390 ("equilibriumLevel"), rewards 9002x.
constexpr int32_t kTwoStar = 10040, kThreeStar = 10070, kEquilibrium = 30390, kReward = 90020;

// Adds nothing to the shared rows fixture. It exists so that these tests form a suite of their
// own, while RewardChoiceTest below extends the same base with card pools.
class CardGainTest : public testing::ShopRowsTest {};

// The three copies come from three places: one deployed, one on the bench and one bought. The
// grade is the last digit of an id, so 10040 merges into 10041. The unrelated 10070 shows that the
// merge takes only its own family out of the row.
TEST_F(CardGainTest, ThirdCopyMergesFromBothRowsOntoTheBenchAfterOneSecond) {
  Deployed(kThreeStar);
  Deployed(kTwoStar);
  OnBench(kTwoStar);
  engine::GameObject* offer = Offer(kTwoStar);

  ASSERT_EQ(ShopActions::BuyToBench(*shop, offer), ShopActionResult::Done);

  // Ownership changes at once, before the card can be seen: the copies leave the list and 10041 is
  // appended behind 10070. Until the delay is over the list therefore holds a card that no slot
  // shows.
  EXPECT_EQ(shop->OwnCardsList, IdList({kThreeStar, kTwoStar + 1}));
  EXPECT_EQ(Ids(shop->myCards), IdList({kThreeStar}));  // the row is one card shorter at once
  EXPECT_TRUE(Ids(shop->headCards).empty());              // the merged card is still on its way
  // The record's key is the family's grade 0 id and its value is the grade reached, here 1 for
  // 10041. The default of -1 tells a family without a key from one recorded at grade 0.
  EXPECT_EQ(PlayerPrefs::GetInt("10040", -1), 1);
  EXPECT_GE(shop->timer, 1.0f);

  // The two waits bracket the one second delay: nothing has landed after 0.9 s, and the card is
  // there after 1.1 s. The margins keep the test independent of the exact frame on which the delay
  // ends.
  RunFor(0.9);
  EXPECT_TRUE(Ids(shop->headCards).empty());
  RunFor(0.2);
  EXPECT_EQ(Ids(shop->headCards), IdList({kTwoStar + 1}));
  EXPECT_EQ(ShopConfig::Slots(shop->headCards)[0]->transform()->localScale(), engine::Vector3::one());
  // The three copies flew away and went back to their pools: nothing of them is left on the shop object.
  for (engine::Transform* child : shop->transform()->children())
    EXPECT_EQ(ShopConfig::SlotCardId(child->gameObject()), 0) << child->gameObject()->name();
}

// The bought 10040 completes a trio with the bench copy and the deployed one. The resulting 10041
// completes a second trio with the two already on the bench, which gives 10042. Five cards so
// become one.
TEST_F(CardGainTest, TwoMergesInOneGainGiveOneGradeTwoCard) {
  OnBench(kTwoStar + 1);
  OnBench(kTwoStar + 1);
  OnBench(kTwoStar);
  Deployed(kTwoStar);

  ASSERT_EQ(ShopActions::BuyToBench(*shop, Offer(kTwoStar)), ShopActionResult::Done);
  // One wait is enough for both merges, because the second does not add a delay of its own.
  RunFor(1.1);

  EXPECT_EQ(shop->OwnCardsList, IdList({kTwoStar + 2}));
  EXPECT_EQ(Ids(shop->headCards), IdList({kTwoStar + 2}));
  EXPECT_TRUE(Ids(shop->myCards).empty());
  EXPECT_EQ(PlayerPrefs::GetInt("10040", -1), 2);
}

// Three equal cards are not enough at the top grade: 10042 has no successor, so all three copies
// stay owned and on the bench.
TEST_F(CardGainTest, GradeTwoCardsNeverMerge) {
  OnBench(kTwoStar + 2);
  OnBench(kTwoStar + 2);
  PutOnBench(kTwoStar + 2);
  // This call and the placing above together account for one more bench slot and one more owned
  // entry, so the count below must be exactly three.
  shop->ObtainNewCard(kTwoStar + 2);

  EXPECT_EQ(std::count(shop->OwnCardsList.begin(), shop->OwnCardsList.end(), kTwoStar + 2), 3);
  EXPECT_EQ(Ids(shop->headCards), IdList({kTwoStar + 2, kTwoStar + 2, kTwoStar + 2}));
  // The lock belongs to a merge. A gain without one leaves the timer untouched, so the player can
  // act again immediately.
  EXPECT_EQ(shop->timer, 0);
}

TEST_F(CardGainTest, TheMergeLockRefusesTheNextActionForOneSecond) {
  OnBench(kTwoStar);
  OnBench(kTwoStar);
  ASSERT_EQ(ShopActions::BuyToBench(*shop, Offer(kTwoStar)), ShopActionResult::Done);
  engine::GameObject* next = Offer(kThreeStar);
  // Read after the first purchase, so that its price does not enter the comparison below.
  const int32_t gold = shop->myGold;

  RunFor(0.9);
  // A refusal must have no side effects: the gold is unchanged and the offer stays in the shop
  // row, which is why the same object can be bought once the lock has run out.
  EXPECT_EQ(ShopActions::BuyToBench(*shop, next), ShopActionResult::Locked);
  EXPECT_EQ(shop->myGold, gold);
  EXPECT_EQ(Ids(shop->shopCards), IdList({kThreeStar}));

  RunFor(0.2);
  EXPECT_EQ(ShopActions::BuyToBench(*shop, next), ShopActionResult::Done);
}

// Recording 10071 and then 10070 leaves the value at 1, since a lower grade does not overwrite a
// higher one.
TEST_F(CardGainTest, TheCardRecordKeepsTheHighestGradeOfAFamily) {
  shop->RecordCards(kThreeStar + 1);
  shop->RecordCards(kThreeStar);
  EXPECT_EQ(PlayerPrefs::GetInt("10070", -1), 1);
  shop->RecordCards(kTwoStar);
  EXPECT_EQ(PlayerPrefs::GetInt("10040", -1), 0);  // a family seen at grade 0 has its key
}

// A deployed row and the hero level it must give.
struct LevelCase {
  std::vector<int32_t> row;
  int32_t level;
};

// Each card weighs its stars times (grade + 1). 10040 gives 2 x 1 and 10071 gives 3 x 2, so the
// second case is 8. With the grade 2 equilibrium card the weights become 5, 10 and 15, together
// 30. An empty row still gives level 1.
TEST_F(CardGainTest, TheHeroLevelIsTheStarWeightOfTheDeployedRow) {
  const LevelCase cases[] = {
      {{}, 1},
      {{kTwoStar, kThreeStar + 1}, 2 + 6},
      // An "equilibriumLevel" card of grade 2 makes every starred card weigh 5 x (grade + 1).
      {{kTwoStar, kThreeStar + 1, kEquilibrium + 2}, 5 + 10 + 15},
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.level);
    // Empties the row left by the previous case, whose cards would otherwise count towards this
    // level.
    for (engine::GameObject* slot : ShopConfig::Slots(shop->myCards)) ReturnSlot("MyCard", slot);
    for (int32_t id : c.row) Deployed(id);
    shop->ResetSkill();
    EXPECT_EQ(shop->starLevel, c.level);
    EXPECT_EQ(shop->playerImage_Level->text(), "Lv:" + std::to_string(c.level));
  }
}

TEST_F(CardGainTest, TheHeroFightsWithItsOwnSkillsThenTheRowFromItsFirstCard) {
  StatusInfo& hero = Hero(100);
  // Copied before any card is deployed, as the baseline that the later skill lists are built on.
  const std::vector<int32_t> own = hero.GetSkillsList();

  shop->ResetSkill();
  EXPECT_EQ(hero.skillsList, own);
  EXPECT_EQ(hero.currentLevel, 1);

  Deployed(kTwoStar);
  Deployed(kThreeStar);
  // Set before the reset, because ResetSkill is the step that hands the shop's talents to the
  // hero.
  shop->talentList = {1};
  shop->ResetSkill();
  std::vector<int32_t> expected = own;
  // The row was deployed as 10040, 10070 but is appended in reverse. A choice that starts from the
  // end of the list then meets the row's first card first.
  expected.insert(expected.end(), {kThreeStar, kTwoStar});  // the skill choice starts from the end
  EXPECT_EQ(hero.skillsList, expected);
  EXPECT_EQ(hero.talentList, shop->talentList);
  EXPECT_EQ(hero.currentLevel, 2 + 3);  // every friend fights at the row's level
}

// Fills only one tier with four known cards, so that the random draws can be checked against a
// short list.
class RewardChoiceTest : public testing::ShopRowsTest {
 protected:
  void SetUp() override {
    ShopRowsTest::SetUp();
    // The pools are indexed by tier - 1, so tier 2 sits at index 1. It is the tier of reward
    // 90020, whose last two digits are tier and grade.
    shop->shopCardPool.assign(6, {});
    shop->shopCardPool[1] = {10040, 10050, 10060, 10180};  // tier 2
    // Both pools start equal, so a test gets the same cards whichever one the hero's record
    // selects, unless it changes one of them itself.
    shop->shopCardPool_NotLv3 = shop->shopCardPool;
  }
  // Reads the ids in child order, which the tests compare position by position with
  // threeEvenChoices.
  std::vector<int32_t> Shown() const {
    std::vector<int32_t> ids;
    for (engine::Transform* child : shop->threeEven_Window->transform()->children())
      ids.push_back(child->gameObject()->GetComponent<ThreeEvenCard>()->ID);
    return ids;
  }
};

struct RewardCase {
  int32_t deployed;
  int32_t shopLevel;
  int32_t reward;  // 0: none
};

// The reward's tier is the shop level plus one, at most 6, and its grade is one below the deployed
// card's. Deploying 10042 at shop level 5 gives tier 6 and grade 1, so 90061; level 6 gives the
// same id. A grade 0 card leaves no reward.
TEST_F(RewardChoiceTest, DeployingAMergedCardLeavesARewardOneTierUpAndOneGradeDown) {
  const RewardCase cases[] = {
      {kTwoStar + 1, 1, 90020},
      {kTwoStar + 2, 5, 90061},
      {kTwoStar + 2, 6, 90061},  // the tier stops at 6
      {kTwoStar, 1, 0},
  };
  for (const RewardCase& c : cases) {
    SCOPED_TRACE(c.deployed);
    // The cases share one shop, so the row, the owned cards and the input lock are reset first. A
    // lock still running from the previous deployment would refuse this one.
    for (engine::GameObject* slot : ShopConfig::Slots(shop->myCards)) ReturnSlot("MyCard", slot);
    shop->OwnCardsList.clear();
    shop->timer = 0;
    shop->shopLevel = c.shopLevel;
    engine::GameObject* bench = OnBench(c.deployed);

    ASSERT_EQ(ShopActions::Deploy(*shop, bench, 0), ShopActionResult::Done);

    EXPECT_EQ(Ids(shop->myCards), IdList({c.deployed}));
    if (c.reward == 0) {
      EXPECT_TRUE(Ids(shop->headCards).empty());
      EXPECT_EQ(shop->OwnCardsList, IdList({c.deployed}));
    } else {
      ASSERT_EQ(Ids(shop->headCards), IdList({c.reward}));
      // The reward remembers which merged card it came from. The choice needs this later to offer
      // that card's family in its fourth place.
      EXPECT_EQ(SlotWidget<HeadCard>(ShopConfig::Slots(shop->headCards)[0])->threeEven_ID, c.deployed);
      EXPECT_EQ(shop->OwnCardsList, IdList({c.deployed, c.reward}));
      // Clears the bench for the next case; the last one expects to find it empty.
      ReturnSlot("HeadCard", ShopConfig::Slots(shop->headCards)[0]);
    }
  }
}

// The first three cards are drawn from tier 2. The fourth is the source 10071 brought to the
// reward's grade 0, which is 10070.
TEST_F(RewardChoiceTest, AGradeZeroRewardOffersThreeTierCardsAndTheSourceFamily) {
  engine::GameObject* reward = OnBench(kReward, kThreeStar + 1);

  ASSERT_EQ(ShopActions::ConsumeReward(*shop, reward), ShopActionResult::Done);

  EXPECT_TRUE(shop->threeEven_Window->activeSelf());
  EXPECT_TRUE(Ids(shop->headCards).empty());
  EXPECT_TRUE(shop->OwnCardsList.empty());  // the reward card is used up
  const std::vector<int32_t> shown = Shown();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(std::vector<int32_t>(shop->threeEvenChoices.begin(), shop->threeEvenChoices.end()), shown);
  // The draw is random, so the test checks membership and distinctness instead of fixed ids.
  const std::set<int32_t> tier(shop->shopCardPool[1].begin(), shop->shopCardPool[1].end());
  const std::set<int32_t> drawn(shown.begin(), shown.begin() + 3);
  EXPECT_EQ(drawn.size(), 3u);  // no repeats
  for (int32_t id : drawn) EXPECT_TRUE(tier.count(id)) << id;
  EXPECT_EQ(shown[3], kThreeStar);
}

TEST_F(RewardChoiceTest, AHeroThatMayNotMeetFinishedFamiliesChoosesWithoutThem) {
  // Only the restricted pool is cut down to one card; the full pool keeps four. Seeing 10050 once
  // and placeholders after it shows which pool was used.
  shop->shopCardPool_NotLv3[1] = {10050};
  Hero(100).refreshOwnCard = 0;
  shop->ResetSkill();  // the controller fetches the hero's record
  shop->ShowThreeEven_Window(kReward, 0);
  EXPECT_EQ(Shown(), IdList({10050, 10000, 10000, 10000}));
}

TEST_F(RewardChoiceTest, AnExhaustedTierOffersTheNoCardOfTheGrade) {
  shop->shopCardPool[1].clear();
  shop->shopCardPool_NotLv3[1].clear();
  // A grade 1 reward with both pools empty and no source card (0). The placeholder carries the
  // reward's grade in its last digit, hence 10001 in all four places instead of 10000.
  shop->ShowThreeEven_Window(kReward + 1, 0);
  EXPECT_EQ(Shown(), IdList({10001, 10001, 10001, 10001}));
}

TEST_F(RewardChoiceTest, TakingAChoicePutsItOnTheBenchAndClosesTheWindow) {
  shop->ShowThreeEven_Window(kReward, kTwoStar + 1);
  // Noted before the choice is taken, since the draw is random and the window closes with it.
  const int32_t chosen = shop->threeEvenChoices[1];

  ASSERT_EQ(ShopActions::ChooseReward(*shop, 1), ShopActionResult::Done);

  EXPECT_EQ(Ids(shop->headCards), IdList({chosen}));
  EXPECT_EQ(shop->OwnCardsList, IdList({chosen}));
  EXPECT_FALSE(shop->threeEven_Window->activeSelf());
  // With the window closed, a repeated choice is refused, so one reward cannot yield two cards.
  EXPECT_EQ(ShopActions::ChooseReward(*shop, 1), ShopActionResult::NotAllowed);  // nothing open any more
  EXPECT_EQ(Ids(shop->headCards), IdList({chosen}));
}

TEST_F(RewardChoiceTest, AClickOnAChoiceCardTakesIt) {
  shop->ShowThreeEven_Window(kReward, 0);
  Step();  // the choice cards start
  auto* card = shop->threeEven_Window->transform()->GetChild(2)->gameObject()->GetComponent<ThreeEvenCard>();
  const int32_t chosen = card->ID;
  card->OnClick();
  EXPECT_EQ(Ids(shop->headCards), IdList({chosen}));
}

// The shop object as the loading scene builds it: its offers freeze visibly and a click on a reward choice
// takes that card.
using ShopObjectCardsTest = testing::ShopObjectTest;

// Freeze is a toggle: the first call shows the overlay on every offer and the second takes it
// away.
TEST_F(ShopObjectCardsTest, FrozenOffersShowTheirOverlay) {
  shop->Refresh();
  const std::vector<engine::GameObject*> offers = ShopConfig::Slots(shop->shopCards);
  // Without this check an empty shop row would let both loops pass without testing anything.
  ASSERT_FALSE(offers.empty());
  ShopActions::Freeze(*shop);
  for (engine::GameObject* offer : offers) EXPECT_TRUE(SlotWidget<ShopCard>(offer)->frozen->activeSelf());
  ShopActions::Freeze(*shop);
  for (engine::GameObject* offer : offers) EXPECT_FALSE(SlotWidget<ShopCard>(offer)->frozen->activeSelf());
}

TEST_F(ShopObjectCardsTest, AMergeResultLandsInTheBenchAtItsSize) {
  shop->myGold = 20;
  shop->myCardNum = 3;
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* offer = ShopConfig::TakeSlot("ShopCard", shop->shopCards);
    // The id is written by hand so that three equal cards are certain, whatever a refresh would
    // have drawn.
    SlotWidget<ShopCard>(offer)->ID = kTwoStar;
    ASSERT_EQ(ShopActions::BuyToRow(*shop, offer, 0), ShopActionResult::Done);
    RunFor(0.125);  // the drop's lock
  }
  // Together with the last 0.125 s of the loop, 1.125 s have passed since the third purchase, just
  // over the merge delay.
  RunFor(1.0);
  const std::vector<engine::GameObject*> bench = ShopConfig::Slots(shop->headCards);
  ASSERT_EQ(bench.size(), 1u);
  EXPECT_EQ(ShopConfig::SlotCardId(bench[0]), kTwoStar + 1);
  EXPECT_EQ(bench[0]->transform()->localScale(), engine::Vector3::one());
  EXPECT_TRUE(ShopConfig::Slots(shop->myCards).empty());
}

// Covers the whole path from the pointer to the bench, whereas the test above on a choice card
// calls its handler directly.
TEST_F(ShopObjectCardsTest, AClickOnARewardChoiceTakesThatCard) {
  shop->ShowThreeEven_Window(kReward, kThreeStar + 1);
  Step();  // the choice cards start and bind their buttons
  engine::GameObject* choice = shop->threeEven_Window->transform()->GetChild(1)->gameObject();
  const int32_t chosen = choice->GetComponent<ThreeEvenCard>()->ID;

  ASSERT_TRUE(engine::EventSystem::current()->SimulateClick(choice));
  Step(3);

  EXPECT_EQ(testing::RowIds(shop->headCards), IdList({chosen}));
  EXPECT_FALSE(shop->threeEven_Window->activeSelf());
}

}  // namespace
}  // namespace game
