#include "game/run/cards/shop_card.h"

#include "game/data/game_manager.h"
#include "game/run/cards/card_face.h"
#include "game/run/shop_actions.h"
#include "game/run/shop_config.h"

namespace game {

namespace {

// Whether a deployed or bench card is of the family of `id` and can still merge (grade 0 or 1).
bool MergesWithHeld(const ShopConfig& shop, int32_t id) {
  for (const auto* row : {&shop.myCards, &shop.headCards})
    for (engine::GameObject* slot : ShopConfig::Slots(*row)) {
      const int32_t held = ShopConfig::SlotCardId(slot);
      if (held != 0 && CardId::FamilyId(held) == CardId::FamilyId(id) && CardId::Grade(held) != 2) return true;
    }
  return false;
}

}  // namespace

void ShopCard::CardInitialized() {
  if (frozen) frozen->SetActive(false);
  ShowCard();
  ShowFace();
  if (card_prompt) card_prompt->SetActive(shopConfig && MergesWithHeld(*shopConfig, ID));
}

// A click on one of its bond marks opens that bond's tooltip.
void ShopCard::ShowFace() {
  CardFace::Fill(gameObject(), ID, CardSize::Small, shopConfig ? shopConfig->cardPrice_Buy : 0, true);
}

void ShopCard::Dragged(ShopConfig& shop, float x, float y) {
  if (AboveOffersLowerEdge(shop, y)) MoveCard(x);
  placeholder.Follow(shop, x, InDeployedBand(shop, y));
}

void ShopCard::Dropped(ShopConfig& shop, float x, float y) {
  placeholder.Follow(shop, x, InDeployedBand(shop, y));
  if (InDeployedBand(shop, y))
    ShopActions::BuyToRow(shop, cardParent.get(), placeholder.Close(shop));
  else if (AtOrBelowDeployed(shop, y))
    ShopActions::BuyToBench(shop, cardParent.get());
  else
    ShopActions::Reorder(shop, cardParent.get(), currentCardNum);
}

}  // namespace game
