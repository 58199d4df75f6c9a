// The shop's bond column and bond tooltip (ShopConfig, declared in shop_config.h).
#include <vector>

#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"
#include "game/run/bonds/kizuna_icon.h"
#include "game/run/bonds/kizuna_text.h"
#include "game/run/shop_config.h"

namespace game {

namespace {

constexpr const char* kIconPool = "KizunaIcon";
constexpr const char* kBoundaryName = "Boundary";  // the column's divider between reached and other bonds
constexpr float kTooltipOffset = 320;
constexpr float kRightSideFrom = 400;  // canvas units from the left edge beyond which the tooltip opens leftwards

float HorizontalScale(const engine::Transform* t) {
  const float scale = t ? t->lossyScale().x : 1;
  return scale != 0 ? scale : 1;
}

// The horizontal scale of the canvas the tooltip is drawn on.
float CanvasScale(const engine::GameObject& tooltip) {
  const auto* rect = dynamic_cast<const engine::RectTransform*>(tooltip.transform());
  const engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
  return HorizontalScale(canvas ? canvas->transform() : nullptr);
}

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
  engine::Transform* t = kizunaText->transform();
  t->set_localScale(engine::Vector3::one() * KizunaText::kOpenScale);
  const float offset = kTooltipOffset * scale / HorizontalScale(myCards ? myCards->transform() : nullptr);
  const bool leftwards = position.x > kRightSideFrom * CanvasScale(*kizunaText);
  t->set_position(position + engine::Vector3::right() * (leftwards ? -offset : offset));
}

void ShopConfig::ConcealKizunaText() {
  if (!kizunaText) return;
  for (engine::Transform* child : kizunaText->transform()->children()) child->gameObject()->SetActive(false);
  kizunaText->SetActive(false);
}

}  // namespace game
