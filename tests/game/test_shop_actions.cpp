// The shop actions: what a card drop or a shop button does, and what it refuses (with its hint) without
// changing anything.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/io/prefs.h"
#include "engine/ui/text.h"
#include "game/data/game_manager.h"
#include "game/data/my_read_csv.h"
#include "game/meta/pref_keys.h"
#include "game/run/battle_match.h"
#include "game/run/cards/skill_card.h"
#include "game/run/shop_actions.h"
#include "game/run/shop_config.h"
#include "support/shop_rows.h"

namespace game {
namespace {

using IdList = std::vector<int32_t>;

// In these tests kCard + 1 stands for the merged form of kCard, so the ids here are the unmerged
// ones.
constexpr int32_t kCard = 10040, kOther = 10070, kThird = 10050;
constexpr int32_t kTreasure = 30711;  // "treasures", "property1" 6
// The card that opens the choice window when dropped. OnBench takes the card it was earned with as
// a second argument, here kCard + 1.
constexpr int32_t kReward = 90020;

class ShopActionsTest : public testing::ShopRowsTest {
 protected:
  // What an action could change: the rows, the held cards and the gold.
  struct Snapshot {
    // Ids in slot order, so comparing two snapshots also catches a card that only changed its
    // place.
    IdList offers, deployed, bench, held;
    int32_t gold;
    // The defaulted comparison covers the fields declared here; a field added to Snapshot is
    // compared by the refusal test without further changes.
    bool operator==(const Snapshot&) const = default;
  };
  // Copies ids and gold out of the shop, so a snapshot does not follow later changes. The
  // initializers must stay in the order of the Snapshot fields.
  Snapshot Take() const {
    return {Ids(shop->shopCards), Ids(shop->myCards), Ids(shop->headCards), shop->OwnCardsList, shop->myGold};
  }
  std::string HintText() const { return shop->hint->GetComponent<engine::Text>()->text(); }
  // Takes the expected hint from the loaded Language table in the configured language, so the
  // tests do not depend on the wording.
  static std::string LanguageRow(int32_t row) {
    const GameManager& config = GameManager::config();
    return MyReadCSV::FindInList(config.languageList, row, config.language);
  }
};

TEST_F(ShopActionsTest, BuyingOntoTheBenchCostsTheCardPrice) {
  engine::GameObject* offer = Offer(kCard);
  // A second offer that must stay, which shows that the purchase takes out just the slot it was
  // given.
  Offer(kOther);

  ASSERT_EQ(ShopActions::BuyToBench(*shop, offer), ShopActionResult::Done);

  EXPECT_EQ(shop->myGold, 10 - 3);
  EXPECT_EQ(Ids(shop->shopCards), IdList({kOther}));
  EXPECT_EQ(Ids(shop->headCards), IdList({kCard}));
  EXPECT_EQ(shop->OwnCardsList, IdList({kCard}));
  // A purchase also starts the input lock. Only a lower bound is checked, so a longer lock would
  // pass too.
  EXPECT_GE(shop->timer, 0.1f);
}

TEST_F(ShopActionsTest, BuyingIntoTheRowPlacesTheCardBeforeTheGivenSlot) {
  Deployed(kCard);
  Deployed(kOther);

  // Slot 1 is the place of kOther in a row of two, so the new card ends up between the two and
  // pushes kOther to slot 2.
  ASSERT_EQ(ShopActions::BuyToRow(*shop, Offer(kThird), 1), ShopActionResult::Done);

  EXPECT_EQ(Ids(shop->myCards), IdList({kCard, kThird, kOther}));
  EXPECT_EQ(shop->myGold, 7);
  EXPECT_TRUE(Ids(shop->shopCards).empty());
  // One addend for each card in the row; kCard alone gives 2, as the fight start test below shows.
  EXPECT_EQ(shop->starLevel, 2 + 3 + 2);  // the hero is rebuilt after the drop
}

// Every case starts from one offer, one deployed card and one bench card, changes one condition,
// and then expects the refusal, the same snapshot, the same lock and the right hint.
TEST_F(ShopActionsTest, RefusalsChangeNothing) {
  // These look a slot up when they are called. The cases are built before the loop sets the shop
  // up anew, so a slot pointer stored in the table would belong to an earlier setup.
  auto offer = [this] { return Slot(shop->shopCards); };
  auto deployed = [this] { return Slot(shop->myCards); };
  auto bench = [this] { return Slot(shop->headCards); };
  // arrange runs after the three cards are placed and before the snapshot; act is the refused
  // action itself.
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::function<ShopActionResult()> act;
    ShopActionResult expected;
    int32_t hintRow = 0;  // the Language row the hint shows; 0: no hint
  };
  // The numbers sit right at the limits: 2 gold against a price of 3, 1 + 14 bench cards for a
  // full bench of 15, and a row length of 1 with one card deployed. A full row shows hint 8 while
  // the shop can still level up and hint 9 at the highest level.
  const Case cases[] = {
      {"an offer with too little gold", [&] { shop->myGold = 2; },
       [&] { return ShopActions::BuyToBench(*shop, offer()); }, ShopActionResult::NoGold, 7},
      {"a full bench", [&] { for (int i = 1; i < 15; ++i) OnBench(kOther); },
       [&] { return ShopActions::BuyToBench(*shop, offer()); }, ShopActionResult::BenchFull, 10},
      {"an offer into a full row", [&] { shop->myCardNum = 1; },
       [&] { return ShopActions::BuyToRow(*shop, offer(), 0); }, ShopActionResult::RowFull, 8},
      {"a bench card into a full row", [&] { shop->myCardNum = 1; },
       [&] { return ShopActions::Deploy(*shop, bench(), 0); }, ShopActionResult::RowFull, 8},
      {"a full row at the highest shop level",
       [&] {
         shop->myCardNum = 1;
         shop->shopLevel = ShopConfig::kMaxShopLevel;
       },
       [&] { return ShopActions::Deploy(*shop, bench(), 0); }, ShopActionResult::RowFull, 9},
      {"a bench slot bought", [] {}, [&] { return ShopActions::BuyToBench(*shop, bench()); },
       ShopActionResult::NotAllowed},
      {"an offer deployed", [] {}, [&] { return ShopActions::Deploy(*shop, offer(), 0); },
       ShopActionResult::NotAllowed},
      {"a caption of the offer row bought",
       [&] { engine::GameObject::Create("Caption", shop->shopCards->transform())->transform()->SetAsFirstSibling(); },
       [&] { return ShopActions::BuyToBench(*shop, offer()); }, ShopActionResult::NotAllowed},
      {"an offer sold", [] {}, [&] { return ShopActions::Sell(*shop, offer()); }, ShopActionResult::NotAllowed},
      {"an ordinary card consumed", [] {}, [&] { return ShopActions::ConsumeReward(*shop, bench()); },
       ShopActionResult::NotAllowed},
      {"a drop while the lock runs", [&] { shop->timer = 0.05f; },
       [&] { return ShopActions::Sell(*shop, bench()); }, ShopActionResult::Locked},
      {"a reorder while the lock runs", [&] { shop->timer = 0.05f; },
       [&] { return ShopActions::Reorder(*shop, deployed(), 1); }, ShopActionResult::Locked},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // GoogleTest has already called SetUp once and calls TearDown once more after the body. The
    // fixture must therefore bear a second SetUp at the start and a second TearDown at the end.
    SetUp();
    Offer(kThird);
    Deployed(kCard);
    OnBench(kOther);
    c.arrange();
    // Taken after arrange, so what the case itself changed counts as the starting state.
    const Snapshot before = Take();
    // The lock is not part of Snapshot. No frame passes before it is compared, so exact equality
    // holds unless the refusal itself touches the timer.
    const float lock = shop->timer;
    EXPECT_EQ(c.act(), c.expected);
    EXPECT_TRUE(Take() == before);
    EXPECT_EQ(shop->timer, lock);
    // The fresh setup starts without a hint, so an active one can only come from this case's
    // action.
    EXPECT_EQ(shop->hint->activeSelf(), c.hintRow != 0);
    if (c.hintRow != 0) {
      EXPECT_EQ(HintText(), LanguageRow(c.hintRow));
    }
    TearDown();
  }
}

TEST_F(ShopActionsTest, TheButtonsSayWhetherTheShopTookTheGold) {
  struct Case {
    const char* what;
    // Both buttons share this signature, which lets one table drive them through a plain function
    // pointer.
    ShopActionResult (*press)(ShopConfig&);
    int32_t gold, level;
    float lock;
    ShopActionResult expected;
  };
  // Refreshing costs 1 gold and levelling up 4, so 0 and 3 gold are each one short.
  const Case cases[] = {
      {"refresh", ShopActions::Refresh, 10, 1, 0, ShopActionResult::Done},
      {"refresh without gold", ShopActions::Refresh, 0, 1, 0, ShopActionResult::NoGold},
      {"refresh while locked", ShopActions::Refresh, 10, 1, 0.05f, ShopActionResult::Locked},
      {"level up", ShopActions::LevelUp, 10, 1, 0, ShopActionResult::Done},
      {"level up without gold", ShopActions::LevelUp, 3, 1, 0, ShopActionResult::NoGold},
      {"level up at the highest level", ShopActions::LevelUp, 10, ShopConfig::kMaxShopLevel, 0,
       ShopActionResult::NotAllowed},
  };
  // The shop is not set up again here, so each case must write gold, level and lock itself; a
  // successful press before it would otherwise leave its lock behind.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shop->myGold = c.gold;
    shop->shopLevel = c.level;
    shop->timer = c.lock;
    EXPECT_EQ(c.press(*shop), c.expected);
    // Compares two truth values: the gold must fall when the result is Done and must not fall
    // otherwise.
    EXPECT_EQ(shop->myGold < c.gold, c.expected == ShopActionResult::Done);
  }
}

TEST_F(ShopActionsTest, DeployingMovesABenchCardIntoTheRowAndKeepsTheHeldCards) {
  Deployed(kCard);
  engine::GameObject* bench = OnBench(kOther);

  ASSERT_EQ(ShopActions::Deploy(*shop, bench, 0), ShopActionResult::Done);

  EXPECT_EQ(Ids(shop->myCards), IdList({kOther, kCard}));
  EXPECT_TRUE(Ids(shop->headCards).empty());
  // The held list keeps the order in which the cards were added, not the row order, which is now
  // kOther before kCard.
  EXPECT_EQ(shop->OwnCardsList, IdList({kCard, kOther}));
}

TEST_F(ShopActionsTest, AMergedCardDeployedOnAFullRowIsRefusedWithoutAReward) {
  // A row length of 0 makes the empty row count as full.
  shop->myCardNum = 0;
  engine::GameObject* bench = OnBench(kCard + 1);
  EXPECT_EQ(ShopActions::Deploy(*shop, bench, 0), ShopActionResult::RowFull);
  // The merged card stays alone on the bench, so no reward card was added beside it.
  EXPECT_EQ(Ids(shop->headCards), IdList({kCard + 1}));
}

TEST_F(ShopActionsTest, AReorderMovesTheSlotWithinItsOwnRow) {
  OnBench(kCard);
  OnBench(kOther);
  engine::GameObject* last = OnBench(kThird);

  ASSERT_EQ(ShopActions::Reorder(*shop, last, 0), ShopActionResult::Done);
  EXPECT_EQ(Ids(shop->headCards), IdList({kThird, kCard, kOther}));
  // Without this wait the second reorder would come back as Locked.
  RunFor(0.125);  // the drop's lock
  // Index 99 lies far past the last slot, 2, and puts the card at the end.
  ASSERT_EQ(ShopActions::Reorder(*shop, last, 99), ShopActionResult::Done);  // clamped to the row
  EXPECT_EQ(Ids(shop->headCards), IdList({kCard, kOther, kThird}));
}

// The id is used for the sold card and for the copy that stays; deployed says which row the sold
// one leaves, and gold is the expected gain.
struct SellCase {
  int32_t id;
  bool deployed;
  int32_t gold;
};

TEST_F(ShopActionsTest, SellingGivesOneGoldOrTheTreasureValue) {
  const SellCase cases[] = {{kCard, false, 1}, {kCard, true, 1}, {kTreasure, false, 6}, {kTreasure, true, 6}};
  for (const SellCase& c : cases) {
    SCOPED_TRACE(c.id);
    SetUp();
    OnBench(c.id);  // a second copy stays held
    // Added after the copy that stays, so in the bench cases the sold slot is the second of two
    // with the same id.
    engine::GameObject* slot = c.deployed ? Deployed(c.id) : OnBench(c.id);

    ASSERT_EQ(ShopActions::Sell(*shop, slot), ShopActionResult::Done);

    EXPECT_EQ(shop->myGold, 10 + c.gold);
    // Both copies share one id, so a removal that took out every match would leave this list
    // empty.
    EXPECT_EQ(shop->OwnCardsList, IdList({c.id}));
    EXPECT_TRUE(Ids(shop->myCards).empty());
    EXPECT_EQ(Ids(shop->headCards), IdList({c.id}));
    TearDown();
  }
}

TEST_F(ShopActionsTest, ARewardCardDroppedAboveTheBenchOpensTheChoice) {
  // Fills all six tiers with the same four ids, so the choice has cards to draw whichever tier it
  // asks for; the filtered pool gets the same content.
  shop->shopCardPool.assign(6, {kCard, kOther, kThird, 10060});
  shop->shopCardPool_NotLv3 = shop->shopCardPool;
  // The unary plus turns each lambda into a function pointer. Without it the two would have
  // different types and could not share one braced list.
  for (auto drop : {+[](ShopConfig& s, engine::GameObject* slot) { return ShopActions::Deploy(s, slot, 0); },
                    +[](ShopConfig& s, engine::GameObject* slot) { return ShopActions::Sell(s, slot); }}) {
    // The first drop leaves its lock and an open window behind. Both are reset, so the second drop
    // is accepted and its window check means something.
    shop->timer = 0;
    shop->threeEven_Window->SetActive(false);
    engine::GameObject* reward = OnBench(kReward, kCard + 1);

    ASSERT_EQ(drop(*shop, reward), ShopActionResult::Done);

    EXPECT_TRUE(shop->threeEven_Window->activeSelf());
    EXPECT_TRUE(Ids(shop->headCards).empty());
    EXPECT_TRUE(Ids(shop->myCards).empty());
    EXPECT_TRUE(shop->OwnCardsList.empty());
    // The gold stays at 10 for the second drop too: selling a reward card opens the choice and
    // pays nothing.
    EXPECT_EQ(shop->myGold, 10);
  }
}

// A match that counts what the shop asks of it.
class CountingMatch : public BattleMatch {
 public:
  // sent counts the calls of SendCards and steps those of ShopStep; the other overrides return
  // fixed answers or do nothing.
  int sent = 0, steps = 0;
  bool IsSpectating() const override { return false; }
  int32_t CombatPlayerCount() const override { return 2; }
  std::optional<int32_t> SpectatedHeroId() const override { return std::nullopt; }
  engine::NetworkContext* Network() const override { return nullptr; }
  std::string SpectatedPlayerName() const override { return {}; }
  void EnterLayer(int32_t) override {}
  bool SurvivesLoss(int32_t) override { return true; }
  void LeaveRounds() override {}
  void Spectate(MapConfig&) override {}
  void ShowSpectatedCards(ShopConfig&) override {}
  void SpawnRival(GenerateNPC&) override {}
  void SendCards(ShopConfig&) override { ++sent; }
  void ShopStep(ShopConfig&) override { ++steps; }
};

class BattleModeStartTest : public ShopActionsTest {
 protected:
  // The base must run first, because the game over window is created under the shop it provides.
  // The window starts hidden, so an active one later shows that the start button opened it.
  void SetUp() override {
    ShopActionsTest::SetUp();
    engine::PlayerPrefs::SetString(pref_keys::kMode, pref_keys::kModeBattle);
    shop->overGame_GameOver = engine::GameObject::Create("Game over", shop->transform());
    shop->overGame_GameOver->SetActive(false);
  }
  void TearDown() override {
    // The match is a local of the test body and has ended by now, so the pointer to it is cleared
    // before the base takes the shop apart.
    BattleMatch::SetCurrent(nullptr);
    ShopActionsTest::TearDown();
  }
};

TEST_F(BattleModeStartTest, WithoutAMatchTheStartButtonEndsTheRun) {
  ShopActions::StartFight(*shop);
  EXPECT_TRUE(shop->overGame_GameOver->activeSelf());
  EXPECT_FALSE(GameManager::config().startFighting);
}

TEST_F(BattleModeStartTest, TheMatchGetsTheCardsAndTheShopStepsUntilTheFight) {
  CountingMatch match;
  BattleMatch::SetCurrent(&match);
  ShopActions::StartFight(*shop);
  EXPECT_EQ(match.sent, 1);
  EXPECT_FALSE(GameManager::config().startFighting);  // the match starts the fight when every player is ready
  // Three frames in the shop give three steps, one for each frame.
  Step(3);
  EXPECT_EQ(match.steps, 3);
  // Set by hand in place of the match. The count then stays at 3 over three more frames, because
  // the shop stops stepping once the fight runs.
  GameManager::config().startFighting = true;
  Step(3);
  EXPECT_EQ(match.steps, 3);
  EXPECT_FALSE(shop->overGame_GameOver->activeSelf());
}

TEST_F(ShopActionsTest, TheStartButtonStartsTheFightAtTheSpeedFactor) {
  shop->m_TimeScale = 2;
  Deployed(kCard);

  ShopActions::StartFight(*shop);

  EXPECT_TRUE(GameManager::config().startFighting);
  EXPECT_EQ(engine::Time::timeScale(), 2.0f);
  EXPECT_EQ(shop->starLevel, 2);
}

TEST_F(ShopActionsTest, TheFightStartShowsTheHeroSkillsButItsBasicAttackOnTheSkillBar) {
  shop->skillCards = engine::GameObject::Create("Skill bar", shop->transform());
  engine::GameObject* caption = engine::GameObject::Create("Name", shop->skillCards->transform());
  // A text of its own makes it visible that the fight start empties the caption.
  caption->AddComponent<engine::Text>()->set_text("someone");
  shop->skillCards->SetActive(false);
  StatusInfo& hero = Hero(100);
  Deployed(kCard);
  Deployed(kOther);

  ShopActions::StartFight(*shop);
  ShopActions::StartFight(*shop);  // a second start binds the bar anew, it does not add to it

  EXPECT_TRUE(shop->skillCards->activeSelf());
  std::vector<engine::GameObject*> bar = ShopConfig::Slots(shop->skillCards);
  ASSERT_EQ(bar.front(), caption);  // the bar's caption stays where it was
  // Slots also returns the caption, so it has to go before cards are counted and indexed.
  bar.erase(bar.begin());
  ASSERT_EQ(bar.size(), hero.skillsList.size() - 1);
  for (size_t k = 0; k < bar.size(); ++k) {
    const auto* card = SlotWidget<SkillCard>(bar[k]);
    // With three entries, k = 0 gives entry 2 and k = 1 gives entry 1. Entry 0, the basic attack,
    // is never reached, which is why the bar is one shorter than the list.
    const size_t entry = hero.skillsList.size() - 1 - k;  // the last entry first
    EXPECT_EQ(card->ID, hero.skillsList[entry]);
    // The card holds its index in the hero's skill list, not its position on the bar.
    EXPECT_EQ(card->skillsListNum, static_cast<int32_t>(entry));
    EXPECT_EQ(card->status.get(), &hero);
  }
  EXPECT_EQ(SlotWidget<SkillCard>(bar[0])->ID, kCard);  // the row's first card is chosen first
  EXPECT_EQ(caption->GetComponent<engine::Text>()->text(), "");
}

TEST_F(ShopActionsTest, TheRivalBarShowsTheRivalSkillsUnderItsPlayerName) {
  shop->rivalSkillCards = engine::GameObject::Create("Rival bar", shop->transform());
  auto* caption = engine::GameObject::Create("Name", shop->rivalSkillCards->transform())->AddComponent<engine::Text>();
  StatusInfo& rival = Hero(101);
  // Keeps the basic attack at entry 0 and puts two cards behind it, so the bar must show them in
  // reverse order without the attack.
  rival.skillsList = {rival.skillsList.at(0), kCard, kOther};

  shop->GetRivalSkillCards(rival, "Rival");

  EXPECT_EQ(Ids(shop->rivalSkillCards), IdList({0, kOther, kCard}));  // the caption, then the cards
  EXPECT_EQ(caption->text(), "Rival");
}

}  // namespace
}  // namespace game
