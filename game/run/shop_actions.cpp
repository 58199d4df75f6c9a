#include "game/run/shop_actions.h"

#include <algorithm>
#include <optional>
#include <string>

#include "game/data/game_manager.h"
#include "game/data/my_read_csv.h"
#include "game/run/cards/card_widget.h"
#include "game/run/cards/head_card.h"
#include "game/run/cards/my_card.h"
#include "game/run/shop_config.h"

namespace game::ShopActions {

using engine::GameObject;

namespace {

constexpr float kDropLock = 0.1f;
// Language rows of the refusal hints.
constexpr int32_t kHintRowFull = 8, kHintRowFullTop = 9, kHintBenchFull = 10;
// The deployment reward: tier min(shop level + 1, 6), one grade below the deployed card.
constexpr int32_t kRewardBase = 89999;

bool Locked(const ShopConfig& shop) { return shop.timer > 0; }

// A card slot of that row (not another row's, not a caption or background of it).
bool InRow(const engine::Ref<GameObject>& row, GameObject* slot) {
  return slot && row && slot->transform()->parent() == row->transform() && SlotWidget<CardWidget>(slot);
}

int32_t RowSize(const engine::Ref<GameObject>& row) { return static_cast<int32_t>(ShopConfig::Slots(row).size()); }

const DictionaryRow* CardRow(int32_t id) {
  return MyReadCSV::FindInDictionary(GameManager::config().CardTable(id), id);
}

bool IsRewardCard(int32_t id) { return MyReadCSV::FindInList(CardRow(id), "attackType") == "threeEven"; }

// Every drop ends the same way: the next action waits a moment and the hero is rebuilt from the rows. A drop
// that gained a card has had its rebuild: the card gain makes it.
ShopActionResult Dropped(ShopConfig& shop, bool gainedACard = false) {
  shop.RaiseTimer(kDropLock);
  if (!gainedACard) shop.ResetSkill();
  return ShopActionResult::Done;
}

ShopActionResult Refuse(ShopConfig& shop, ShopActionResult why, int32_t hintRow) {
  shop.ShowHintRow(hintRow);
  return why;
}

ShopActionResult RowFull(ShopConfig& shop) {
  return Refuse(shop, ShopActionResult::RowFull,
                shop.shopLevel == ShopConfig::kMaxShopLevel ? kHintRowFullTop : kHintRowFull);
}

void PlaceAt(GameObject* slot, int32_t index, int32_t last) {
  slot->transform()->SetSiblingIndex(std::clamp(index, 0, last));
}

// A new deployed slot holding `id`, placed before the slot at `index`; null without a pool.
GameObject* DeployedSlot(ShopConfig& shop, int32_t id, int32_t index) {
  const int32_t before = RowSize(shop.myCards);
  GameObject* slot = ShopConfig::TakeSlot("MyCard", shop.myCards);
  auto* card = SlotWidget<MyCard>(slot);
  if (!card) return nullptr;
  PlaceAt(slot, index, before);
  card->ID = id;
  card->cardInitialized();
  return slot;
}

// A new bench slot holding `id` (with its source card for a reward card); false without a pool.
bool BenchSlot(ShopConfig& shop, int32_t id, int32_t threeEven) {
  auto* card = SlotWidget<HeadCard>(ShopConfig::TakeSlot("HeadCard", shop.headCards));
  if (!card) return false;
  card->ID = id;
  card->CardInitialized(threeEven);
  return true;
}

void RemoveOneCopy(ShopConfig& shop, int32_t id) {
  auto& held = shop.OwnCardsList;
  auto last = std::find(held.rbegin(), held.rend(), id);
  if (last != held.rend()) held.erase(std::next(last).base());
}

// What an offer needs before it can be bought, in the order the player meets the refusals.
std::optional<ShopActionResult> RefuseOffer(ShopConfig& shop, GameObject* offerSlot) {
  if (Locked(shop)) return ShopActionResult::Locked;
  if (!InRow(shop.shopCards, offerSlot)) return ShopActionResult::NotAllowed;
  if (shop.myGold < shop.cardPrice_Buy) return Refuse(shop, ShopActionResult::NoGold, ShopConfig::kHintNoGoldRow);
  return std::nullopt;
}

ShopActionResult Bought(ShopConfig& shop, GameObject* offerSlot, int32_t id) {
  shop.myGold -= shop.cardPrice_Buy;
  shop.SetGoldBar();
  shop.ObtainNewCard(id);
  ReturnSlot("ShopCard", offerSlot);
  return Dropped(shop, /*gainedACard=*/true);
}

}  // namespace

ShopActionResult PickUp(ShopConfig& shop, GameObject* slot) {
  if (InRow(shop.shopCards, slot)) return RefuseOffer(shop, slot).value_or(ShopActionResult::Done);
  if (Locked(shop)) return ShopActionResult::Locked;
  return InRow(shop.myCards, slot) || InRow(shop.headCards, slot) ? ShopActionResult::Done
                                                                   : ShopActionResult::NotAllowed;
}

ShopActionResult BuyToBench(ShopConfig& shop, GameObject* offerSlot) {
  if (auto refused = RefuseOffer(shop, offerSlot)) return *refused;
  if (RowSize(shop.headCards) >= ShopConfig::kBenchSize)
    return Refuse(shop, ShopActionResult::BenchFull, kHintBenchFull);
  const int32_t id = ShopConfig::SlotCardId(offerSlot);
  if (!BenchSlot(shop, id, 0)) return ShopActionResult::NotAllowed;
  return Bought(shop, offerSlot, id);
}

ShopActionResult BuyToRow(ShopConfig& shop, GameObject* offerSlot, int32_t index) {
  if (auto refused = RefuseOffer(shop, offerSlot)) return *refused;
  if (RowSize(shop.myCards) >= shop.myCardNum) return RowFull(shop);
  const int32_t id = ShopConfig::SlotCardId(offerSlot);
  if (!DeployedSlot(shop, id, index)) return ShopActionResult::NotAllowed;
  return Bought(shop, offerSlot, id);
}

ShopActionResult Deploy(ShopConfig& shop, GameObject* benchSlot, int32_t index) {
  if (Locked(shop)) return ShopActionResult::Locked;
  if (!InRow(shop.headCards, benchSlot)) return ShopActionResult::NotAllowed;
  const int32_t id = ShopConfig::SlotCardId(benchSlot);
  // A reward card dropped above the bench is consumed, wherever it lands.
  if (IsRewardCard(id)) return ConsumeReward(shop, benchSlot);
  if (RowSize(shop.myCards) >= shop.myCardNum) return RowFull(shop);
  if (!DeployedSlot(shop, id, index)) return ShopActionResult::NotAllowed;
  bool rewarded = false;
  if (const int32_t grade = CardId::Grade(id); grade > 0) {
    const int32_t reward = kRewardBase + 10 * std::min(shop.shopLevel + 1, ShopConfig::kMaxShopLevel) + grade;
    rewarded = BenchSlot(shop, reward, id);
    if (rewarded) shop.ObtainNewCard(reward);
  }
  ReturnSlot("HeadCard", benchSlot);
  return Dropped(shop, rewarded);
}

ShopActionResult Reorder(ShopConfig& shop, GameObject* slot, int32_t index) {
  if (Locked(shop)) return ShopActionResult::Locked;
  for (const auto* row : {&shop.shopCards, &shop.myCards, &shop.headCards}) {
    if (!InRow(*row, slot)) continue;
    PlaceAt(slot, index, RowSize(*row) - 1);
    return Dropped(shop);
  }
  return ShopActionResult::NotAllowed;
}

ShopActionResult Sell(ShopConfig& shop, GameObject* slot) {
  if (Locked(shop)) return ShopActionResult::Locked;
  const bool onBench = InRow(shop.headCards, slot);
  if (!onBench && !InRow(shop.myCards, slot)) return ShopActionResult::NotAllowed;
  const int32_t id = ShopConfig::SlotCardId(slot);
  if (onBench && IsRewardCard(id)) return ConsumeReward(shop, slot);
  // The price is read before anything changes: a row that cannot give it leaves the card where it was.
  const DictionaryRow* row = CardRow(id);
  const bool treasure = id > 20000 && MyReadCSV::FindInList(row, "specialType") == "treasures";
  const int32_t price = treasure ? MyReadCSV::FindInList_Int(row, "property1") : shop.cardPrice_Sell;
  RemoveOneCopy(shop, id);
  ReturnSlot(onBench ? "HeadCard" : "MyCard", slot);
  shop.myGold += price;
  shop.SetGoldBar();
  return Dropped(shop);
}

ShopActionResult ConsumeReward(ShopConfig& shop, GameObject* benchSlot) {
  if (Locked(shop)) return ShopActionResult::Locked;
  if (!InRow(shop.headCards, benchSlot)) return ShopActionResult::NotAllowed;
  auto* card = SlotWidget<HeadCard>(benchSlot);
  if (!card || !IsRewardCard(card->ID)) return ShopActionResult::NotAllowed;
  RemoveOneCopy(shop, card->ID);
  shop.ShowThreeEven_Window(card->ID, card->threeEven_ID);
  ReturnSlot("HeadCard", benchSlot);
  return Dropped(shop);
}

ShopActionResult ChooseReward(ShopConfig& shop, int32_t choice) {
  if (choice < 0 || choice >= static_cast<int32_t>(shop.threeEvenChoices.size())) return ShopActionResult::NotAllowed;
  const int32_t id = shop.threeEvenChoices[static_cast<size_t>(choice)];
  if (id == 0) return ShopActionResult::NotAllowed;  // no window open
  if (!BenchSlot(shop, id, 0)) return ShopActionResult::NotAllowed;
  shop.threeEvenChoices.fill(0);
  shop.ObtainNewCard(id);
  if (shop.threeEven_Window) shop.threeEven_Window->SetActive(false);
  return ShopActionResult::Done;
}

ShopActionResult Refresh(ShopConfig& shop) {
  if (Locked(shop)) return ShopActionResult::Locked;
  const int32_t gold = shop.myGold;
  shop.RefreshShop();
  return shop.myGold < gold ? ShopActionResult::Done : ShopActionResult::NoGold;
}

ShopActionResult LevelUp(ShopConfig& shop) {
  if (Locked(shop)) return ShopActionResult::Locked;
  if (shop.shopLevel >= ShopConfig::kMaxShopLevel) return ShopActionResult::NotAllowed;
  const int32_t gold = shop.myGold;
  shop.UpdateShop();
  return shop.myGold < gold ? ShopActionResult::Done : ShopActionResult::NoGold;
}

void Freeze(ShopConfig& shop) { shop.Frozen(); }

void StartFight(ShopConfig& shop) { shop.StartGame(); }

}  // namespace game::ShopActions
