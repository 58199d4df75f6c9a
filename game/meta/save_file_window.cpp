/*
 * Shows one workshop item and carries out the player's actions on it. The item is looked up by
 * fileId each time rather than cached: Like, Dislike and the two toggles go through Act, which
 * changes the store, then UpdateItemStatus fetches the item with Item and Show repaints texts,
 * counts and button looks from it. Fail ends a run by hiding the loading pane and showing a
 * Language row, and the next action clears that message first. fileId has to be set before any of
 * this, as 0 counts as no item.
 */
#include "game/meta/save_file_window.h"

#include <algorithm>
#include <vector>

#include "engine/services/workshop_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/language.h"
#include "game/menus/main_screen.h"
#include "game/meta/archive_text.h"
#include "game/meta/challenge_entry.h"
#include "game/online/workshop_items_controller.h"

namespace game {

namespace {

constexpr int32_t kUnavailableRow = 1438;
constexpr int32_t kSubscribeRow = 1440;
constexpr int32_t kUnsubscribeRow = 1441;
constexpr int32_t kFavouriteRow = 1442;
constexpr int32_t kUnfavouriteRow = 1443;
constexpr int32_t kDetailsFailedRow = 1446;
constexpr int32_t kStartFailedRow = 1447;

// The menus' button colour and their accent.
constexpr engine::Color kPlainLook{0.25f, 0.3f, 0.42f, 1};
constexpr engine::Color kActiveLook{0.95f, 0.62f, 0.2f, 1};

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// `text` shows Language row `row` from now on, also after a language switch.
void ShowRow(const engine::Ref<engine::Text>& text, int32_t row) {
  if (!text) return;
  // One Language component per label is reused, so a later call changes its row instead of adding
  // a second component.
  auto* language = text->gameObject()->GetComponent<Language>();
  if (!language) language = text->gameObject()->AddComponent<Language>();
  language->languageID = row;
  language->SetText();
}

void SetCount(const engine::Ref<engine::Text>& label, int64_t count) {
  if (label) label->set_text(std::to_string(count));
}

// A toggle button's look: its background marks the active state, its child "Icon" shows
// the plain or active picture.
void SetLook(const engine::Ref<engine::Button>& button, bool active, const std::string& plain,
             const std::string& activePicture) {
  if (!button) return;
  if (auto* background = button->gameObject()->GetComponent<engine::Image>())
    background->color = active ? kActiveLook : kPlainLook;
  // With the header's default strings like and like_1 are the same picture, as are dislike and
  // dislike_1, so on those buttons only the background tells the two states apart.
  if (engine::Transform* icon = button->transform()->Find("Icon"))
    if (auto* image = icon->gameObject()->GetComponent<engine::Image>()) image->sprite = active ? activePicture : plain;
}

}  // namespace

// Reads the state back from the colour SetLook gave the background, so kActiveLook must stay
// different from kPlainLook; a button without an Image counts as not active.
bool SaveFile_Window::ShowsActive(const engine::Button& button) {
  const auto* background = button.gameObject()->GetComponent<engine::Image>();
  return background && background->color == kActiveLook;
}

std::optional<engine::WorkshopItem> SaveFile_Window::Item() const {
  const std::optional<engine::WorkshopStore> store = WorkshopItemsController::Store();
  if (!store || fileId == 0) return std::nullopt;
  return store->Find(fileId);
}

void SaveFile_Window::Fail(int32_t languageRow) {
  SetShown(loadingPane, false);
  ShowRow(failureText, languageRow);
  if (failureText) failureText->gameObject()->SetActive(true);
}

void SaveFile_Window::ClearFailure() {
  if (failureText) failureText->gameObject()->SetActive(false);
}

void SaveFile_Window::Show(const engine::WorkshopItem& item) {
  metadata = item.metadata;
  if (saveFile) saveFile->metadata = item.metadata;  // what the item page shows
  if (saveFileName) saveFileName->set_text(item.title);
  if (description) description->set_text(item.description);
  const uint64_t user = WorkshopItemsController::UserId();
  // A missing vote means neither, true means liked and false disliked, so at most one of the two
  // buttons gets the active look.
  const auto vote = item.votes.find(user);
  const bool liked = vote != item.votes.end() && vote->second;
  const bool disliked = vote != item.votes.end() && !vote->second;
  const bool subscribed = item.subscribers.contains(user);
  SetCount(like_Num, item.Likes());
  SetCount(dislike_Num, item.Dislikes());
  SetCount(subscribe_Num, static_cast<int64_t>(item.subscribers.size()));
  const std::vector<archive_text::Entry> records = archive_text::Read(item.metadata);
  // An entry without a hero is a boss layer with no record, so seven entries of which two name a
  // hero show 2.
  SetCount(workshopPage_Num, std::count_if(records.begin(), records.end(),
                                           [](const archive_text::Entry& entry) { return !entry.hero.empty(); }));
  SetLook(like_Button, liked, like, like_1);
  SetLook(dislike_Button, disliked, dislike, dislike_1);
  SetLook(subscribe_Button, subscribed, subscribe, subscribe_1);
  ShowRow(subscribeCaption, subscribed ? kUnsubscribeRow : kSubscribeRow);
  ShowRow(favoriteButton, item.favourites.contains(user) ? kUnfavouriteRow : kFavouriteRow);
  isDownloadCompleted = true;
}

bool SaveFile_Window::UpdateItemStatus() {
  const std::optional<engine::WorkshopItem> item = Item();
  if (!item) return false;
  Show(*item);
  return true;
}

void SaveFile_Window::OpenArchiveDetails() {
  ClearFailure();
  SetShown(recordsWindow, false);
  SetShown(loadingPane, true);
  isDownloadCompleted = false;
  // UpdateItemStatus also returns false without a store; asking here first only serves to show
  // kUnavailableRow instead of the row for a failed read.
  if (!WorkshopItemsController::Store()) {
    Fail(kUnavailableRow);
    return;
  }
  if (!UpdateItemStatus()) {
    Fail(kDetailsFailedRow);
    return;
  }
  SetShown(loadingPane, false);
}

void SaveFile_Window::OpenWorkshopPage() {
  ClearFailure();
  if (!UpdateItemStatus()) {
    Fail(kDetailsFailedRow);
    return;
  }
  // Opened only after the read, when Show has already put the current archive text into
  // saveFile->metadata.
  SetShown(recordsWindow, true);
}

void SaveFile_Window::Act(const std::function<bool(engine::WorkshopStore&, uint64_t user)>& action) {
  ClearFailure();
  std::optional<engine::WorkshopStore> store = WorkshopItemsController::Store();
  if (!store) {
    Fail(kUnavailableRow);
    return;
  }
  // A refused action skips the read, so the window keeps showing the earlier state. When the
  // action succeeds but the read fails, the message appears although the action itself is done.
  if (!action(*store, WorkshopItemsController::UserId()) || !UpdateItemStatus()) Fail(kDetailsFailedRow);
}

void SaveFile_Window::Like() {
  Act([this](engine::WorkshopStore& store, uint64_t user) { return store.Like(fileId, user); });
}

void SaveFile_Window::Dislike() {
  Act([this](engine::WorkshopStore& store, uint64_t user) { return store.Dislike(fileId, user); });
}

void SaveFile_Window::ToggleSubscribedStatus() {
  Act([this](engine::WorkshopStore& store, uint64_t user) {
    return store.ToggleSubscription(fileId, user).has_value();
  });
}

void SaveFile_Window::ToggleFavoriteStatus() {
  Act([this](engine::WorkshopStore& store, uint64_t user) { return store.ToggleFavourite(fileId, user).has_value(); });
}

void SaveFile_Window::OnClickStartGame() {
  ClearFailure();
  SetShown(loadingPane, true);
  // The archive as the store holds it now, not as the list read it.
  const std::optional<engine::WorkshopItem> item = Item();
  if (!item) {
    Fail(kDetailsFailedRow);
    return;
  }
  metadata = item->metadata;
  // A missing mainScreen fails the same way as a refused start; in both cases metadata already
  // holds the text just read.
  if (!mainScreen || !challenge_entry::EnterChallenge(*mainScreen, fileId, metadata)) {
    Fail(kStartFailedRow);
    return;
  }
  SetShown(loadingPane, false);
}

}  // namespace game
