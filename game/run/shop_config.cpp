// The shop's economy: the run reset, the card pools and the odds of an offer, filling the offer row, gold and
// income per mode, shop experience and levels, freezing, the paid buttons, the speed factor, the input lock,
// revives, hints and the shop's displays and windows.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/io/prefs.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"
#include "game/data/language.h"
#include "game/data/my_read_csv.h"
#include "game/meta/player_pref_ex.h"
#include "game/meta/pref_keys.h"
#include "game/meta/saved_values.h"
#include "game/run/cards/card_widget.h"
#include "game/run/cards/shop_card.h"
#include "game/run/cards/use_cards_num.h"
#include "game/run/collection/cards_window.h"
#include "game/run/hints/hint.h"
#include "game/run/hints/tutorial_explain.h"
#include "game/run/map_config.h"
#include "game/run/shop_config.h"

namespace game {

using engine::GameObject;
using engine::Ref;

namespace {

// Sizes the pool and weight lists. It also caps the tiers an offer can draw from, because
// GetRandomShopCard uses the smaller of this and the shop level.
constexpr int32_t kTierCount = 6;
constexpr int32_t kMaxTierCards = 99;
constexpr int32_t kShopLevelFirstRow = 111;  // rows 111..116 name shop levels 1..6
constexpr int32_t kExplainTitleRow = 143;
constexpr int32_t kTutorialLayers = 5;
constexpr int32_t kGoldPipsShown = 10;
// UpdateShop and RefreshShop ignore presses while the timer runs, so this short lock stops a
// double press from paying twice.
constexpr float kActionLock = 0.1f;
// Longer than kFrozenHold, so the paid buttons stay locked until CancelFrozen has lifted the
// freeze.
constexpr float kFrozenOpenLock = 0.8f;
constexpr float kFrozenHold = 0.7f;
// The two cards mode "battle" takes out of each tier (at most one of them per tier).
constexpr int32_t kBattleRemovedCards[] = {10090, 10100};

// Read from the prefs on each call rather than cached, so a mode change takes effect at the next
// lookup.
std::string Mode() { return engine::PlayerPrefs::GetString(pref_keys::kMode); }
bool FastOrBattle(std::string_view mode) { return mode == pref_keys::kModeFast || mode == pref_keys::kModeBattle; }

// The shop level is the row key of shopList and the column picks the value, so callers must have
// set the new level before they look anything up.
int32_t ShopRow(int32_t level, std::string_view column) {
  return MyReadCSV::FindInList_Int(GameManager::config().shopList, level, column);
}
int32_t ExpToNextLevel(int32_t level) { return ShopRow(level, FastOrBattle(Mode()) ? "exp_Fast" : "exp"); }
// Modes "fast" and "battle" have a fixed row length; elsewhere the row grows with the shop level
// as the table says.
int32_t RowLength(int32_t level) {
  return FastOrBattle(Mode()) ? ShopConfig::kFastRowLength : ShopRow(level, "myCardNum");
}

// An unset reference is skipped, so the long show and hide lists below may name objects a scene
// does not have.
void SetShown(const Ref<GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}
void Show(const Ref<GameObject>& go) { SetShown(go, true); }
void Hide(const Ref<GameObject>& go) { SetShown(go, false); }

void SetText(const Ref<engine::Text>& label, std::string text) {
  if (label) label->set_text(std::move(text));
}

// A price as the button shows it: red while the purse cannot pay it.
std::string PriceLabel(int32_t price, int32_t gold) {
  // A purse equal to the price shows white, matching the buttons, which refuse only when gold is
  // below the price.
  return std::string(gold < price ? "<color=#FF0000>" : "<color=#FFFFFF>") + std::to_string(price) + "</color>";
}

// Shows child i of `group` when i < count (the first `limit` children count; the rest are hidden).
void ShowPips(const Ref<GameObject>& group, int32_t count, int32_t limit) {
  if (!group) return;
  const std::vector<engine::Transform*>& pips = group->transform()->children();
  // Walks all children, not just the first count, so pips lit by an earlier larger amount go dark.
  // With 13 gold and a limit of 10, pips 0 to 9 are lit.
  for (int32_t i = 0; i < static_cast<int32_t>(pips.size()); ++i)
    pips[static_cast<size_t>(i)]->gameObject()->SetActive(i < limit && i < count);
}

void DestroyChildren(GameObject* parent) {
  if (!parent) return;
  // A destroyed object leaves its parent at once, so the loop walks a copy.
  const std::vector<engine::Transform*> children = parent->transform()->children();
  for (engine::Transform* child : children) engine::Object::Destroy(child->gameObject());
}

MapConfig* RunDriver() {
  GameObject* camera = GameObject::FindWithTag("MainCamera");
  return camera ? camera->GetComponent<MapConfig>() : nullptr;
}
int32_t RunLayer() {
  // Without a driver the layer is 0, which TutorialOffers and OnClickExplain both treat as out of
  // range: no offers and no explanation.
  const MapConfig* driver = RunDriver();
  return driver ? driver->m_Layer : 0;
}

// The tutorial's fixed offers of layers 1..5.
const std::vector<int32_t>& TutorialOffers(int32_t layer) {
  static const std::vector<int32_t> kOffers[kTutorialLayers] = {
      {10010, 10010, 10010},
      {10010, 10010, 10020, 30250},
      {10480, 30730, 30930},
      {10010, 10020, 30480},
      {10010, 10020, 10480, 30290},
  };
  static const std::vector<int32_t> kNone;
  // Layers count from 1 and the array from 0, so layer 2 reads kOffers[1]. Both lists are static,
  // which keeps the returned reference valid.
  return layer >= 1 && layer <= kTutorialLayers ? kOffers[layer - 1] : kNone;
}

// The upper edge (or lower edge) of a row's rectangle in world units.
float RowEdge(const Ref<GameObject>& row, bool upper) {
  auto* rect = row ? dynamic_cast<engine::RectTransform*>(row->transform()) : nullptr;
  if (!rect) return 0;
  const engine::RectF world = rect->GetWorldRect();
  // The rectangle's y is its lower edge: y = 2 with h = 3 gives 2 for the lower edge and 5 for the
  // upper. A row that is missing or has no RectTransform gives 0.
  return upper ? world.y + world.h : world.y;
}

void ShowOverlays(const Ref<GameObject>& offerRow, bool shown) {
  // Touches only the cards standing in the row now; slots without a ShopCard are passed over.
  std::vector<GameObject*> slots = ShopConfig::Slots(offerRow);
  for (auto it = slots.rbegin(); it != slots.rend(); ++it)
    if (auto* card = SlotWidget<ShopCard>(*it)) SetShown(card->frozen, shown);
}

}  // namespace

// ---- lifecycle ----

void ShopConfig::Start() {
  m_TimeScale = 1;
  // Must come before Initialized, which reads the mode for the experience threshold, the row
  // length and the battle list.
  engine::PlayerPrefs::SetString(pref_keys::kMode, "");
  if (GameObject* shopObject = GameObject::FindWithTag("shopConfig")) {
    playerPrefEx = shopObject->GetComponent<PlayerPrefEx>();
    if (auto* group = shopObject->GetComponent<engine::CanvasGroup>()) group->alpha = 0;
  }
  if (GameObject* fade = GameObject::FindWithTag("switchoverImage"))
    if (auto* group = fade->GetComponent<engine::CanvasGroup>()) group->alpha = 1;
  Initialized();
}

void ShopConfig::Update() {
  // The timer may end slightly below zero, so the lock is tested as timer > 0 and not against an
  // exact zero.
  if (timer > 0) timer -= engine::Time::deltaTime();
  // Polled each frame; it returns at once when a fight is running or the mode is not "battle".
  StartGame_BattleUpdate();
  if (kizunaText && kizunaText->activeSelf() && engine::Input::GetMouseButtonDown(0)) ConcealKizunaText();
}

// ---- run reset ----

void ShopConfig::Initialized() {
  playerID = 1000;
  starLevel = 1;
  // The stored name becomes part of a sprite path, so it is used only after IsHero accepts it. The
  // hero "tutorial" has its picture taken from "risker".
  if (engine::PlayerPrefs::HasKey(pref_keys::kPlayer)) {
    const std::string hero = engine::PlayerPrefs::GetString(pref_keys::kPlayer);
    if (playerImage_Image && saved_values::IsHero(pref_keys::kPlayer, hero))
      playerImage_Image->sprite = "Arts/PlayerImage/" + (hero == "tutorial" ? std::string("risker") : hero);
  }
  talentList.clear();
  m_kizunaLis.clear();
  OwnCardsList.clear();
  timer = 0;
  GetCards_Y();
  bigCardBool = true;
  // Held cards go for good; the offer row keeps its slots for the next refresh.
  DestroyChildren(myCards.get());
  DestroyChildren(headCards.get());

  // The level comes first because the threshold, offer count, row length and gold maximum below
  // are all looked up by it.
  shopLevel = 1;
  shopExp = 0;
  shopExpMax = ExpToNextLevel(shopLevel);
  SetStar();
  shopCardNum = ShopRow(shopLevel, "shopCardNum");
  // This refills the pool from the table, which undoes earlier removals; RemoveNonuseCards has to
  // run again after it for the bans to hold.
  GetBaseShopCardPool();
  myCardNum = RowLength(shopLevel);
  // Needs the new myCardNum and the row already emptied, since it displays both the number
  // deployed and the limit.
  ShowUsedCards(static_cast<int32_t>(Slots(myCards).size()));

  myGoldMax = LevelGoldMax();
  myGold = 0;
  if (Mode() == pref_keys::kModeBattle) Show(BattleList);
  Show(updateButton);

  cardPrice_Sell = 1;
  talentPrice_switch = 5;
  shopPrice_Update = 4;
  shop_UpdateExp = 4;
  cardPrice_Refresh = 1;
  cardPrice_Buy = 3;
  // The bars are drawn from the fields, so they come after experience, gold and prices have their
  // starting values.
  SetExpBar();
  SetGoldBar();

  reviveNum = 0;
  reviveNum_Max = 3;
  ShowReviveIcon();
  frozen = false;
  Hide(talent);
}

// ---- card pools and offers ----

std::vector<int32_t> ShopConfig::TierCards(int32_t tier) {
  const ListTable& table = GameManager::config().shopRefreshList;
  std::vector<int32_t> ids;
  // Reads columns card1, card2 and so on up to the first 0, so a gap in the table ends the tier
  // there. 10010, 10020, 0 gives two cards.
  for (int32_t n = 1; n <= kMaxTierCards; ++n) {
    const int32_t id = MyReadCSV::FindInList_Int(table, tier, "card" + std::to_string(n));
    if (id == 0) break;
    ids.push_back(id);
  }
  return ids;
}

void ShopConfig::GetBaseShopCardPool() {
  shopCardPool.assign(kTierCount, {});
  for (int32_t tier = 1; tier <= kTierCount; ++tier) {
    std::vector<int32_t>& ids = shopCardPool[static_cast<size_t>(tier - 1)];
    ids = TierCards(tier);
    // The weights stay as read: removals shorten the lists, not a tier's chance.
    shopCardProb[static_cast<size_t>(tier - 1)] = static_cast<int32_t>(ids.size());
  }
}

void ShopConfig::RemoveNonuseCards() {
  // The card collection window reads its ban list afresh.
  cardsWindow = cards_Window ? cards_Window->GetComponent<CardsWindow>() : nullptr;
  // Stays empty when the collection window is missing, and then no card is banned.
  std::vector<int32_t> banned;
  if (CardsWindow* window = cardsWindow.get()) {
    window->Initialized();
    banned = window->nonuseCardsList;
  }
  for (auto tier = shopCardPool.rbegin(); tier != shopCardPool.rend(); ++tier)
    std::erase_if(*tier, [&](int32_t id) { return std::find(banned.begin(), banned.end(), id) != banned.end(); });

  if (Mode() != pref_keys::kModeBattle) return;
  for (std::vector<int32_t>& tier : shopCardPool) {
    // Searches from the back, so a tier holding both cards loses just the later one: {10080,
    // 10090, 10100} becomes {10080, 10090}.
    auto last = std::find_if(tier.rbegin(), tier.rend(), [](int32_t id) {
      return std::find(std::begin(kBattleRemovedCards), std::end(kBattleRemovedCards), id) !=
             std::end(kBattleRemovedCards);
    });
    // base() of a reverse iterator points one past its element, so the iterator is advanced first
    // to make base() land on the card itself.
    if (last != tier.rend()) tier.erase(std::next(last).base());
  }
}

void ShopConfig::SetShopCardPool_NotLv3() {
  // Starts from the full pool each time, so the result depends only on the cards held now.
  // ShowThreeEven_Window reads this same list without rebuilding it, and so sees the state of the
  // last call.
  shopCardPool_NotLv3 = shopCardPool;
  for (int32_t held : OwnCardsList) {
    // Grade 2 is where ObtainNewCard stops merging, so such a family is finished and more copies
    // would have no use.
    if (CardId::Grade(held) != 2) continue;
    const int32_t family = CardId::FamilyId(held);
    for (std::vector<int32_t>& tier : shopCardPool_NotLv3) std::erase(tier, family);
  }
}

int32_t ShopConfig::GetRandomShopCard(const std::vector<std::vector<int32_t>>& pool) {
  // A tier opens with the shop level of the same number: at level 3 only tiers 1 to 3 add to the
  // total.
  const int32_t levels = std::min(shopLevel, kTierCount);
  int32_t total = 0;
  for (int32_t t = 0; t < levels; ++t) total += shopCardProb[static_cast<size_t>(t)];
  // Also keeps Random::Range from being called with an empty range when no open tier has a card in
  // the table.
  if (levels < 1 || total <= 0) return kNoCard;
  int32_t r = engine::Random::Range(0, total);
  // Walks the weights to find the tier that r falls in. With weights 10, 8, 6 at level 3 the total
  // is 24; r = 15 passes tier 1, leaving 5, which is below 8, so tier 2 is chosen. As r is below
  // the total, the walk ends within the open tiers.
  for (int32_t t = 0; t < kTierCount; ++t) {
    const int32_t weight = shopCardProb[static_cast<size_t>(t)];
    if (r >= weight) {
      r -= weight;
      continue;
    }
    // A tier emptied by removals keeps its weight, so it can still be drawn; the offer is then
    // kNoCard, with no second draw from another tier.
    if (static_cast<size_t>(t) >= pool.size() || pool[static_cast<size_t>(t)].empty()) return kNoCard;
    const std::vector<int32_t>& ids = pool[static_cast<size_t>(t)];
    return ids[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(ids.size())))];
  }
  return kNoCard;
}

void ShopConfig::RefreshShopCard() {
  if (!frozen)
    for (GameObject* slot : Slots(shopCards)) ReturnSlot("ShopCard", slot);
  // The ID is set before CardInitialized, as the card has to know which card it shows. If no slot
  // can be had, the offer is dropped.
  auto offer = [this](int32_t id) {
    auto* card = SlotWidget<ShopCard>(TakeSlot("ShopCard", shopCards));
    if (!card) return;
    card->ID = id;
    card->CardInitialized();
  };
  // The tutorial bypasses the pool, the odds and the card records; its offers depend on the layer
  // alone.
  if (Mode() == pref_keys::kModeTutorial) {
    for (int32_t id : TutorialOffers(RunLayer())) offer(id);
    return;
  }
  const StatusInfo* hero = player ? player->GetComponent<StatusInfo>() : nullptr;
  // With no hero found, the full pool is used.
  const bool skipFinishedFamilies = hero && hero->refreshOwnCard <= 0;
  // The offers take no card of the hero's: the pool without its finished families is made once for them all.
  if (skipFinishedFamilies) SetShopCardPool_NotLv3();
  // Only the gaps are filled: with shopCardNum 5 and 3 frozen cards standing, two are drawn. The
  // count is taken once, so the slots added by the loop do not change it.
  for (auto open = shopCardNum - static_cast<int32_t>(Slots(shopCards).size()); open > 0; --open) {
    const int32_t id = GetRandomShopCard(skipFinishedFamilies ? shopCardPool_NotLv3 : shopCardPool);
    offer(id);
    RecordCards(id);
  }
}

// ---- gold and levels ----

int32_t ShopConfig::LevelGoldMax() const {
  const StatusInfo* hero = player ? player->GetComponent<StatusInfo>() : nullptr;
  // The hero's bonus can change, so callers recompute this rather than rely on the stored
  // myGoldMax.
  return ShopRow(shopLevel, "gold") + (hero ? hero->goldMax : 0);
}

void ShopConfig::Refresh() {
  ShowShop();
  // Each layer gives one free experience point below the top level. This comes before the offers
  // are drawn, so a level gained here already counts for their number and odds.
  if (shopLevel <= kMaxShopLevel - 1) {
    shopExp += 1;
    UpdateShop_Judge();
  }
  RefreshShopCard();
  myGoldMax = LevelGoldMax();
  // In fast mode the income depends on gold kept: 37 held gives 5 + 3, making 45, and from 50
  // upward the gain stays at 10. In fast and battle mode the sum is not capped by myGoldMax.
  const std::string mode = Mode();
  if (mode == pref_keys::kModeFast)
    myGold += 5 + std::min(myGold / 10, 5);  // five, plus one per whole 10 held, ten at most
  else if (mode == pref_keys::kModeTutorial)
    myGold = 9;
  else if (mode == pref_keys::kModeBattle)
    myGold += 20;
  else
    myGold = myGoldMax;  // unspent gold is lost
  cardPrice_Refresh = 1;
  SetGoldBar();
  RefreshTalentWindow();
  if (frozen) {
    // A freeze keeps the offers over exactly one layer change.
    timer = kFrozenOpenLock;
    // Started after RefreshShopCard, which needs the flag still set to keep the frozen offers.
    StartCoroutine(CancelFrozen());
  }
}

engine::Routine ShopConfig::CancelFrozen() {
  co_await engine::WaitForSeconds(kFrozenHold);
  frozen = false;
  ShowOverlays(shopCards, false);
}

void ShopConfig::UpdateShop_Judge() {
  // One call raises the level by one at most and carries the rest over: 9 points against a
  // threshold of 6 leave 3 for the next level.
  if (shopExp >= shopExpMax) {
    shopLevel += 1;
    SetStar();
    if (shopLevel >= kMaxShopLevel) {
      shopExp = shopExpMax;  // the bar stays full
    } else {
      // The old threshold is subtracted before the new one is loaded; the other way round, the
      // wrong amount would be taken off.
      shopExp -= shopExpMax;
      shopExpMax = ExpToNextLevel(shopLevel);
    }
    // The gold maximum also depends on the level but is not updated here; Refresh and UpdateShop
    // do that after the call.
    shopCardNum = ShopRow(shopLevel, "shopCardNum");
    myCardNum = RowLength(shopLevel);
    ShowUsedCards(static_cast<int32_t>(Slots(myCards).size()));
  }
  SetExpBar();
}

void ShopConfig::UpdateShop() {
  // At the top level the button does nothing, not even show a hint, so no gold can be spent on
  // experience without effect.
  if (timer > 0 || shopLevel >= kMaxShopLevel) return;
  if (myGold < shopPrice_Update) {
    ShowHintRow(kHintNoGoldRow);
  } else {
    myGold -= shopPrice_Update;
    shopExp += shop_UpdateExp;
    UpdateShop_Judge();
    myGoldMax = LevelGoldMax();
    SetGoldBar();
    ShowUsedCards(static_cast<int32_t>(Slots(myCards).size()));
  }
  // Raised after a refusal too, so quick presses do not restart the hint each time.
  RaiseTimer(kActionLock);
}

void ShopConfig::RefreshShop() {
  if (timer > 0) return;
  if (myGold < cardPrice_Refresh) {
    ShowHintRow(kHintNoGoldRow);
  } else {
    myGold -= cardPrice_Refresh;
    SetGoldBar();
    // Has to be cleared before the refresh, because RefreshShopCard returns the old slots only
    // while the row is not frozen.
    frozen = false;  // a paid refresh lifts a freeze and replaces every offer
    RefreshShopCard();
  }
  RaiseTimer(kActionLock);
}

void ShopConfig::Frozen() {
  // Just a flag and the overlays; the effect comes at the next Refresh, which keeps the cards. A
  // second press takes the freeze back.
  frozen = !frozen;
  ShowOverlays(shopCards, frozen);
}

void ShopConfig::OnClickTimeScale() {
  // Cycles 1, 2, 4 and back to 1.
  m_TimeScale = m_TimeScale == 1 ? 2 : m_TimeScale == 2 ? 4 : 1;
  SetShown(TimeScale_Hint, m_TimeScale != 1);
  // Outside a fight the factor is only stored; StartGame applies it when the fight begins.
  if (GameManager::config().startFighting) engine::Time::set_timeScale(static_cast<float>(m_TimeScale));
  SetText(TimeScale_Text, "\u00D7" + std::to_string(m_TimeScale));
}

// ---- revives ----

void ShopConfig::ReviveADD() {
  // At the maximum a further revive is lost, and the icons are simply redrawn.
  if (reviveNum < reviveNum_Max) reviveNum += 1;
  ShowReviveIcon();
}

void ShopConfig::Revive_Use() {
  if (reviveNum > 0) reviveNum -= 1;  // never below none
  ShowReviveIcon();
}

void ShopConfig::ShowReviveIcon() {
  if (!reviveIcon) return;
  // The icons are rebuilt from reviveNum each time, so calling this repeatedly never piles them
  // up.
  DestroyChildren(reviveIcon.get());
  for (int32_t i = 0; i < reviveNum; ++i)
    if (GameObject* icon = engine::Instantiate("Prefabs/Revive", reviveIcon->transform()))
      icon->transform()->set_localScale(engine::Vector3::one());
}

// ---- hints ----

void ShopConfig::ShowHint(const std::string& text, float seconds) {
  // Logged first, so the text is on record even when the scene has no hint box.
  engine::Debug::Log("hint: " + text);
  if (Hint* box = hint ? hint->GetComponent<Hint>() : nullptr) box->ShowTint(text, seconds);
}

void ShopConfig::ShowHintRow(int32_t row) { ShowHint(Language::RowText(row), kHintSeconds); }

// ---- displays ----

void ShopConfig::GetCards_Y() {
  // These edges are a snapshot of the layout in world units; a row moved later keeps its old
  // values here until this runs again.
  shopCards_Y_Down = RowEdge(shopCards, false);
  myCards_Y_Up = RowEdge(myCards, true);
  myCards_Y_Down = RowEdge(myCards, false);
  headCards_Y_Up = RowEdge(headCards, true);
}

void ShopConfig::SetGoldBar() {
  SetText(goldNum, std::to_string(myGold) + "/" + std::to_string(myGoldMax));
  // These labels show the purse alone, without the maximum that goldNum adds.
  for (const auto* label : {&goldNum_New, &goldNum_battle, &goldNum_tutorial}) SetText(*label, std::to_string(myGold));
  ShowPips(goldGroup, myGold, kGoldPipsShown);
  ShowPips(maxGoldGroup, myGoldMax, kGoldPipsShown);
  // The colour of both prices depends on the purse, so this must run after any change to gold as
  // well as to a price.
  SetText(refreshGold, PriceLabel(cardPrice_Refresh, myGold));
  SetText(updateGold, PriceLabel(shopPrice_Update, myGold));
}

void ShopConfig::SetExpBar() {
  // The casts matter: 3 of 6 as integers would give 0 and not half a bar. A threshold of 0 leaves
  // the bar empty instead of dividing by it.
  if (shopExpBar)
    shopExpBar->fillAmount = shopExpMax > 0 ? static_cast<float>(shopExp) / static_cast<float>(shopExpMax) : 0;
  SetText(shopExpNum, std::to_string(shopExp) + "/" + std::to_string(shopExpMax));
}

void ShopConfig::SetStar() {
  // Level 3 reads row 111 + 3 - 1 = 113. A level outside the range leaves the old text in place.
  if (shopLevel >= 1 && shopLevel <= kMaxShopLevel) SetText(shopStar, Language::RowText(kShopLevelFirstRow + shopLevel - 1));
}

void ShopConfig::ShowUsedCards(int32_t deployed) {
  // Takes the limit from myCardNum, so a level change must update that field before calling this.
  if (auto* counter = useCardsNum ? useCardsNum->GetComponent<UseCardsNum>() : nullptr)
    counter->ShowUseCardsNum(deployed, myCardNum);
}

// ---- showing and hiding ----

void ShopConfig::ShowShop() {
  // The parts shared by all modes come first; the branches below add the gold bar and buttons of
  // the current mode.
  for (const auto* go : {&shop, &startGame, &shopCards, &myCards, &headCards, &headCards_BG, &useCardsNum, &kizunaList,
                         &set_Button, &layer})
    Show(*go);
  const std::string mode = Mode();
  if (mode == pref_keys::kModeFast) {
    Show(TimeScale);
    Show(goldBar_New);
  } else if (mode == pref_keys::kModeTutorial) {
    Hide(TimeScale);
    for (const auto* go : {&goldBar_tutorial, &explain_Button, &shop_Tutorial}) Show(*go);
    Hide(cards_Button);
  } else if (mode == pref_keys::kModeBattle) {
    Show(TimeScale);
    Show(goldBar_battle);
  } else {
    Show(TimeScale);
    Show(goldBar);
    Hide(viewArchive_Button);
  }
  Hide(playerImage);
  Hide(reviveIcon);
  // Redrawn while hidden, so the icons match reviveNum when their group is next shown.
  ShowReviveIcon();
  if (mode == pref_keys::kModeTutorial) OnClickExplain();
  Show(areaGuide_MyCards);
  Show(areaGuide_HeadCards);
}

void ShopConfig::ConcealShop() {
  // Covers what belongs to the shop phase. The skill bars, the speed button and the kizuna list
  // are left alone and are hidden by ConcealShopUI instead.
  for (const auto* go : {&shop, &shop_Tutorial, &startGame, &shopCards, &myCards, &headCards, &headCards_BG, &goldBar,
                         &goldBar_New, &goldBar_battle, &goldBar_tutorial, &talentWindow, &areaGuide_MyCards,
                         &areaGuide_HeadCards, &useCardsNum, &Explain_Window, &Set_Window, &BG_Image,
                         &explain_Window_OnClick_Hint, &ReadyText, &preparationTimeText})
    Hide(*go);
  ConcealTalentEcplain();
}

void ShopConfig::ConcealShopUI() {
  for (const auto* go : {&kizunaList, &skillCards, &rivalSkillCards, &reviveIcon, &TimeScale, &explain_Button,
                         &set_Button, &cards_Button, &viewArchive_Button, &cards_Window, &viewArchive, &layer,
                         &playerImage, &skillShowList, &boss_Timer_Damage})
    Hide(*go);
}

void ShopConfig::ConcealHP_UI() {
  // Falls back to the tag when the reference is unset; if that finds nothing either,
  // DestroyChildren accepts the null.
  GameObject* bars = HP_parent ? HP_parent.get() : GameObject::FindWithTag("HP_Parent");
  DestroyChildren(bars);
  Hide(skillCards);
  Hide(rivalSkillCards);
  Hide(bigCard);
}

// ---- windows ----

void ShopConfig::OnClickTalent() {
  Show(talentWindow);
  // The windows share this one backdrop, and OnClickCloseWindow hides it together with all of
  // them.
  Show(BG_Image);
}

void ShopConfig::OnClickSet() {
  Show(Set_Window);
  Show(BG_Image);
}

void ShopConfig::OnClickCards() {
  Show(cards_Window);
  Show(BG_Image);
}

void ShopConfig::OnClickViewArchive() {
  Show(viewArchive);
  Show(BG_Image);
}

// Tests visibility in the hierarchy, so an object that is active under a hidden parent counts as
// hidden and is switched on.
void ShopConfig::OnClickGoldenFinger() { SetShown(goldenFinger, !(goldenFinger && goldenFinger->activeInHierarchy())); }

void ShopConfig::OnClickInstructions() {
  // Must come first: closing also hides the guide and its background, so calling it after the two
  // Show lines would undo them.
  OnClickCloseWindow();
  Show(Novice_guide);
  Show(Novice_guide_BG);
}

void ShopConfig::OnClickCloseWindow() {
  for (const auto* go : {&talentWindow, &Set_Window, &Explain_Window, &BG_Image, &Novice_guide, &Novice_guide_BG,
                         &cards_Window, &viewArchive, &bigCard})
    Hide(*go);
  ConcealTalentEcplain();
}

void ShopConfig::OnClickExplain() {
  const int32_t layerNumber = RunLayer();
  // Only layers 1 to 5 have a text, and this check keeps the index into the array below in range.
  if (layerNumber < 1 || layerNumber > kTutorialLayers || !Explain_Window) return;
  const std::string* texts[kTutorialLayers] = {&tut1, &tut2, &tut3, &tut4, &tut5};
  if (const auto* explain = Explain_Window->GetComponent<TutorialExplain>()) {
    // On layer 2 the title ends in "2/5".
    SetText(explain->title, Language::RowText(kExplainTitleRow) + " " + std::to_string(layerNumber) + "/" +
                                std::to_string(kTutorialLayers));
    SetText(explain->text, *texts[layerNumber - 1]);
  }
  Show(Explain_Window);
  // The new text re-flows its box and the window around it now, not at the next layout pass.
  if (auto* box = Explain_Window_Rect ? dynamic_cast<engine::RectTransform*>(Explain_Window_Rect->transform()) : nullptr) {
    // The inner box is rebuilt before its parent, since the window's size can depend on the box's
    // new size.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(box);
    if (auto* window = dynamic_cast<engine::RectTransform*>(box->parent()))
      engine::LayoutRebuilder::ForceRebuildLayoutImmediate(window);
  }
  Hide(explain_Window_OnClick_Hint);
}

}  // namespace game
