// The shop and preparation controller on the shop object (tagged "shopConfig", kept across scene loads).
// So far it can only hide the shop and its surrounding UI; the cards, gold and fight start come with the shop.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

class ShopConfig : public engine::Component {
 public:
  // Scene references (set by the shop object's builder).
  engine::Ref<engine::GameObject> shop;       // the shop panel
  engine::Ref<engine::GameObject> startGame;  // the start button
  engine::Ref<engine::GameObject> shopCards;  // the offer row
  engine::Ref<engine::GameObject> myCards;    // the deployed row
  engine::Ref<engine::GameObject> headCards;  // the bench
  engine::Ref<engine::GameObject> kizunaList; // the bond column

  // Hides the shop panel, the start button and the three card rows.
  void ConcealShop();
  // Hides the UI around the shop (so far the bond column).
  void ConcealShopUI();
};

}  // namespace game
