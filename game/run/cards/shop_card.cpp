#include "game/run/cards/shop_card.h"

namespace game {

void ShopCard::CardInitialized() {
  if (frozen) frozen->SetActive(false);
  ShowCard();
}

}  // namespace game
