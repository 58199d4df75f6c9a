/*
 * Drives a bench card through its arrival after a merge and through its drags. Compound takes the
 * slot off the bench and starts one countdown, which Update passes to StepArrival until the slot
 * joins the bench. A drag can reorder the bench and moves the placeholder gap in the deployed row;
 * the drop closes that gap and then chooses the shop action by height.
 */
#include "game/run/cards/head_card.h"

#include "engine/core/time.h"
#include "game/run/cards/card_face.h"
#include "game/run/shop_actions.h"
#include "game/run/shop_config.h"

namespace game {

using engine::Transform;

void HeadCard::CardInitialized(int32_t threeEven) {
  threeEven_ID = threeEven;
  ShowCard();
  ShowFace();
}

void HeadCard::ShowFace() { CardFace::Fill(gameObject(), ID, CardSize::Large); }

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
  // `moveTime` must be above zero, as it divides the distance to the bench.
  compoundV3 = (bench->transform()->position() - origin) / moveTime;
  compoundDelayTime = delayTime;
  compoundStayTime = stayTime;
  compoundMoveTime = moveTime;
  // One timer covers all three phases. With 0.5, 1 and 0.5 s it starts at 2: below 1.5 the slot
  // goes onto the shop object, below 0.5 it moves, and at 0 it joins the bench.
  compoundTimer = delayTime + stayTime + moveTime;
}

void HeadCard::Update() {
  HeldCard::Update();
  // Checked every frame, so the parts come back however the enlarged card was closed.
  if (partsHidden_ && !(shopConfig && shopConfig->bigCard && shopConfig->bigCard->activeSelf())) ShowParts(true);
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
    // Ends the doubling done in Compound.
    slotTransform->set_localScale(engine::Vector3::one());
  }
}

void HeadCard::Dragged(ShopConfig& shop, float x, float y) {
  if (BelowBenchUpperEdge(shop, y)) MoveCard(x);
  placeholder.Follow(shop, x, InDeployedBand(shop, y));
}

void HeadCard::Dropped(ShopConfig& shop, float x, float y) {
  const bool inDeployedBand = InDeployedBand(shop, y);
  // Moves the gap to the release point, which may differ from that of the last drag event.
  placeholder.Follow(shop, x, inDeployedBand);
  const int32_t gap = placeholder.Close(shop);  // out of the row before any action counts it
  engine::GameObject* slot = cardParent.get();
  // With a deployed band of 200 to 400 and the offers' edge at 450, a drop at 150 reorders, 300
  // deploys, 500 sells and 420 tries the reward.
  if (AtOrBelowDeployed(shop, y))
    ShopActions::Reorder(shop, slot, currentCardNum);
  else if (inDeployedBand)
    ShopActions::Deploy(shop, slot, gap);  // a reward card is consumed instead
  else if (AboveOffersLowerEdge(shop, y))
    ShopActions::Sell(shop, slot);  // likewise
  else if (ShopActions::ConsumeReward(shop, slot) == ShopActionResult::NotAllowed)
    ShopActions::Reorder(shop, slot, currentCardNum);  // between the rows an ordinary card stays on the bench
}

void HeadCard::ShowParts(bool shown) {
  partsHidden_ = !shown;
  for (Transform* child : transform()->children())
    if (child->gameObject()->name() != "RaycastTarget") child->gameObject()->SetActive(shown);
}

}  // namespace game
