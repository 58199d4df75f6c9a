// The deployed widget (pool "MyCard"): a card of the deployed row. Dragged, it reorders the row while over it;
// dropped above the offer row's lower edge it is sold, anywhere else it keeps its (possibly new) place in the
// row: a deployed card never goes back to the bench.
#pragma once

#include "game/run/cards/held_card.h"

namespace game {

class MyCard : public HeldCard {
 public:
  MyCard() : HeldCard("MyCard") {}
  // Shows the card of ID.
  void cardInitialized();

 protected:
  void ShowFace() override;
  void Dragged(ShopConfig& shop, float x, float y) override;
  void Dropped(ShopConfig& shop, float x, float y) override;
};

}  // namespace game
