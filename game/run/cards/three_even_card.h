// A choice of the four-card reward window: shows one offered card; a click takes it (ShopActions::ChooseReward
// with this card's place among the window's children).
#pragma once

#include "game/run/cards/card_widget.h"

namespace game {

class ThreeEvenCard : public CardWidget {
 public:
  engine::Ref<engine::GameObject> prompt;  // the highlight (may be missing)

  // Binds the click of the button among its children, then shows the card.
  void Start() override;
  // Shows the card of ID with the highlight hidden.
  void CardInitialized();
  // The click: this card is the choice.
  void OnClick();
};

}  // namespace game
