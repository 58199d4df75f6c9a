#include "game/run/cards/head_card.h"

#include "engine/core/time.h"
#include "game/run/shop_config.h"

namespace game {

using engine::Transform;

void HeadCard::CardInitialized(int32_t threeEven) {
  threeEven_ID = threeEven;
  ShowCard();
}

void HeadCard::Compound(engine::Vector3 origin, float delayTime, float stayTime, float moveTime) {
  Bind();
  engine::GameObject* slot = cardParent.get();
  engine::GameObject* bench = shopConfig ? shopConfig->headCards.get() : nullptr;
  if (!slot || !bench) return;
  Transform* benchParent = bench->transform()->parent();
  Transform* lifted = benchParent && benchParent->parent() ? benchParent->parent() : benchParent;
  if (lifted) slot->transform()->SetParent(lifted, true);
  slot->transform()->set_position(origin);
  slot->transform()->set_localScale(slot->transform()->localScale() * 2.0f);
  compoundV3 = (bench->transform()->position() - origin) / moveTime;
  compoundDelayTime = delayTime;
  compoundStayTime = stayTime;
  compoundMoveTime = moveTime;
  compoundTimer = delayTime + stayTime + moveTime;
}

void HeadCard::Update() {
  HeldCard::Update();
  if (compoundTimer > 0) StepArrival(engine::Time::deltaTime());
}

void HeadCard::StepArrival(float dt) {
  engine::GameObject* slot = cardParent.get();
  engine::GameObject* bench = shopConfig ? shopConfig->headCards.get() : nullptr;
  if (!slot || !bench) {
    compoundTimer = 0;
    return;
  }
  Transform* slotTransform = slot->transform();
  compoundTimer -= dt;
  if (compoundTimer < compoundStayTime + compoundMoveTime && shopCanvas &&
      slotTransform->parent() != shopCanvas->transform())
    slotTransform->SetParent(shopCanvas->transform(), true);  // drawn on top of the rows
  if (compoundTimer < compoundMoveTime) slotTransform->set_position(slotTransform->position() + compoundV3 * dt);
  if (compoundTimer <= 0) {
    compoundTimer = 0;
    slotTransform->SetParent(bench->transform(), false);
    slotTransform->set_localScale(engine::Vector3::one());
  }
}

}  // namespace game
