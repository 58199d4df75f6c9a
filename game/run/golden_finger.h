// The cheat panel for testing a run, on the shop object: it puts any card of the card pools into the offer row
// at any grade and adds 999 gold. Its panel (`ShopConfig::goldenFinger`) is hidden; a run started with the
// access code shows it (StartInterface) and `ShopConfig::OnClickGoldenFinger` toggles it. A card put into the
// offers is an ordinary offer: it is bought by dragging and paid for like any other, and the next refresh that
// is not frozen takes it away.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Dropdown;
}

namespace game {

class ShopConfig;

class GoldenFinger : public engine::Component {
 public:
  // The filter captions the panel offers besides the bond names: every card, and the cards of one star tier.
  static constexpr std::string_view kAllCaption = "全部";
  static constexpr std::string_view kStarSuffix = "星";  // "1星" .. "6星"
  static constexpr int32_t kGold = 999;

  engine::Ref<ShopConfig> shopConfig;
  engine::Ref<engine::GameObject> GoldenFinger_Text;  // a text of the panel, not read
  engine::Ref<engine::Dropdown> GoldenFinger_Dropdown_Type;   // the filter
  engine::Ref<engine::Dropdown> GoldenFinger_Dropdown_ID;     // id followed by the row's remarks
  engine::Ref<engine::Dropdown> GoldenFinger_Dropdown_Level;  // the grade as "1", "2" or "3"
  std::vector<int32_t> goldenFingerCardPool;    // every card of the ShopRefresh tiers 1 to 6, in order
  std::vector<int32_t> m_GoldenFingerCardPool;  // those that pass the filter

  bool takesUpdates() const override { return false; }
  void Start() override;

  // Reads the card list from the table and fills the id list with all of it.
  void GetGoldenFingerCardPool();
  // The filtered ids become those whose row's star is `star`.
  void GetStar(int32_t star);
  // Refills the id list from the filtered ids.
  void GetDropdown_ID();
  // The filter changed: the filtered ids by its caption, then the id list refilled.
  void OnClickDropdown_Type();
  // A new offer of the chosen card at the chosen grade, and its card record raised. Nothing happens when the id
  // list is empty or its caption names no card.
  void OnClickGenerateCard();
  void OnClickGold_999();

  // The card named by an id caption (its first five characters are the grade-0 id) at the grade caption "1"
  // to "3"; nothing for a caption that does not hold one.
  static std::optional<int32_t> ChosenCard(std::string_view idCaption, std::string_view gradeCaption);
  // The filter caption of star tier `star`.
  static std::string StarCaption(int32_t star);
};

}  // namespace game
