/*
 * Flies a merged card's slot to a target at constant velocity: ThreeInOne sets velocity and
 * countdown, and Update moves the slot until the time is up and returns it to its pool.
 */
#include "game/run/cards/held_card.h"

#include "engine/core/time.h"

namespace game {

void HeldCard::ThreeInOne(engine::Vector3 target, float time) {
  Bind();
  engine::GameObject* slot = cardParent.get();
  if (!slot) return;
  if (shopCanvas) slot->transform()->SetParent(shopCanvas->transform(), true);
  // `time` must be above zero: it divides here, and Update takes a timer of 0 for no flight.
  threeInOneV3 = (target - slot->transform()->position()) / time;
  threeInOneTimer = time;
}

void HeldCard::Update() {
  if (threeInOneTimer <= 0) return;
  engine::GameObject* slot = cardParent.get();
  if (!slot) return;
  const float dt = engine::Time::deltaTime();
  slot->transform()->set_position(slot->transform()->position() + threeInOneV3 * dt);
  threeInOneTimer -= dt;
  if (threeInOneTimer <= 0) {
    threeInOneTimer = 0;
    ReturnSlot(pool(), slot);
  }
}

}  // namespace game
