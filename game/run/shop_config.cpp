#include "game/run/shop_config.h"

namespace game {

namespace {
void Hide(const engine::Ref<engine::GameObject>& go) {
  if (go) go->SetActive(false);
}
}  // namespace

void ShopConfig::ConcealShop() {
  for (auto* ref : {&shop, &startGame, &shopCards, &myCards, &headCards}) Hide(*ref);
}

void ShopConfig::ConcealShopUI() { Hide(kizunaList); }

}  // namespace game
