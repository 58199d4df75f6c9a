// The challenge mode's browser of shared boss archives (on the main screen's challenge page, its object tagged
// "WorkshopItemsController"): the list named by `queryType` ("Hot", "New", "My", "Favorited" or "Subscribed"),
// page `currentPage` of it and the search words of `keyword`, read from the storefront's workshop store. A
// refresh fills `contentPanel` with one `SaveFile` entry per item (made from `saveFilePrefab`); a click on an
// entry opens its details in `viewArchive` (SaveFile_Window). An empty page, and a storefront that cannot be
// reached, each show their note.
//
// The queries and the page buttons change what is asked for and refresh the list; `PreviousPage` called on the
// first page only says so in the log.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/services/workshop_store.h"

namespace engine {
class Button;
class InputField;
class Text;
}  // namespace engine

namespace game {

class UITab;

class WorkshopItemsController : public engine::Component {
 public:
  static constexpr std::string_view kTag = "WorkshopItemsController";
  static constexpr const char* kSaveFileTemplate = "Prefabs/SaveFile";

  std::string saveFilePrefab = kSaveFileTemplate;  // template of a list entry
  engine::Ref<engine::GameObject> contentPanel;    // parent of the entries
  engine::Ref<engine::GameObject> bigCard;
  engine::Ref<engine::GameObject> viewArchive;  // the details window, carrying SaveFile_Window
  engine::Ref<engine::GameObject> loadingPane;
  engine::Ref<engine::GameObject> pageTurning;  // the page controls
  // The page buttons stay in their row and are interactable only where they lead somewhere: First and
  // Previous after the first page, Next while the page is full, so more may follow.
  engine::Ref<engine::Button> firstPage, previousPage, nextPage;
  std::string queryType = "Hot";
  uint32_t currentPage = 1;
  engine::Ref<engine::InputField> keyword;  // search words
  engine::Ref<UITab> UITab_Hot, UITab_New, UITab_My, UITab_Subscribed;
  engine::Ref<engine::GameObject> emptyNote;        // shown while the page has no item
  engine::Ref<engine::GameObject> unavailableNote;  // shown while the storefront cannot be reached
  engine::Ref<engine::Text> pageLabel;              // the current page's number

  bool takesUpdates() const override { return false; }

  void QueryHotItems();
  void QueryNewItems();
  void QueryMyItems();
  void QueryFavoritedItems();
  void QuerySubscribedItems();
  // The player's own items ("My").
  void QueryUserWorkshopItems();
  void FirstPage();
  void NextPage();
  void PreviousPage();
  // The list rebuilt from the store for the query, page and keyword.
  void RefreshWorkshopItems();

  // The list `queryType` names; Hot for a name that is none of the five.
  engine::WorkshopQuery Query() const;
  // The browser on the scene object tagged kTag, or none.
  static WorkshopItemsController* Find();
  // The storefront's workshop store and this player's id there; none while the storefront cannot be reached.
  static std::optional<engine::WorkshopStore> Store();
  static uint64_t UserId();

 private:
  // The list `type` from its first page.
  void Ask(std::string_view type);
  void ClearList();
  void AddEntry(const engine::WorkshopItem& item);
};

}  // namespace game
