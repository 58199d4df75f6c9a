#include "game/data/language.h"
#include "game/run/hints/prompt.h"

#include <cmath>
#include <limits>

#include "engine/core/transform.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"
#include "game/data/my_read_csv.h"
#include "game/run/bonds/kizuna.h"
#include "game/run/shop_config.h"

namespace game {

namespace {

void RebuildLayout(engine::Transform* t) {
  if (auto* rect = dynamic_cast<engine::RectTransform*>(t)) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

float NonZero(float scale) { return scale != 0 ? scale : 1; }

// The whole part of a health divided by the online health factor, in single precision; a factor that is not a
// positive number leaves the health as it is, and the result is held inside what the display can show.
int64_t ShownHealth(int64_t maxHP, float factor) {
  const float health = static_cast<float>(maxHP) / (factor > 0 ? factor : 1);
  constexpr auto kMost = static_cast<float>(std::numeric_limits<int64_t>::max() / 2);
  return static_cast<int64_t>(std::trunc(std::fmin(std::fmax(health, -kMost), kMost)));
}

const StatusInfo* ShopHero() {
  const ShopConfig* shop = FindShop();
  return shop && shop->player ? shop->player->GetComponent<StatusInfo>() : nullptr;
}

}  // namespace

void Prompt::ShowPrompt(const std::string& text, engine::Vector3 anchor, float scaleFactor, float right, float up) {
  engine::Transform* t = transform();
  engine::Transform* box = t->childCount() > 0 ? t->GetChild(0) : nullptr;
  if (box) box->gameObject()->SetActive(true);
  const float perOwnScale = scaleFactor / NonZero(t->localScale().x);
  t->set_position(anchor + t->right() * (right * perOwnScale) + t->up() * (up * perOwnScale));
  engine::Transform* label = box && box->childCount() > 0 ? box->GetChild(0) : nullptr;
  if (auto* labelText = label ? label->gameObject()->GetComponent<engine::Text>() : nullptr) labelText->set_text(text);
  RebuildLayout(label);
  RebuildLayout(box);
}

void Prompt::ConcealPrompt() {
  if (transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(false);
}

std::string HeroAttributeText(const StatusInfo& hero, const std::string& text) {
  return Language::RowText(Prompt_Use::kAttackRow) + std::to_string(hero.atk) + "\n" + Language::RowText(Prompt_Use::kDefenceRow) +
         std::to_string(hero.def) + "\n" + Language::RowText(Prompt_Use::kHealthRow) +
         std::to_string(ShownHealth(hero.maxHP, GameManager::config().pvp_HP_Mul)) + "\n\n" + text;
}

void Prompt_Use::OnPointerEnter(engine::PointerEventData&) {
  Prompt* box = prompt ? prompt->GetComponent<Prompt>() : nullptr;
  if (!box) return;
  std::string text = Language::RowText(languageID);
  // Outside a run there is no hero to read: the trigger then shows its text alone.
  if (const StatusInfo* hero = attribute ? ShopHero() : nullptr) text = HeroAttributeText(*hero, text);
  const engine::Transform* t = transform();
  box->ShowPrompt(text, t->position(), t->lossyScale().x / NonZero(t->localScale().x), v3_right, v3_up);
}

void Prompt_Use::OnPointerExit(engine::PointerEventData&) {
  if (Prompt* box = prompt ? prompt->GetComponent<Prompt>() : nullptr) box->ConcealPrompt();
}

}  // namespace game
