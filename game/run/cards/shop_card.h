// The offer widget (pool "ShopCard"): a card of the offer row, with the frozen overlay the freeze button shows.
// Dragged, it reorders the offers while over their row and opens a gap in the deployed row while over it; dropped
// on the bench (or anywhere at or below the deployed row) it is bought onto the bench, dropped in the deployed
// row into the gap, and anywhere else it stays an offer.
#pragma once

#include "engine/core/game_object.h"
#include "game/run/cards/draggable_card.h"

namespace game {

class ShopCard : public DraggableCard {
 public:
  engine::Ref<engine::GameObject> frozen;       // the frozen overlay (may be missing)
  engine::Ref<engine::GameObject> card_prompt;  // the marker that a held card of the family can merge with it
  DeployedGap placeholder;

  // Shows the card of ID with its price, the overlay hidden and the merge marker set.
  void CardInitialized();

 protected:
  void ShowFace() override;
  void Dragged(ShopConfig& shop, float x, float y) override;
  void Dropped(ShopConfig& shop, float x, float y) override;
  void Abandoned(ShopConfig& shop) override { placeholder.Close(shop); }
};

}  // namespace game
