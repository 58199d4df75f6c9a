#include "game/online/skill_show.h"

#include <vector>

#include "game/online/battle_list.h"
#include "game/online/player.h"
#include "game/run/cards/card_widget.h"
#include "game/run/cards/skill_card.h"
#include "game/run/shop_config.h"

namespace game {

void SkillShow::Start() {
  engine::GameObject* shopObject = engine::GameObject::FindWithTag("shopConfig");
  if (auto* shop = shopObject ? shopObject->GetComponent<ShopConfig>() : nullptr) skillShowList = shop->skillShowList;
  if (!playerShowBattle) playerShowBattle = GetComponent<PlayerShowBattle>();
}

void SkillShow::OnPointerEnter(engine::PointerEventData&) {
  if (!skillShowList) return;
  skillShowList->SetActive(true);
  showing_ = true;
  engine::Transform* row = transform();
  engine::Transform* strip = skillShowList->transform();
  // The offsets are in the row's own scale, carried into the world by the scales above it.
  const float rowScale = row->localScale().x != 0 ? row->lossyScale().x / row->localScale().x : 1;
  const float stripScale = strip->localScale().x != 0 ? strip->localScale().x : 1;
  const float s = rowScale / stripScale;
  strip->set_position(row->position() + engine::Vector3{v3_right * s, v3_up * s, 0});

  std::vector<engine::GameObject*> shown = ShopConfig::Slots(skillShowList);
  for (auto slot = shown.rbegin(); slot != shown.rend(); ++slot) ReturnSlot("SkillCard", *slot);
  const Player* player = playerShowBattle ? playerShowBattle->m_Player.get() : nullptr;
  if (!player) return;
  std::vector<int32_t> ids;
  for (int k = 1; k <= Player::kCardPlaces; ++k)
    if (const int32_t id = player->NetworkshowCardId(k); id > 0 && IsPeerCard(id)) ids.push_back(id);
  for (std::size_t i = ids.size(); i-- > 0;)
    if (auto* card = SlotWidget<SkillCard>(ShopConfig::TakeSlot("SkillCard", skillShowList)))
      card->cardInitialized(ids[i], static_cast<int32_t>(i), nullptr);
}

void SkillShow::OnPointerExit(engine::PointerEventData&) { HideStrip(); }

// A row that goes while the pointer rests on it (its player left the match, the list closed) hears no exit: the
// strip goes with it rather than staying on the screen.
void SkillShow::OnDisable() {
  if (showing_) HideStrip();
}

void SkillShow::HideStrip() {
  showing_ = false;
  if (skillShowList) skillShowList->SetActive(false);
}

}  // namespace game
