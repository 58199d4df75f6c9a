// The shop's bond column and bond tooltip (ShopConfig, declared in shop_config.h).
#include <vector>

#include "engine/core/transform.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"
#include "game/run/bonds/kizuna_icon.h"
#include "game/run/bonds/kizuna_text.h"
#include "game/run/shop_config.h"
#include "game/run/tooltip_place.h"

namespace game {

namespace {

constexpr const char* kIconPool = "KizunaIcon";
constexpr const char* kBoundaryName = "Boundary";  // the column's divider between reached and other bonds
constexpr float kTooltipOffset = 320;
constexpr float kRightSideFrom = 400;  // canvas units from the left edge beyond which the tooltip opens leftwards

}  // namespace

void ShopConfig::SetKizunaIcon() {
  GameObjectPoolManager* pools = GameObjectPoolManager::poolManager.get();
  if (!pools) return;
  for (const engine::Ref<engine::GameObject>& icon : m_kizunaLis)
    if (icon) pools->RemoveGameObject(kIconPool, icon.get());
  m_kizunaLis.clear();
  if (!kizunaList) return;
  // Anything else left in the column goes back too; a return moves it out, so the walk is over a copy.
  const std::vector<engine::Transform*> children = kizunaList->transform()->children();
  for (engine::Transform* child : children)
    if (child->gameObject()->name() != kBoundaryName) pools->RemoveGameObject(kIconPool, child->gameObject());

  const StatusInfo* hero = player ? player->GetComponent<StatusInfo>() : nullptr;
  if (!hero) return;
  const std::vector<std::string>& names = GameManager::config().kizunaNameList;
  for (size_t i = 0; i < names.size() && i < hero->kizunaNumList.size(); ++i) {
    if (hero->kizunaNumList[i] <= 0) continue;
    engine::GameObject* icon = pools->GetGameObject(kIconPool, kizunaList.get());
    if (!icon) return;
    m_kizunaLis.emplace_back(icon);
    icon->transform()->set_localScale(engine::Vector3::one());
    if (auto* look = icon->GetComponent<KizunaIcon>()) look->KizunaIconInitialized(names[i], hero->kizunaNumList[i]);
  }
}

void ShopConfig::ShowKizunaText(const std::string& kizunaName, engine::Vector3 position, float scale) {
  if (!kizunaText) return;
  kizunaText->SetActive(true);
  if (auto* tooltip = kizunaText->GetComponent<KizunaText>()) {
    tooltip->kizunaName = kizunaName;
    tooltip->timer = KizunaText::kContentDelay;
  }
  kizunaText->transform()->set_localScale(engine::Vector3::one() * KizunaText::kOpenScale);
  PlaceBeside(*kizunaText, position, scale, myCards ? myCards->transform() : nullptr, kTooltipOffset, kRightSideFrom);
}

void ShopConfig::ConcealKizunaText() {
  if (!kizunaText) return;
  for (engine::Transform* child : kizunaText->transform()->children()) child->gameObject()->SetActive(false);
  kizunaText->SetActive(false);
}

}  // namespace game
