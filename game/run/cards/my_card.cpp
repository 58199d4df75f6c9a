#include "game/run/cards/my_card.h"

#include "game/run/cards/card_face.h"
#include "game/run/shop_actions.h"

namespace game {

void MyCard::cardInitialized() {
  ShowCard();
  ShowFace();
}

// A click on one of its bond marks opens that bond's tooltip, as on an offer.
void MyCard::ShowFace() { CardFace::Fill(gameObject(), ID, CardSize::Small, 0, true); }

void MyCard::Dragged(ShopConfig& shop, float x, float y) {
  if (InDeployedBand(shop, y)) MoveCard(x);
}

void MyCard::Dropped(ShopConfig& shop, float, float y) {
  if (AboveOffersLowerEdge(shop, y))
    ShopActions::Sell(shop, cardParent.get());
  else
    ShopActions::Reorder(shop, cardParent.get(), currentCardNum);
}

}  // namespace game
