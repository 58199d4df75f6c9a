/*
 * Sends a click on a bond mark to the shop's tooltip, with the mark's world position and scale.
 * The shop is looked up in `Start` and, if that found none, again at the click.
 */
#include "game/run/bonds/kizuna.h"

#include "engine/core/transform.h"
#include "game/run/shop_config.h"

namespace game {

ShopConfig* FindShop() {
  engine::GameObject* shopObject = engine::GameObject::FindWithTag("shopConfig");
  return shopObject ? shopObject->GetComponent<ShopConfig>() : nullptr;
}

void OpenBondTooltip(ShopConfig* shop, const std::string& bondName, const engine::Transform& icon) {
  // A click during the lock is dropped, not kept for later.
  if (!shop || shop->timer > 0) return;
  shop->ShowKizunaText(bondName, icon.position(), icon.lossyScale().x);
}

void Kizuna::Start() {
  if (!shopConfig) shopConfig = FindShop();
}

void Kizuna::OnPointerClick(engine::PointerEventData&) {
  if (!shopConfig) shopConfig = FindShop();
  OpenBondTooltip(shopConfig.get(), kizunaName, *transform());
}

}  // namespace game
