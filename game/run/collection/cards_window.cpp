/*
 * Runs the card collection: it gathers the shop's cards tier by tier, filters them by star, bonds
 * and ban state, and shows the result page by page on the slots under cardsPages.
 * SetCurrentCardsList turns cardsList into currentCardsList, and ShowCardsPages draws from that.
 * Bans are held both in nonuseCardsList and under numbered preference keys, which Ban and Unban
 * change together. Initialized loads the lists and resets the filters, so it has to run before the
 * paging and the bans are used.
 */
#include "game/run/collection/cards_window.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/io/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/game_manager.h"
#include "game/data/language.h"
#include "game/data/my_read_csv.h"
#include "game/meta/pref_keys.h"
#include "game/run/bonds/kizuna_text.h"
#include "game/run/collection/cards_card.h"
#include "game/run/collection/cards_window_type.h"
#include "game/run/shop_config.h"
#include "game/run/tooltip_place.h"

namespace game {

namespace {

constexpr float kLeftSideUpTo = 400;  // canvas units from the left edge up to which the tooltip opens on the right
constexpr float kTooltipRise = 200;   // the tooltip is raised this much when it would open this low

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}

// The tile of a page slot: the first child of the slot's first child.
Cards_card* TileOf(engine::Transform* slot) {
  // Either level may be empty; the caller then shows the slot without filling a tile.
  if (slot->childCount() == 0) return nullptr;
  engine::Transform* holder = slot->GetChild(0);
  return holder->childCount() > 0 ? holder->GetChild(0)->gameObject()->GetComponent<Cards_card>() : nullptr;
}

}  // namespace

void CardsWindow::Initialized() {
  // Cleared before SetCurrentCardsList runs below, since it applies whatever filters are still
  // set.
  kizunaList.clear();
  currentCardsList.clear();
  cardsShowType = kShowAll;
  star.reset();
  ReadCardsList();
  // Read before the list is built, because the tiles drawn there ask IsBanned.
  ReadNonuseCards();
  SetCurrentCardsList();
  // With no room for bans there is nothing to tell apart, so both view buttons are hidden.
  SetShown(all_Button, nonuseCardsMaxNum > 0);
  SetShown(nonuse_Button, nonuseCardsMaxNum > 0);
  ConcealKizunaText();
}

void CardsWindow::ReadCardsList() {
  cardsList.clear();
  // Tiers are appended in rising order, and the tiles keep that order because filtering only
  // leaves entries out.
  for (int32_t tier = 1; tier <= kTierCount; ++tier) {
    const std::vector<int32_t> ids = ShopConfig::TierCards(tier);
    cardsList.insert(cardsList.end(), ids.begin(), ids.end());
  }
}

void CardsWindow::ReadNonuseCards() {
  nonuseCardsList.clear();
  // Unban can leave gaps in the numbering, so each number up to the limit is tried: with keys 1
  // and 3 present, both are read although 2 is missing.
  for (int32_t n = 1; n <= nonuseCardsMaxNum; ++n)
    if (engine::PlayerPrefs::HasKey(pref_keys::NonuseCardsKey(n)))
      nonuseCardsList.push_back(engine::PlayerPrefs::GetInt(pref_keys::NonuseCardsKey(n)));
  ShowNonuseCardsNum();
}

void CardsWindow::ShowNonuseCardsNum() {
  nonuseCardsNum = static_cast<int32_t>(nonuseCardsList.size());
  if (!nonuseCardsText) return;
  nonuseCardsText->set_text(nonuseCardsMaxNum <= 0
                                ? std::string()
                                : Language::RowText(kBanCounterRow) + std::to_string(nonuseCardsNum) + "/" +
                                      std::to_string(nonuseCardsMaxNum));
}

// Starts from the full list each time, so a filter can be loosened as well as tightened. It
// returns to page 1, as the page shown before may no longer exist.
void CardsWindow::SetCurrentCardsList() {
  currentCardsList.clear();
  const GameManager& config = GameManager::config();
  for (int32_t id : cardsList) {
    const DictionaryRow* row = MyReadCSV::FindInDictionary(config.CardTable(id), id);
    if (star && *star != MyReadCSV::FindInList(row, "star")) continue;
    // Each chosen bond must stand in one of the card's three columns, so a second bond narrows the
    // result. With no bond chosen all_of is true and the card passes.
    const bool carriesAll = std::all_of(kizunaList.begin(), kizunaList.end(), [row](const auto& button) {
      if (!button) return true;
      for (const char* column : {"kizuna1", "kizuna2", "kizuna3"})
        if (MyReadCSV::FindInList(row, column) == button->typeValue) return true;
      return false;
    });
    if (!carriesAll) continue;
    if (cardsShowType == kShowLocked && !IsBanned(id)) continue;
    currentCardsList.push_back(id);
  }
  // At least 1, so a window without slots doesn't divide by zero. Pages are rounded up: 25 cards
  // on 12 slots give (25 + 11) / 12 = 3, and an empty result still counts as one page.
  const int32_t size = std::max(PageSize(), 1);
  const auto count = static_cast<int32_t>(currentCardsList.size());
  pages = std::max(1, (count + size - 1) / size);
  currentPages = 1;
  ShowCardsPages();
}

void CardsWindow::ShowCardsPages() {
  const int32_t size = PageSize();
  if (cardsPages) {
    for (int32_t i = 0; i < size; ++i) {
      engine::Transform* slot = cardsPages->transform()->GetChild(i);
      // Pages count from 1 and slots from 0: with 12 slots, slot 2 of page 3 shows entry 2 + 12 *
      // 2 = 26. Slots past the end of the list are hidden.
      const auto entry = static_cast<size_t>(i + size * (currentPages - 1));
      const bool shown = entry < currentCardsList.size();
      slot->gameObject()->SetActive(shown);
      if (Cards_card* tile = shown ? TileOf(slot) : nullptr) tile->CardInitialized(currentCardsList[entry], true);
    }
  }
  SetShown(left_Button, currentPages > 1);
  SetShown(right_Button, currentPages < pages);
  if (pageText) pageText->set_text(std::to_string(currentPages) + " / " + std::to_string(pages));
  SetShown(emptyText, currentCardsList.empty());
}

int32_t CardsWindow::PageSize() const { return cardsPages ? cardsPages->transform()->childCount() : 0; }

void CardsWindow::OnClickLeftButton() {
  if (currentPages <= 1) return;
  --currentPages;
  ShowCardsPages();
}

void CardsWindow::OnClickRightButton() {
  if (currentPages >= pages) return;
  ++currentPages;
  ShowCardsPages();
}

void CardsWindow::OnClickAllCards() {
  cardsShowType = kShowAll;
  // The view in use gets talentFrame and the other talentFrame_1; OnClickLockCards sets them the
  // other way round.
  if (allCards) allCards->sprite = "Arts/ui/talentFrame";
  if (lockCards) lockCards->sprite = "Arts/ui/talentFrame_1";
  SetCurrentCardsList();
}

void CardsWindow::OnClickLockCards() {
  cardsShowType = kShowLocked;
  if (allCards) allCards->sprite = "Arts/ui/talentFrame_1";
  if (lockCards) lockCards->sprite = "Arts/ui/talentFrame";
  SetCurrentCardsList();
}

void CardsWindow::OnClickClose() { gameObject()->SetActive(false); }

void CardsWindow::ShowKizunaText(const std::string& kizunaName, engine::Vector3 position, float scale, float distance) {
  if (!kizunaText) return;
  kizunaText->SetActive(true);
  if (!kizunaTextConfig) kizunaTextConfig = kizunaText->GetComponent<KizunaText>();
  if (KizunaText* tooltip = kizunaTextConfig.get()) {
    tooltip->kizunaName = kizunaName;
    // Set again on each call, so moving to another bond restarts the delay.
    tooltip->timer = KizunaText::kContentDelay;
  }
  engine::Transform* t = kizunaText->transform();
  t->set_localScale(engine::Vector3::one() * KizunaText::kOpenScale);
  // The distance and the rise are in the canvas's units (`scale` carries the canvas's scale), so the tooltip
  // stands as far from what the pointer is on at every screen size.
  PlaceBeside(*kizunaText, position, scale, nullptr, distance, kLeftSideUpTo);
  // Near the bottom of the screen it opens higher, so its lines stay on screen.
  if (engine::Vector3 at = t->position(); transform()->lossyScale().y * kTooltipRise > at.y) {
    // At a window scale of 0.5 the limit is y = 100, and a passed scale of 0.5 lifts the tooltip
    // by 100.
    at.y += kTooltipRise * scale;
    t->set_position(at);
  }
}

void CardsWindow::ConcealKizunaText() {
  if (!kizunaText) return;
  // The children are hidden too, since any left active would reappear with the tooltip at its next
  // opening.
  for (engine::Transform* child : kizunaText->transform()->children()) child->gameObject()->SetActive(false);
  kizunaText->SetActive(false);
}

bool CardsWindow::IsBanned(int32_t tagID) const {
  return std::find(nonuseCardsList.begin(), nonuseCardsList.end(), tagID) != nonuseCardsList.end();
}

// Removes each list entry and each key that holds the family, so a duplicate record can't bring
// the ban back. currentCardsList is not filtered again here, so in the locked view the card keeps
// its place until the filters are next applied.
void CardsWindow::Unban(int32_t tagID) {
  std::erase(nonuseCardsList, tagID);
  for (int32_t n = 1; n <= nonuseCardsMaxNum; ++n) {
    const std::string key = pref_keys::NonuseCardsKey(n);
    if (engine::PlayerPrefs::HasKey(key) && engine::PlayerPrefs::GetInt(key) == tagID)
      engine::PlayerPrefs::DeleteKey(key);
  }
  ShowNonuseCardsNum();
}

bool CardsWindow::Ban(int32_t tagID) {
  // Relies on the count that ShowNonuseCardsNum refreshes after each change. A full list refuses
  // the ban and changes nothing, and a limit of 0 refuses every one.
  if (nonuseCardsNum >= nonuseCardsMaxNum) return false;
  nonuseCardsList.push_back(tagID);
  // Takes the lowest free number and stops, which fills the gaps Unban leaves: with 1 and 3 in use
  // the family is saved under 2.
  for (int32_t n = 1; n <= nonuseCardsMaxNum; ++n) {
    const std::string key = pref_keys::NonuseCardsKey(n);
    if (engine::PlayerPrefs::HasKey(key)) continue;
    engine::PlayerPrefs::SetInt(key, tagID);
    break;
  }
  ShowNonuseCardsNum();
  return true;
}

// Gathers the buttons in the order star, profession, faction, passing over a group that isn't set.
std::vector<CardsWindow_Type*> CardsWindow::FilterButtons() const {
  std::vector<CardsWindow_Type*> buttons;
  for (const auto* parent : {&star_transform, &profession_transform, &faction_transform})
    if (*parent)
      for (CardsWindow_Type* button : (*parent)->GetComponentsInChildren<CardsWindow_Type>(true))
        buttons.push_back(button);
  return buttons;
}

}  // namespace game
