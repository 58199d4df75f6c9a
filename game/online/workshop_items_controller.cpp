/*
 * Keeps the browser's request as three pieces of state, the query name, the page and the keyword,
 * and rebuilds the whole list from the store whenever a button changes one of the first two. The
 * query methods go through Ask, the page methods change currentPage, and both end in
 * RefreshWorkshopItems. That method destroys the old entries, opens the store, makes one entry per
 * item through AddEntry and then sets the notes and page buttons from the result. No items are
 * kept between refreshes.
 */
#include "game/online/workshop_items_controller.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/data/language.h"
#include "game/meta/save_game_manager.h"
#include "game/meta/workshop_item_manager.h"
#include "game/online/player.h"
#include "game/online/save_file.h"
#include "game/online/steam_manager.h"

namespace game {

namespace {

constexpr int32_t kAuthorRow = 1439;  // "By {0}"

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void SetInteractable(const engine::Ref<engine::Button>& button, bool on) {
  if (button) button->interactable = on;
}

// Who made an item, as its entry says it: this player's own name, else the name the author published under
// (cleaned: it comes from another player's file), else, for items without one, the author's id.
std::string AuthorText(const engine::WorkshopItem& item) {
  const SteamManager* steam = SteamManager::Instance();
  const bool own = steam->storefront() && steam->storefront()->profile.userId == item.author;
  std::string text = Language::RowText(kAuthorRow);
  const std::string name = own                      ? steam->storefront()->profile.displayName
                           : item.authorName.empty() ? std::to_string(item.author)
                                                     : SanitizePlayerName(item.authorName);
  // The placeholder is three characters long: "By {0}" with the name 42 becomes "By 42". A row
  // without it is returned unchanged, with no name in it.
  if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, name);
  return text;
}

// Whether this player has won the item's challenge: the finished items kept on the shop object.
bool Won(uint64_t item) {
  engine::GameObject* shop = engine::GameObject::FindWithTag("shopConfig");
  const auto* finished = shop ? shop->GetComponent<WorkshopItemManager>() : nullptr;
  return finished && finished->HasItemId(std::to_string(item));
}

}  // namespace

WorkshopItemsController* WorkshopItemsController::Find() {
  engine::GameObject* go = engine::GameObject::FindWithTag(kTag);
  return go ? go->GetComponent<WorkshopItemsController>() : nullptr;
}

std::optional<engine::WorkshopStore> WorkshopItemsController::Store() {
  // m_bInitialized is true only when the storefront optional holds a value, so this test is what
  // makes the dereference below valid.
  if (!SteamManager::Initialized()) return std::nullopt;
  return engine::WorkshopStore(SaveGameManager::WorkshopFolder(*SteamManager::Instance()->storefront()));
}

uint64_t WorkshopItemsController::UserId() {
  const std::optional<engine::Storefront>& storefront = SteamManager::Instance()->storefront();
  // 0 stands for no player while there is no storefront.
  return storefront ? storefront->profile.userId : 0;
}

engine::WorkshopQuery WorkshopItemsController::Query() const {
  using engine::WorkshopQuery;
  if (queryType == "New") return WorkshopQuery::New;
  if (queryType == "My") return WorkshopQuery::My;
  if (queryType == "Favorited") return WorkshopQuery::Favorited;
  if (queryType == "Subscribed") return WorkshopQuery::Subscribed;
  return WorkshopQuery::Hot;
}

void WorkshopItemsController::Ask(std::string_view type) {
  queryType = type;
  // The page number belonged to the previous list and could lie past the end of this one.
  currentPage = 1;
  RefreshWorkshopItems();
}

void WorkshopItemsController::QueryHotItems() {
  engine::Debug::Log("QueryHotItems");
  Ask("Hot");
}

void WorkshopItemsController::QueryNewItems() {
  engine::Debug::Log("QueryNewItems");
  Ask("New");
}

void WorkshopItemsController::QueryMyItems() { Ask("My"); }
void WorkshopItemsController::QueryFavoritedItems() { Ask("Favorited"); }
void WorkshopItemsController::QuerySubscribedItems() { Ask("Subscribed"); }
void WorkshopItemsController::QueryUserWorkshopItems() { QueryMyItems(); }

void WorkshopItemsController::FirstPage() {
  currentPage = 1;
  RefreshWorkshopItems();
}

void WorkshopItemsController::NextPage() {
  ++currentPage;
  RefreshWorkshopItems();
}

void WorkshopItemsController::PreviousPage() {
  // currentPage is unsigned and starts from 1; without this stop it would go to 0 and then wrap to
  // a huge page number.
  if (currentPage < 2) {
    engine::Debug::Log("Already at the first page.");
    return;
  }
  --currentPage;
  RefreshWorkshopItems();
}

void WorkshopItemsController::ClearList() {
  if (!contentPanel) return;
  // The loop runs over a copy of the child list, so destroying children cannot disturb it.
  const std::vector<engine::Transform*> children = contentPanel->transform()->children();
  for (engine::Transform* child : children) engine::Object::Destroy(child->gameObject());
}

// contentPanel must not be null here; RefreshWorkshopItems checks it before its loop.
void WorkshopItemsController::AddEntry(const engine::WorkshopItem& item) {
  engine::GameObject* made = engine::Instantiate(saveFilePrefab, contentPanel->transform());
  auto* entry = made ? made->GetComponent<SaveFile>() : nullptr;
  if (!entry) {
    engine::Debug::LogError("Workshop browser: the template " + saveFilePrefab + " makes no list entry");
    return;
  }
  entry->fileId = item.id;
  entry->description = item.description;
  entry->metadata = item.metadata;
  // The entry's OnClick does nothing without this link, which leads it to viewArchive and to the
  // browser object it hides.
  entry->m_workshopItemsController = this;
  if (entry->title) entry->title->set_text(item.title);
  if (entry->descriptionText) entry->descriptionText->set_text(item.description);
  if (entry->author) entry->author->set_text(AuthorText(item));
  entry->UpdateStarDisplay(SaveFile::StarRating(item.Likes(), item.Dislikes()));
  SetShown(entry->isFavorited_icon, item.favourites.contains(UserId()));
  SetShown(entry->succeed, Won(item.id));
}

void WorkshopItemsController::RefreshWorkshopItems() {
  // The list is cleared before the store is asked for, so a storefront that cannot be reached
  // leaves an empty panel, not old entries.
  ClearList();
  if (pageLabel) pageLabel->set_text(std::to_string(currentPage));
  const std::optional<engine::WorkshopStore> store = Store();
  SetShown(unavailableNote, !store);
  SetShown(pageTurning, store.has_value());
  if (!store) {
    // The empty note may still be on from an earlier refresh; it is hidden so that it does not
    // stand beside the unavailable note.
    SetShown(emptyNote, false);
    return;
  }
  const std::vector<engine::WorkshopItem> items =
      store->Query(Query(), UserId(), currentPage, keyword ? keyword->text() : std::string());
  // Without a panel no entries are made, but the note and the buttons below still follow the
  // query's result.
  if (contentPanel)
    for (const engine::WorkshopItem& item : items) AddEntry(item);
  SetShown(emptyNote, items.empty());
  SetInteractable(firstPage, currentPage > 1);
  SetInteractable(previousPage, currentPage > 1);
  // A full page does not prove that more items follow, so Next can lead to an empty page, which
  // shows the empty note.
  SetInteractable(nextPage, items.size() == engine::kWorkshopItemsPerPage);
}

}  // namespace game
