#include "game/menus/esc.h"

#include <algorithm>

#include "engine/core/input.h"
#include "engine/ui/dropdown.h"
#include "game/run/shop_config.h"

namespace game {

void ESC::Update() {
  // An open drop-down list takes the press: it closes itself and leaves its window open.
  if (!engine::Input::GetKeyDown(engine::keys::Escape) || engine::Dropdown::EscapeClosesAList()) return;
  engine::GameObject* shopObject = engine::GameObject::FindWithTag("shopConfig");
  auto* shop = shopObject ? shopObject->GetComponent<ShopConfig>() : nullptr;
  if (!shop) return;
  const bool windowOpen =
      std::any_of(BG.begin(), BG.end(), [](const engine::Ref<engine::GameObject>& bg) { return bg && bg->activeSelf(); });
  if (windowOpen)
    shop->OnClickCloseWindow();
  else
    shop->OnClickSet();
}

}  // namespace game
