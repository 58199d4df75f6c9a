/*
 * Picks one shop action per call by trying a fixed order of cases and returning at the first that
 * acts. Next rereads bench, row and offers on each call, so only the refusal flags and the refresh
 * count carry over between steps. Cards turns slots into BotCards, Want scores the offers, and
 * Best and Weakest choose among them. Open has to run before the first Next of a new shop, or old
 * refusals still apply.
 */
#include "game/run/bot/shop_bot.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/numbers.h"
#include "game/data/game_manager.h"
#include "game/data/my_read_csv.h"
#include "game/run/cards/head_card.h"
#include "game/run/shop_actions.h"
#include "game/run/shop_config.h"

namespace game {

namespace {

using engine::GameObject;

// In a pool row the first cell is the tier and the others are family ids, compared as text. A row
// of 3, 101, 102 gives tier 3 for family 102; the first matching row wins.
int32_t TierOf(int32_t id) {
  const ListTable& pools = GameManager::config().shopRefreshList;
  const std::string family = engine::numbers::FormatInt(CardId::FamilyId(id));
  for (const std::vector<std::string>& row : pools.rows())
    if (std::find(row.begin() + (row.empty() ? 0 : 1), row.end(), family) != row.end())
      return engine::numbers::ParseInt32(row.empty() ? "" : row[0]);
  return 0;
}

struct Slot {
  GameObject* slot;
  BotCard card;
};

// Slots with card id 0 are left out, so the size of the result counts cards, not slots.
std::vector<Slot> Cards(const engine::Ref<GameObject>& row) {
  std::vector<Slot> cards;
  for (GameObject* slot : ShopConfig::Slots(row))
    if (const int32_t id = ShopConfig::SlotCardId(slot); id != 0) cards.push_back({slot, DescribeCard(id)});
  return cards;
}

int32_t Held(const ShopConfig& shop, int32_t id) {
  return static_cast<int32_t>(std::count(shop.OwnCardsList.begin(), shop.OwnCardsList.end(), id));
}

bool SharesBond(const BotCard& card, const std::vector<Slot>& deployed) {
  for (const Slot& other : deployed)
    for (const std::string& bond : card.bonds)
      if (std::find(other.card.bonds.begin(), other.card.bonds.end(), bond) != other.card.bonds.end()) return true;
  return false;
}

// How much the bot wants an offer: a merge first (the third copy most), then a bond of the row, then the tier
// and the star weight. 0 for an offer it never buys.
int32_t Want(const ShopConfig& shop, const BotCard& offer, const std::vector<Slot>& deployed) {
  if (offer.tier == 0) return 0;
  // Tier 3 with strength 3 gives 33; one held copy makes it 233, two make 433, and a shared bond
  // adds 100.
  int32_t want = offer.tier * 10 + offer.strength;
  if (CardId::Grade(offer.id) < 2) want += 200 * std::min(Held(shop, offer.id), 2);
  if (SharesBond(offer, deployed)) want += 100;
  return want;
}

// True when a merge or a bond makes the offer worth more than its tier.
bool Wanted(const ShopConfig& shop, const BotCard& offer, const std::vector<Slot>& deployed) {
  // The threshold works while tier and strength alone stay below 100: tier 6 with strength 18
  // gives 78.
  return Want(shop, offer, deployed) >= 100;
}

// Null for an empty list, the earlier card on a tie. The pointer leads into `cards`, so that
// vector must outlive it.
const Slot* Best(const std::vector<Slot>& cards, auto&& score) {
  const Slot* best = nullptr;
  for (const Slot& c : cards)
    if (!best || score(c) > score(*best)) best = &c;
  return best;
}

const Slot* Weakest(const std::vector<Slot>& cards) {
  return Best(cards, [](const Slot& c) { return -c.card.strength; });
}

bool Done(ShopActionResult result) { return result == ShopActionResult::Done; }

// A merge result is on its way to the bench (it leaves the rows while it arrives): a player waits for it.
bool MergeArriving(const ShopConfig& shop) {
  for (const HeadCard* card : shop.gameObject()->GetComponentsInChildren<HeadCard>())
    if (card->compoundTimer > 0) return true;
  return false;
}

}  // namespace

// Empty bond cells are dropped, or SharesBond would match two cards that both lack a bond.
BotCard DescribeCard(int32_t id) {
  const DictionaryRow* row = MyReadCSV::FindInDictionary(GameManager::config().CardTable(id), id);
  BotCard card;
  card.id = id;
  card.tier = TierOf(id);
  card.strength = MyReadCSV::FindInList_Int(row, "star") * (CardId::Grade(id) + 1);
  card.reward = MyReadCSV::FindInList(row, "attackType") == "threeEven";
  for (const char* column : {"kizuna1", "kizuna2", "kizuna3"})
    if (const std::string& bond = MyReadCSV::FindInList(row, column); !bond.empty()) card.bonds.push_back(bond);
  return card;
}

void ShopBot::Open() { *this = ShopBot(); }

// Returns Acted even after a refusal: the caller steps again, and the flag makes Next pass over
// that case.
ShopBot::Step ShopBot::Took(bool acted, bool& refusedFlag) {
  if (!acted) refusedFlag = true;
  return Step::Acted;
}

ShopBot::Step ShopBot::Refreshed(ShopConfig& shop) {
  // Counted before the shop answers, so a refused refresh also uses up one of kMaxRefreshes.
  ++refreshes_;
  buyRefused_ = false;  // new offers, new chances
  return Took(Done(ShopActions::Refresh(shop)), refreshRefused_);
}

ShopBot::Step ShopBot::Next(ShopConfig& shop) {
  if (shop.timer > 0 || MergeArriving(shop)) return Step::Waiting;
  // A choice window stays open until a choice is taken: the first one.
  if (!chooseRefused_ && shop.threeEven_Window && shop.threeEven_Window->activeSelf())
    return Took(Done(ShopActions::ChooseReward(shop, 0)), chooseRefused_);
  const std::vector<Slot> bench = Cards(shop.headCards);
  const auto benchSize = static_cast<int32_t>(ShopConfig::Slots(shop.headCards).size());
  for (const Slot& c : bench)
    if (c.card.reward && Done(ShopActions::ConsumeReward(shop, c.slot))) return Step::Acted;

  std::vector<Slot> playable;
  for (const Slot& c : bench)
    if (!c.card.reward) playable.push_back(c);
  const std::vector<Slot> deployed = Cards(shop.myCards);
  const auto rowSize = static_cast<int32_t>(deployed.size());
  const Slot* strongest = Best(playable, [](const Slot& c) { return c.card.strength; });
  // Deploying and the sale that makes room share deployRefused_, so a refusal of either ends both
  // for this shop.
  if (strongest && !deployRefused_) {
    if (rowSize < shop.myCardNum)
      return Took(Done(ShopActions::Deploy(shop, strongest->slot, rowSize)), deployRefused_);
    // A card with a copy held elsewhere is on its way to a merge: it stays.
    std::vector<Slot> single;
    for (const Slot& c : deployed)
      if (Held(shop, c.card.id) < 2) single.push_back(c);
    // Null when each deployed card has a copy; then nothing is sold. The strict comparison below
    // keeps equal cards from being swapped. With 5 of 5 places taken, the sale leaves 4 and a
    // later step deploys the stronger card.
    const Slot* weakest = Weakest(single);
    if (weakest && strongest->card.strength > weakest->card.strength)
      return Took(Done(ShopActions::Sell(shop, weakest->slot)), deployRefused_);
  }

  // A full bench takes no purchase: the weakest spare card goes.
  if (!sellRefused_ && benchSize >= ShopConfig::kBenchSize && !playable.empty())
    return Took(Done(ShopActions::Sell(shop, Weakest(playable)->slot)), sellRefused_);

  const std::vector<Slot> offers = Cards(shop.shopCards);
  const Slot* offer = Best(offers, [&](const Slot& c) { return Want(shop, c.card, deployed); });
  const bool canBuy =
      !buyRefused_ && offer && Want(shop, offer->card, deployed) > 0 && shop.myGold >= shop.cardPrice_Buy;
  // With room for 5, 3 deployed and 1 playable on the bench, 4 < 5: an affordable offer is then
  // bought even without a merge or bond.
  const bool rowShort = rowSize + static_cast<int32_t>(playable.size()) < shop.myCardNum;
  if (canBuy && (Wanted(shop, offer->card, deployed) || rowShort)) {
    const ShopActionResult bought = rowSize < shop.myCardNum ? ShopActions::BuyToRow(shop, offer->slot, rowSize)
                                                             : ShopActions::BuyToBench(shop, offer->slot);
    return Took(Done(bought), buyRefused_);
  }
  // A refresh must leave the price of a card: at 1 for the refresh and 3 for the card, it takes 4
  // gold.
  const bool canRefresh =
      !refreshRefused_ && refreshes_ < kMaxRefreshes && shop.myGold >= shop.cardPrice_Refresh + shop.cardPrice_Buy;
  if (canRefresh && rowShort) return Refreshed(shop);
  if (!levelRefused_ && shop.shopLevel < ShopConfig::kMaxShopLevel && shop.myGold >= shop.shopPrice_Update)
    return Took(Done(ShopActions::LevelUp(shop)), levelRefused_);
  // Offers without a merge or bond get here only after leveling was passed over, and only while
  // the bench is below kSpareBench.
  if (canBuy && benchSize < kSpareBench) return Took(Done(ShopActions::BuyToBench(shop, offer->slot)), buyRefused_);
  if (canRefresh) return Refreshed(shop);
  return Step::Done;
}

}  // namespace game
