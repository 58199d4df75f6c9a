// The workshop item's details window (on the browser's `viewArchive` object): the chosen entry's title and
// description, the item's counts read again from the storefront's workshop store, and its actions for this
// player: like and dislike (one vote, either way), subscribe and favourite (each a toggle), the item page
// (the challenge records window of the item's archive text) and the start of its challenge. Every action reads
// the item again and shows what the store now holds; one that cannot reach the store or the item hides the
// loading overlay and says so in `failureText`.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/services/workshop_store.h"
#include "game/online/save_file.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class MainScreen;
class WorkshopItemsController;

class SaveFile_Window : public engine::Component {
 public:
  engine::Ref<MainScreen> mainScreen;
  engine::Ref<SaveFile> saveFile;  // the entry whose details are shown; none before the first choice
  engine::Ref<engine::Text> saveFileName;
  engine::Ref<engine::Text> description;
  engine::Ref<engine::GameObject> loadingPane;
  engine::Ref<WorkshopItemsController> workshopItemsController;
  uint64_t fileId = 0;
  std::string metadata;
  engine::Ref<engine::Text> favoriteButton;  // the favourite button's caption
  bool isDownloadCompleted = false;  // the item has been read from the store
  engine::Ref<engine::Button> like_Button, dislike_Button, subscribe_Button, workshopPage_Button;
  // The counts: likes, dislikes, subscribers, and the boss records the item page shows.
  engine::Ref<engine::Text> like_Num, dislike_Num, subscribe_Num, workshopPage_Num;
  std::string like = "icon:thumb-up", like_1 = "icon:thumb-up";
  std::string dislike = "icon:thumb-down", dislike_1 = "icon:thumb-down";
  std::string subscribe = "icon:bookmarklet", subscribe_1 = "icon:bookmark";
  engine::Ref<engine::GameObject> recordsWindow;  // the item page: the challenge records of the archive
  engine::Ref<engine::Text> subscribeCaption;      // "Subscribe" or "Unsubscribe"
  engine::Ref<engine::Text> failureText;           // why the last action failed; hidden otherwise

  bool takesUpdates() const override { return false; }

  void OnClickStartGame();
  // The item read again from the store: its texts, counts and this player's marks.
  void OpenArchiveDetails();
  // The item page: the records window of the item's archive text.
  void OpenWorkshopPage();
  void ToggleSubscribedStatus();
  void ToggleFavoriteStatus();
  // Counts and looks from the item as the store holds it now; false when it cannot be read.
  bool UpdateItemStatus();
  void Like();
  void Dislike();

  // Whether a toggle button shows its active look.
  static bool ShowsActive(const engine::Button& button);

 private:
  std::optional<engine::WorkshopItem> Item() const;
  // `action` done on the store for this player, then the item shown again; a failure said.
  void Act(const std::function<bool(engine::WorkshopStore&, uint64_t user)>& action);
  void Show(const engine::WorkshopItem& item);
  // The overlay hidden and `languageRow` said in failureText.
  void Fail(int32_t languageRow);
  void ClearFailure();
};

}  // namespace game
