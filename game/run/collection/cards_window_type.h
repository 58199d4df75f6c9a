// A filter button of the card collection window: a star tier ("star") or a bond ("profession", "faction").
// Drawn on, every button of its kind shows what passes; a click narrows the list to its value or widens it
// again. Hovering a bond button opens the window's bond tooltip.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/pointer_events.h"
#include "game/run/collection/cards_window.h"

namespace engine {
class Image;
}

namespace game {

class CardsWindow_Type : public engine::Component,
                         public engine::IPointerEnterHandler,
                         public engine::IPointerExitHandler {
 public:
  static constexpr const char* kStar = "star";
  static constexpr const char* kProfession = "profession";
  static constexpr const char* kFaction = "faction";
  // Off buttons are drawn dimmed as well as with their off sprite, so the state reads on any sprite.
  static constexpr float kOffShade = 0.5f;

  engine::Ref<engine::GameObject> cards_Window;
  engine::Ref<CardsWindow> cardsWindow;
  std::string typeName;
  std::string typeValue;  // a star tier as text, or a bond name
  engine::Ref<engine::Image> image;
  bool m_Bool = true;                                           // drawn as on
  std::string imageName, imageName_1;                           // sprites drawn on and off
  float tooltipDistance = CardsWindow::kFilterTooltipDistance;  // how far beside it a bond button's tooltip opens

  void OnEnable() override;
  void OnClick();
  void Select() { Draw(true); }
  void Cancel() { Draw(false); }
  bool IsBond() const { return typeName == kProfession || typeName == kFaction; }

  void OnPointerEnter(engine::PointerEventData&) override;
  void OnPointerExit(engine::PointerEventData&) override;

 private:
  void Bind();
  void Draw(bool on);
  void OnClickStar(CardsWindow& window);
  void OnClickBond(CardsWindow& window);
};

}  // namespace game
