// One talent of a talent row: its picture and name, or a lock when the row has no hero. Hovering shows the
// talent's tooltip; a click chooses it (free in a row without a choice, paid in gold to change one).
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/pointer_events.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class ShopConfig;
class TalentGroup;

class TalenIcon : public engine::Component, public engine::IPointerEnterHandler, public engine::IPointerExitHandler {
 public:
  static constexpr int32_t kNotAvailableRow = 2;  // hint: the row opens at a later layer
  static constexpr int32_t kNoGoldRow = 7;        // hint: not enough gold for a change

  engine::Ref<ShopConfig> shopConfig;
  int32_t ID = 0;           // the talent, a BuffConfig row
  bool unlock = false;      // the row has a hero
  bool activation = false;  // this talent is the row's choice
  std::string iconImage;    // the picture's resource path (the row's "cardImage")
  engine::Ref<engine::Image> icon;  // the picture; its first child is the picture's frame, its second the glyph
  engine::Ref<engine::Text> nameText;
  engine::Ref<engine::GameObject> m_lock;

  bool takesUpdates() const override { return false; }
  void Start() override;

  // Not chosen; the picture and name from the talent's row, or the lock for a row without a hero.
  void Initialized();
  // The chosen or the other look of the place, the picture and its frame.
  void SetTalentIcon();
  // The talent's name in the display language (again at each refresh, so it follows a language switch).
  void ShowName();
  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  // The click: chooses this talent when its row is available and the purse pays a change.
  void OnChilk();

  // The state the tooltip tells (TalentExplain): 1 chosen, 2 a change costs gold, 3 not available, 4 free.
  int32_t TalentState() const;

 private:
  TalentGroup* Row() const;
  ShopConfig* Shop();
};

}  // namespace game
