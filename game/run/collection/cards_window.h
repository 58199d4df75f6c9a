// The card collection window: every card the shop can offer, page by page, filtered by star tier and by bonds.
// A card met in a run (the shop's card records in the preferences: key the family id, value the highest grade
// met) is drawn at that grade; a card never met is blacked out. The window also keeps the ban list the shop
// reads at each run start; its size is capped at `nonuseCardsMaxNum`, which is 0, so the list stays empty and
// the ban controls stay hidden.
//
// Every showing of the window starts over: the card list is read again from the shop tiers, without filters,
// on page 1.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class CardsWindow_Type;
class KizunaText;

class CardsWindow : public engine::Component {
 public:
  static constexpr const char* kShowAll = "all";
  static constexpr const char* kShowLocked = "lock";
  static constexpr int32_t kTierCount = 6;  // the star tiers, rows of the ShopRefresh table
  static constexpr int32_t kBanCounterRow = 26;
  // How far beside a bond filter button (unless the scene sets its own) or a tile's bond icon the bond tooltip
  // opens, in canvas units.
  static constexpr float kFilterTooltipDistance = 220;
  static constexpr float kCardTooltipDistance = 300;

  engine::Ref<engine::GameObject> cardsPages;  // its children are the page's slots
  engine::Ref<engine::GameObject> left_Button, right_Button;
  engine::Ref<engine::GameObject> all_Button, nonuse_Button;
  std::vector<int32_t> cardsList;                         // every card id of the shop tiers, in table order
  std::vector<engine::Ref<CardsWindow_Type>> kizunaList;  // the selected bond filter buttons
  std::string cardsShowType = kShowAll;
  engine::Ref<engine::Image> allCards, lockCards;  // the view buttons' images
  std::vector<int32_t> currentCardsList;           // the ids that pass the filters
  std::optional<std::string> star;                 // the selected star tier
  engine::Ref<engine::GameObject> star_transform, profession_transform, faction_transform;
  int32_t pages = 1, currentPages = 1;
  std::vector<int32_t> nonuseCardsList;  // banned card families
  engine::Ref<engine::Text> nonuseCardsText;
  int32_t nonuseCardsMaxNum = 0;
  int32_t nonuseCardsNum = 0;
  engine::Ref<engine::GameObject> kizunaText;
  engine::Ref<KizunaText> kizunaTextConfig;
  // The page figure between the arrows, and the line shown while no card passes the filters.
  engine::Ref<engine::Text> pageText;
  engine::Ref<engine::GameObject> emptyText;

  void OnEnable() override { Initialized(); }

  // Starts over: the card list, the ban list, no filters, page 1, the tooltip closed.
  void Initialized();
  // Applies the star and bond filters (and the banned-only view) to the card list, then shows page 1.
  void SetCurrentCardsList();
  void ShowCardsPages();

  void OnClickLeftButton();
  void OnClickRightButton();
  void OnClickAllCards();
  void OnClickLockCards();
  void OnClickClose();

  // The bond tooltip for `kizunaName` beside the point `position` (of an element of horizontal world scale
  // `scale`), `distance` units off to the free side.
  void ShowKizunaText(const std::string& kizunaName, engine::Vector3 position, float scale, float distance);
  void ConcealKizunaText();

  // The ban list: whether a family is in it, and a family taken out of it or put in (when there is room),
  // kept in the preferences' ban keys. Both update the counter.
  bool IsBanned(int32_t tagID) const;
  void Unban(int32_t tagID);
  bool Ban(int32_t tagID);

  // Every filter button under the three button parents.
  std::vector<CardsWindow_Type*> FilterButtons() const;
  int32_t PageSize() const;

 private:
  void ReadCardsList();
  void ReadNonuseCards();
  void ShowNonuseCardsNum();
};

}  // namespace game
