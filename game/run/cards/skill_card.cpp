/*
 * Draws a skill card and lowers a dark overlay over it as the cooldown in a unit's record runs
 * down. cardInitialized ties the card to the record and sets up the overlay, and Update then reads
 * the record on each call. A click opens the shop's big card once the shop's timer has run out.
 */
#include "game/run/cards/skill_card.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/battle/units/status_info.h"
#include "game/run/cards/card_face.h"
#include "game/run/shop_config.h"
#include "game/scenes/ui_factory.h"

namespace game {

namespace {

const engine::Color kOverlay{0, 0, 0, 0.55f};

// An index outside the list gives 0, so a record with too few entries is never read out of bounds.
float Entry(const std::vector<float>& list, int32_t num) {
  return num >= 0 && static_cast<size_t>(num) < list.size() ? list[static_cast<size_t>(num)] : 0;
}

}  // namespace

void SkillCard::Start() {
  thisButton = GetComponent<engine::Button>();
  if (!thisButton) thisButton = gameObject()->AddComponent<engine::Button>();
  thisButton->onClick.AddListener([this] { OnClick(); });
  CardWidget::Start();
}

void SkillCard::OnClick() {
  Bind();
  if (shopConfig && shopConfig->timer <= 0) shopConfig->ShowBigCard(ID);
}

void SkillCard::cardInitialized(int32_t id, int32_t num, StatusInfo* record) {
  Bind();
  CardFace* face = CardFace::Fill(gameObject(), id, CardSize::Small);
  card = face->card;
  frame = face->frame;
  // Made once and reused when the card is filled again; it takes no raycasts, so clicks reach the
  // card.
  if (!cdTrans) {
    engine::Image* overlay = ui::MakeImage("CD", transform(), ui::Place::Fill(), kOverlay);
    overlay->raycastTarget = false;
    overlay->type = engine::Image::Type::Filled;
    overlay->fillMethod = engine::Image::FillMethod::Vertical;
    overlay->fillOrigin = engine::Image::FillOrigin::Bottom;
    cdTrans = overlay->gameObject();
  }
  cdImage = cdTrans->GetComponent<engine::Image>();
  cdImage->fillAmount = 1;
  status = record;
  ID = id;
  skillsListNum = num;
  if (record) {
    currentCD = RecordCurrentCD();
    maxCD = RecordMaxCD();
  }
  ShowCard();
}

void SkillCard::Update() {
  if (!status || maxCD >= kNeverCools || !cdImage) return;
  currentCD = RecordCurrentCD();
  // A cooldown of 0 follows the attack speed: the time between attacks stands for it.
  const float full = maxCD > 0 ? maxCD : status->maxAtkTime;
  // With 2 seconds left of 8 the overlay covers 0.25 of the card; when both times are 0 it is
  // emptied instead of dividing by zero.
  cdImage->fillAmount = full > 0 ? currentCD / full : 0;
}

float SkillCard::RecordCurrentCD() const { return Entry(status->currentCDList, skillsListNum); }
float SkillCard::RecordMaxCD() const { return Entry(status->maxCDList, skillsListNum); }

}  // namespace game
