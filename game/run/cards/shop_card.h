// The offer widget (pool "ShopCard"): a card of the offer row, with the frozen overlay the freeze button shows.
#pragma once

#include "engine/core/game_object.h"
#include "game/run/cards/card_widget.h"

namespace game {

class ShopCard : public RowCard {
 public:
  engine::Ref<engine::GameObject> frozen;  // the frozen overlay (may be missing)

  // Shows the card of ID with the overlay hidden.
  void CardInitialized();
};

}  // namespace game
