// The deployed widget (pool "MyCard"): a card of the deployed row.
#pragma once

#include "game/run/cards/held_card.h"

namespace game {

class MyCard : public HeldCard {
 public:
  MyCard() : HeldCard("MyCard") {}
  // Shows the card of ID.
  void cardInitialized();
};

}  // namespace game
