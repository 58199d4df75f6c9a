// The bench widget (pool "HeadCard"). A reward card remembers the deployed card it came from (`threeEven_ID`);
// a merge result arrives from the shop object: it waits, shows itself large and on top, then moves down into
// the bench.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "game/run/cards/held_card.h"

namespace game {

class HeadCard : public HeldCard {
 public:
  int32_t threeEven_ID = 0;  // the source card of a reward card, 0 for none
  engine::Vector3 compoundV3;  // velocity of the arrival move
  float compoundTimer = 0, compoundDelayTime = 0, compoundStayTime = 0, compoundMoveTime = 0;

  HeadCard() : HeldCard("HeadCard") {}
  // Shows the card of ID and keeps its source card.
  void CardInitialized(int32_t threeEven);
  // Starts the arrival of a merge result from `origin` (world position): `delayTime` out of the bench, then
  // `stayTime` on top at twice its size, then `moveTime` towards the bench, which then takes it in at scale 1.
  void Compound(engine::Vector3 origin, float delayTime, float stayTime, float moveTime);
  void Update() override;

 private:
  void StepArrival(float dt);
};

}  // namespace game
