// The card rows by pointer: the shop canvas as the game builds it, with synthetic pointer frames through the
// event system. A card is pressed at its centre, carried in a few moves and released; what the drop does is
// read from the rows, the held cards, the gold and the hint. With BRAWNEL_SHOT_DIR set, an offer held over the
// deployed row, with the gap it opens there, is written as card_drag_gap_<width>.png.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/game_manager.h"
#include "game/data/my_read_csv.h"
#include "game/run/bonds/kizuna.h"
#include "game/run/cards/big_card.h"
#include "game/run/cards/card_face.h"
#include "game/run/cards/head_card.h"
#include "game/run/cards/my_card.h"
#include "game/run/cards/shop_card.h"
#include "game/run/shop_config.h"
#include "support/canvas_shot.h"
#include "support/shop_object.h"
#include "support/shop_rows.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector2;
using IdList = std::vector<int32_t>;

// Grade-0 ids. Adding the grade gives the same family's higher cards, so kCard + 1 is 10041, the
// card three copies of kCard merge into.
constexpr int32_t kCard = 10040, kOther = 10070, kThird = 10050;
constexpr int32_t kTreasure = 30711;  // "treasures", "property1" 6
// The bench card left behind when a card above grade zero is deployed; its threeEven_ID holds the
// id of the card that earned it.
constexpr int32_t kReward = 90020;

// How far beyond a slot's centre a drop aims, so that the dragged card clearly takes that slot's
// place.
constexpr float kPast = 10;  // pixels

// The object must have a RectTransform, because the cast result is dereferenced at once. The rect
// is current as of the last layout, so step a frame after adding slots before measuring.
engine::RectF ScreenRect(GameObject* go) {
  return dynamic_cast<engine::RectTransform*>(go->transform())->GetScreenRect();
}
Vector2 Centre(GameObject* go) {
  const engine::RectF r = ScreenRect(go);
  return {r.x + r.w / 2, r.y + r.h / 2};
}

// Fixture that fills the three card rows directly and then works them through queued pointer
// frames. Placing a card costs no gold, so each test's gold check measures just its own drop.
class CardDragTest : public testing::ShopObjectTest {
 protected:
  // Ten gold pays for an offer at 3 and leaves 7. Tests that loop over cases call SetUp and
  // TearDown themselves on top of gtest's own calls, so both must cope with running twice in a
  // row.
  void SetUp() override {
    ShopObjectTest::SetUp();
    shop->myGold = 10;
    shop->myCardNum = 4;
  }

  // Takes a slot from the named pool into the row and fills it as a card of that id. The id is set
  // before the initialiser, which is not passed it. SlotWidget gives null for a widget kind the
  // slot lacks, so the three tests below pick the initialiser that fits.
  GameObject* Place(const std::string& pool, const engine::Ref<GameObject>& row, int32_t id) {
    GameObject* slot = ShopConfig::TakeSlot(pool, row);
    SlotWidget<CardWidget>(slot)->ID = id;
    if (auto* offer = SlotWidget<ShopCard>(slot)) offer->CardInitialized();
    if (auto* deployed = SlotWidget<MyCard>(slot)) deployed->cardInitialized();
    if (auto* bench = SlotWidget<HeadCard>(slot)) bench->CardInitialized(bench->threeEven_ID);
    // Offers are not owned until bought, so they stay out of the held list; deployed and bench
    // cards go in, in the order they are placed.
    if (pool != "ShopCard") shop->OwnCardsList.push_back(id);
    Step();  // the row lays its slots out
    return slot;
  }
  GameObject* Offer(int32_t id) { return Place("ShopCard", shop->shopCards, id); }
  GameObject* Deployed(int32_t id) { return Place("MyCard", shop->myCards, id); }
  GameObject* OnBench(int32_t id) { return Place("HeadCard", shop->headCards, id); }

  // Presses at `from`, moves to `to` in four steps; released there unless `release` is false. The pointer
  // frames are taken one a frame.
  void Drag(Vector2 from, Vector2 to, bool release = true) {
    // The press comes first and at the start point, since the card found under it is the one that
    // gets carried.
    events->SimulatePointer(from, true);
    // The button stays down through evenly spaced points: from (0, 0) to (100, 40) they are (25,
    // 10), (50, 20), (75, 30) and (100, 40).
    for (int i = 1; i <= 4; ++i) events->SimulatePointer(from + (to - from) * (static_cast<float>(i) / 4), true);
    if (release) events->SimulatePointer(to, false);
    // One step for each queued frame and one more for its effects to show. A full drag queues a
    // press, four moves and a release, so it runs seven steps; a held one runs six.
    Step(events->queuedPointerFrames() + 1);
  }
  // Ends a drag that was started with `release` false. Pass the point where the card is held, or
  // the drop lands elsewhere.
  void Release(Vector2 at) {
    events->SimulatePointer(at, false);
    Step(2);
  }
  // The slot's centre is read when the drag is queued, so the slot must already be laid out.
  void Drag(GameObject* slot, Vector2 to, bool release = true) { Drag(Centre(slot), to, release); }

  // Points the drops aim at: a row's centre, a point within the deployed row at a slot's x, the shop panel
  // above the offers.
  Vector2 BenchPoint() const { return Centre(shop->headCards.get()); }
  Vector2 RowPoint() const { return Centre(shop->myCards.get()); }
  // A card takes the place of a slot once the pointer has passed that slot's centre.
  static Vector2 JustLeftOf(GameObject* slot) { return Centre(slot) - Vector2{kPast, 0}; }
  static Vector2 JustRightOf(GameObject* slot) { return Centre(slot) + Vector2{kPast, 0}; }
  // Takes x from the slot and y from the row, so the drop is judged by the row's middle line
  // whatever height the slot's own centre has.
  Vector2 RowPointLeftOf(GameObject* slot) const { return {JustLeftOf(slot).x, RowPoint().y}; }
  // Five pixels inside the right edge: still within the row, but beyond the cards in it, so a drop
  // here goes last.
  Vector2 RowEnd() const {
    const engine::RectF r = ScreenRect(shop->myCards.get());
    return {r.x + r.w - 5, r.y + r.h / 2};
  }
  // Screen y grows downwards, so this is five pixels below the offer row's upper edge and well
  // above its lower one, the line that decides a sale.
  Vector2 AboveOffers() const {
    const engine::RectF r = ScreenRect(shop->shopCards.get());
    return {r.x + r.w / 2, r.y + 5};
  }
  // Halfway between the offers' lower edge and the deployed row's upper edge. With offers at y 100
  // and height 200 and the row at y 340, that is y 320.
  Vector2 BetweenRows() const {  // over the deployed row, under the offers
    const engine::RectF offers = ScreenRect(shop->shopCards.get());
    const engine::RectF row = ScreenRect(shop->myCards.get());
    return {row.x + row.w / 2, (offers.y + offers.h + row.y) / 2};
  }

  // A slot's card body (its first child), or null while the body is lifted out of it.
  static GameObject* Body(GameObject* slot) {
    return slot->transform()->childCount() > 0 ? slot->transform()->GetChild(0)->gameObject() : nullptr;
  }
  IdList Ids(const engine::Ref<GameObject>& row) const { return testing::RowIds(row); }
  // Compares against the language table's text for the configured language, so the check does not
  // depend on which language is set. The hint must also be active, as old text may remain in a
  // hidden one.
  bool HintShows(int32_t row) const {
    const GameManager& config = GameManager::config();
    return shop->hint->activeSelf() && shop->hint->GetComponentInChildren<engine::Text>()->text() ==
                                           MyReadCSV::FindInList(config.languageList, row, config.language);
  }
  // Lets the drop's input lock run out.
  void Settle() { RunFor(0.25); }

};

// The held cards are placed before the offers so that the merge markers have something to match:
// kCard + 1 is marked, while kOther is not, although a grade-2 card of its family is on the bench.
TEST_F(CardDragTest, EachRowShowsItsFaceAndAnOfferItsPriceAndWhetherAHeldCardMergesWithIt) {
  Deployed(kCard);
  OnBench(kOther + 2);  // grade 2: merges no further
  struct Case {
    GameObject* slot;
    CardSize size;
    std::string cost;
    bool marker;
  };
  // A braced list is evaluated in order, so the three offers stand in the shop row as listed. An
  // empty cost means that the face has no price or a blank one.
  const Case cases[] = {
      {Offer(kCard + 1), CardSize::Small, "3", true},  // the deployed grade-0 card's family
      {Offer(kOther), CardSize::Small, "3", false},
      {Offer(kThird), CardSize::Small, "3", false},
      {ShopConfig::Slots(shop->myCards)[0], CardSize::Small, "", false},
      {ShopConfig::Slots(shop->headCards)[0], CardSize::Large, "", false},
  };
  for (const Case& c : cases) {
    const auto* widget = SlotWidget<CardWidget>(c.slot);
    SCOPED_TRACE(widget->ID);
    const auto* face = widget->GetComponent<CardFace>();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->size(), c.size);
    EXPECT_FALSE(face->m_name->text().empty());
    EXPECT_EQ(face->cost ? face->cost->text() : "", c.cost);
    EXPECT_EQ(face->explain && !face->explain->text().empty(), c.size == CardSize::Large);
    if (const auto* offer = SlotWidget<ShopCard>(c.slot)) {
      EXPECT_EQ(offer->card_prompt->activeSelf(), c.marker);
    }
  }
}

// A bond mark sits on top of a card that can itself be clicked and dragged. A click on it must
// reach the mark and not open the big card, while a drag begun on it must still carry the whole
// card.
TEST_F(CardDragTest, AnOffersOrDeployedCardsBondMarkOpensItsTooltipAndStillCarriesTheCard) {
  GameObject* deployed = Deployed(kOther);
  GameObject* bench = OnBench(kThird);
  GameObject* offer = Offer(kCard);
  auto mark = [](GameObject* slot) { return SlotWidget<CardWidget>(slot)->GetComponent<CardFace>()->kizuna[0].get(); };
  EXPECT_EQ(mark(bench)->GetComponent<Kizuna>(), nullptr) << "a bench card's marks only show";
  for (GameObject* slot : {offer, deployed}) {
    ASSERT_NE(mark(slot)->GetComponent<Kizuna>(), nullptr);
    EXPECT_FALSE(mark(slot)->GetComponent<Kizuna>()->kizunaName.empty());
    // Closes the tooltip left by the previous slot, so that each pass proves its own click opened
    // it.
    shop->ConcealKizunaText();
    ASSERT_TRUE(events->SimulateClick(mark(slot)));
    Step(3);
    EXPECT_TRUE(shop->kizunaText->activeSelf());
    EXPECT_FALSE(shop->bigCard->activeSelf());
  }

  shop->ConcealKizunaText();
  Drag(Centre(mark(offer)), BenchPoint());
  EXPECT_EQ(Ids(shop->headCards), IdList({kThird, kCard}));
  EXPECT_TRUE(Ids(shop->shopCards).empty());
}

TEST_F(CardDragTest, AnOfferDroppedOnTheBenchIsBought) {
  GameObject* offer = Offer(kCard);
  Offer(kOther);

  Drag(offer, BenchPoint());

  EXPECT_EQ(Ids(shop->headCards), IdList({kCard}));
  EXPECT_EQ(Ids(shop->shopCards), IdList({kOther}));
  EXPECT_EQ(shop->OwnCardsList, IdList({kCard}));
  EXPECT_EQ(shop->myGold, 7);
}

// Follows one purchase in two halves: the state while the offer is held over the row, then the
// state after its release at the same point.
TEST_F(CardDragTest, AnOfferCarriedOverTheRowOpensAGapWhereItWouldGoAndFillsIt) {
  GameObject* first = Deployed(kCard);
  GameObject* second = Deployed(kOther);
  GameObject* offer = Offer(kThird);
  // Kept before the drag starts, because Body(offer) returns null once the body has been lifted
  // onto the shop canvas.
  GameObject* body = Body(offer);
  const Vector2 target = RowPointLeftOf(second);

  Drag(offer, target, false);
  // Held over the second card: the gap stands before it, its body hidden; the card body is under the pointer.
  std::vector<GameObject*> row = ShopConfig::Slots(shop->myCards);
  ASSERT_EQ(row.size(), 3u);
  EXPECT_EQ(row[0], first);
  EXPECT_EQ(row[2], second);
  EXPECT_FALSE(row[1]->transform()->GetChild(0)->gameObject()->activeSelf());
  EXPECT_EQ(body->transform()->parent(), shop->transform());
  EXPECT_NEAR(Centre(body).x, target.x, 0.5f);
  EXPECT_NEAR(Centre(body).y, target.y, 0.5f);
  // Cleared while a card is held, which keeps clicks from opening the big card, and set again
  // after the drop.
  EXPECT_FALSE(shop->bigCardBool);
  testing::ShotOfFrame("card_drag_gap");  // with BRAWNEL_SHOT_DIR set

  Release(target);

  EXPECT_EQ(Ids(shop->myCards), IdList({kCard, kThird, kOther}));
  EXPECT_TRUE(Ids(shop->shopCards).empty());
  EXPECT_EQ(shop->myGold, 7);
  EXPECT_TRUE(shop->bigCardBool);
  for (GameObject* slot : ShopConfig::Slots(shop->myCards))
    EXPECT_TRUE(slot->transform()->GetChild(0)->gameObject()->activeSelf());
}

// Each case is checked while held and again after release, since a refused card must neither open
// a gap nor stay on the canvas. The cases differ in the limit they hit and so in the hint row.
TEST_F(CardDragTest, RefusedDropsShowTheirHintAndLeaveEverythingInPlace) {
  struct Case {
    const char* what;
    int32_t gold;
    int32_t benchCards, rowCards;
    int32_t shopLevel;
    bool toBench;
    int32_t hintRow;
  };
  // Fifteen cards fill the bench and four the deployed row. A full row gives hint 8 at level 1 but
  // hint 9 at the highest level.
  const Case cases[] = {
      {"a full bench", 10, 15, 0, 1, true, 10},
      {"a full row", 10, 0, 4, 1, false, 8},
      {"a full row at the highest level", 10, 0, 4, ShopConfig::kMaxShopLevel, false, 9},
      {"too little gold to pick it up", 2, 0, 0, 1, true, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    shop->shopLevel = c.shopLevel;
    for (int32_t i = 0; i < c.benchCards; ++i) OnBench(kOther);
    for (int32_t i = 0; i < c.rowCards; ++i) Deployed(kThird);
    shop->myGold = c.gold;
    GameObject* offer = Offer(kCard);
    const IdList bench = Ids(shop->headCards), row = Ids(shop->myCards);

    Drag(offer, c.toBench ? BenchPoint() : RowPoint(), false);
    EXPECT_EQ(ShopConfig::Slots(shop->myCards).size(), row.size()) << "no gap opens";
    // With 10 gold the price of 3 is covered, so the body lifts even though the drop will be
    // refused. With 2 gold it never leaves its slot.
    EXPECT_EQ(Body(offer) == nullptr, c.gold >= shop->cardPrice_Buy) << "only a card that may be bought moves";
    Release(c.toBench ? BenchPoint() : RowPoint());

    EXPECT_TRUE(HintShows(c.hintRow));
    EXPECT_EQ(Ids(shop->shopCards), IdList({kCard}));
    ASSERT_NE(Body(offer), nullptr);
    EXPECT_TRUE(Body(offer)->activeSelf());
    EXPECT_EQ(Ids(shop->headCards), bench);
    EXPECT_EQ(Ids(shop->myCards), row);
    EXPECT_EQ(shop->myGold, c.gold);
    TearDown();
  }
}

// Selling works from the bench and from the deployed row alike. A grade-0 card brings 1 gold,
// giving 11, and the treasure brings the 6 of its property, giving 16.
TEST_F(CardDragTest, CardsDroppedAboveTheOfferRowsLowerEdgeAreSold) {
  struct Case {
    int32_t id;
    bool deployed;
    int32_t gold;
  };
  for (const Case& c : {Case{kCard, false, 1}, Case{kCard, true, 1}, Case{kTreasure, false, 6}}) {
    SCOPED_TRACE(c.id);
    SetUp();
    GameObject* slot = c.deployed ? Deployed(c.id) : OnBench(c.id);

    Drag(slot, AboveOffers());

    EXPECT_TRUE(Ids(shop->headCards).empty());
    EXPECT_TRUE(Ids(shop->myCards).empty());
    EXPECT_TRUE(shop->OwnCardsList.empty());
    EXPECT_EQ(shop->myGold, 10 + c.gold);
    TearDown();
  }
}

// One shop is used throughout, so each part starts from the rows the last one left.
TEST_F(CardDragTest, CardsReorderWithinTheirOwnRow) {
  GameObject* first = Deployed(kCard);
  Deployed(kOther);
  GameObject* last = Deployed(kThird);
  Drag(first, JustRightOf(last));
  EXPECT_EQ(Ids(shop->myCards), IdList({kOther, kThird, kCard}));
  // A drop starts a short input lock during which no drag begins, so the next drag has to wait for
  // it to run out.
  Settle();

  OnBench(kCard);
  GameObject* benchLast = OnBench(kOther);
  Drag(benchLast, JustLeftOf(ShopConfig::Slots(shop->headCards)[0]));
  EXPECT_EQ(Ids(shop->headCards), IdList({kOther, kCard}));
  Settle();

  // Offers reorder over their row; one let go between the rows stays where it was, unbought.
  GameObject* offer = Offer(kCard);
  Offer(kOther);
  GameObject* lastOffer = Offer(kThird);
  Drag(offer, JustRightOf(lastOffer));
  EXPECT_EQ(Ids(shop->shopCards), IdList({kOther, kThird, kCard}));
  Settle();
  // Clear of its own row but not yet on the deployed one, the offer is neither moved nor bought,
  // and the gold stays at 10.
  Drag(offer, BetweenRows());
  EXPECT_EQ(Ids(shop->shopCards), IdList({kOther, kThird, kCard}));
  EXPECT_EQ(shop->myGold, 10);
  ASSERT_NE(Body(offer), nullptr);
  Settle();

  // A deployed card carried straight down onto the bench keeps its place in the row.
  GameObject* front = ShopConfig::Slots(shop->myCards)[0];
  // Keeps x and changes just y, so nothing but the target row could move the card; the bench does
  // not take deployed cards back.
  Drag(front, Vector2{Centre(front).x, BenchPoint().y});
  EXPECT_EQ(Ids(shop->myCards), IdList({kOther, kThird, kCard}));
  EXPECT_EQ(Ids(shop->headCards), IdList({kOther, kCard}));
}

// The reward takes the bench place and is added to the held list, while the deployed card keeps
// the entry it already had.
TEST_F(CardDragTest, ABenchCardDeployedAboveGradeZeroLeavesARewardCard) {
  Deployed(kOther);
  GameObject* bench = OnBench(kCard + 1);

  Drag(bench, RowEnd());

  EXPECT_EQ(Ids(shop->myCards), IdList({kOther, kCard + 1}));
  EXPECT_EQ(Ids(shop->headCards), IdList({kReward}));
  EXPECT_EQ(SlotWidget<HeadCard>(ShopConfig::Slots(shop->headCards)[0])->threeEven_ID, kCard + 1);
  EXPECT_EQ(shop->OwnCardsList, IdList({kOther, kCard + 1, kReward}));
}

// Where the reward is let go decides: over the bench it is reordered like other cards, and
// anywhere tried above the bench it is used up and opens the choice window.
TEST_F(CardDragTest, ARewardCardDroppedAboveTheBenchOpensTheChoiceAndOnTheBenchOnlyMoves) {
  shop->shopCardPool.assign(6, {kCard, kOther, kThird, 10060});
  shop->shopCardPool_NotLv3 = shop->shopCardPool;
  struct Case {
    const char* what;
    // A function rather than a point, because the rows are measured after the case's own SetUp has
    // run and its cards are laid out.
    std::function<Vector2()> drop;
  };
  const Case cases[] = {{"on the row", [this] { return RowPoint(); }},
                        {"between the rows", [this] { return BetweenRows(); }},
                        {"on the offers", [this] { return AboveOffers(); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // All six lists hold the same four ids, so whichever one the choice draws from has cards to
    // offer.
    shop->shopCardPool.assign(6, {kCard, kOther, kThird, 10060});
    shop->shopCardPool_NotLv3 = shop->shopCardPool;
    OnBench(kOther);
    GameObject* reward = OnBench(kReward);
    // Set by hand here; in play it comes from deploying a card above grade zero.
    SlotWidget<HeadCard>(reward)->threeEven_ID = kCard + 1;

    Drag(reward, JustLeftOf(ShopConfig::Slots(shop->headCards)[0]));  // on the bench: a reorder
    EXPECT_EQ(Ids(shop->headCards), IdList({kReward, kOther}));
    EXPECT_FALSE(shop->threeEven_Window->activeSelf());
    Settle();

    Drag(reward, c.drop());

    EXPECT_TRUE(shop->threeEven_Window->activeSelf());
    EXPECT_EQ(Ids(shop->headCards), IdList({kOther}));
    EXPECT_TRUE(Ids(shop->myCards).empty());
    EXPECT_EQ(shop->OwnCardsList, IdList({kOther}));
    TearDown();
  }
}

// Buying the third kCard merges one deployed, one bench and one bought copy into a single kCard +
// 1 on the bench.
TEST_F(CardDragTest, TheThirdCopyFliesTheOthersAwayAndTheMergedCardArrivesWithinOneSecond) {
  GameObject* deployed = Deployed(kCard);
  GameObject* bench = OnBench(kCard);
  GameObject* offer = Offer(kCard);
  const engine::Vector3 shopPosition = shop->transform()->position();
  // Measured before the drag, as the flight is already under way when Drag returns; the later
  // distance must be smaller.
  const float startGap = (deployed->transform()->position() - shopPosition).magnitude();

  Drag(offer, BenchPoint());

  // The two held copies left their rows for the shop canvas and fly towards the shop object.
  EXPECT_TRUE(Ids(shop->myCards).empty());
  EXPECT_TRUE(Ids(shop->headCards).empty());
  EXPECT_EQ(deployed->transform()->parent(), shop->transform());
  EXPECT_EQ(bench->transform()->parent(), shop->transform());
  EXPECT_LT((deployed->transform()->position() - shopPosition).magnitude(), startGap);
  RunFor(0.3);
  EXPECT_FALSE(deployed->activeInHierarchy());
  EXPECT_FALSE(bench->activeInHierarchy());

  // 0.3 and 0.75 seconds make 1.05 after the drag's own frames. The merged card must by then be at
  // full scale, and one entry must have replaced all three copies in the held list.
  RunFor(0.75);  // a second after the drop
  EXPECT_EQ(Ids(shop->headCards), IdList({kCard + 1}));
  EXPECT_EQ(ShopConfig::Slots(shop->headCards)[0]->transform()->localScale(), engine::Vector3::one());
  EXPECT_EQ(shop->OwnCardsList, IdList({kCard + 1}));
}

TEST_F(CardDragTest, NoDragStartsWhileTheInputLockRuns) {
  GameObject* bench = OnBench(kCard);
  // Half a second must outlast the six frames of the held drag, so that the press and all moves
  // fall within the lock.
  shop->timer = 0.5f;

  Drag(bench, RowPoint(), false);
  EXPECT_NE(Body(bench), nullptr) << "the body stays in its slot";
  EXPECT_EQ(ShopConfig::Slots(shop->myCards).size(), 0u);
  EXPECT_FALSE(shop->bigCardBool);
  Release(RowPoint());

  EXPECT_EQ(Ids(shop->headCards), IdList({kCard}));
  EXPECT_TRUE(Ids(shop->myCards).empty());
  EXPECT_TRUE(shop->bigCardBool);
}

// Closing the shop ends the drag by itself: the gap goes, and the body returns to its bench slot.
// The pointer frames that follow must find nothing left to drop.
TEST_F(CardDragTest, ACardStillHeldWhenTheShopClosesGoesBackWithoutADrop) {
  GameObject* bench = OnBench(kCard);
  Drag(bench, RowPoint(), false);
  ASSERT_EQ(ShopConfig::Slots(shop->myCards).size(), 1u) << "the gap";

  shop->ConcealShop();  // as the fight's start does
  // Moves and releases over the deployed row after the close, where a drag still alive would have
  // deployed the card.
  events->SimulatePointer(RowPoint() + Vector2{kPast, 0}, true);
  Release(RowPoint() + Vector2{kPast, 0});

  EXPECT_TRUE(Ids(shop->myCards).empty());
  EXPECT_EQ(Ids(shop->headCards), IdList({kCard}));
  EXPECT_EQ(shop->OwnCardsList, IdList({kCard}));
  ASSERT_NE(Body(bench), nullptr);
  EXPECT_FALSE(bench->activeInHierarchy());
  EXPECT_TRUE(shop->bigCardBool);
}

TEST_F(CardDragTest, AClickOpensTheBigCardAndADragClosesItAndKeepsItShut) {
  GameObject* bench = OnBench(kCard);
  GameObject* deployed = Deployed(kOther);
  GameObject* widget = SlotWidget<HeadCard>(bench)->gameObject();
  // Counts the card's visible face parts. RaycastTarget is left out because it is no part of the
  // face and would keep the count above zero.
  auto partsShown = [widget] {
    int shown = 0;
    for (engine::Transform* part : widget->transform()->children())
      if (part->gameObject()->name() != "RaycastTarget") shown += part->gameObject()->activeSelf() ? 1 : 0;
    return shown;
  };
  ASSERT_GT(partsShown(), 0);

  ASSERT_TRUE(events->SimulateClick(bench));
  Step(3);
  ASSERT_TRUE(shop->bigCard->activeSelf());
  EXPECT_EQ(HolderBigCard(shop->bigCard.get())->ID, kCard);
  EXPECT_EQ(partsShown(), 0) << "the bench card leaves its face to the big card";
  shop->ConcealBigCard();
  Step();
  EXPECT_GT(partsShown(), 0) << "and takes it back once the big card closes";

  // With the dimming background out of the way, a drag start closes an open big card.
  shop->ShowBigCard(kOther);
  shop->BG_Image->SetActive(false);
  Drag(bench, RowPoint(), false);
  EXPECT_FALSE(shop->bigCard->activeSelf());
  // While the card is held, no other card's click opens the big card.
  SlotWidget<MyCard>(deployed)->thisButton->onClick.Invoke();
  EXPECT_FALSE(shop->bigCard->activeSelf());
  // Let go over the bench, the card goes back to the row it came from, but the drop still starts
  // the input lock.
  Release(BenchPoint());
  // Invoking onClick directly skips the pointer path, so it is the click handler itself that must
  // refuse during the lock.
  SlotWidget<MyCard>(deployed)->thisButton->onClick.Invoke();
  EXPECT_FALSE(shop->bigCard->activeSelf()) << "the drop's input lock";

  Settle();
  SlotWidget<MyCard>(deployed)->thisButton->onClick.Invoke();
  EXPECT_TRUE(shop->bigCard->activeSelf());
  EXPECT_EQ(HolderBigCard(shop->bigCard.get())->ID, kOther);
}

}  // namespace
}  // namespace game
