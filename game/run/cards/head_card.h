// The bench widget (pool "HeadCard"). A reward card remembers the deployed card it came from (`threeEven_ID`);
// a merge result arrives from the shop object: it waits, shows itself large and on top, then moves down into
// the bench. Dragged, it reorders the bench while below the bench's upper edge and opens a gap in the deployed
// row while over it; dropped there it is deployed, above the offer row's lower edge sold, and a reward card
// dropped anywhere above the deployed row's lower edge opens its four-card choice.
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
  DeployedGap placeholder;

  HeadCard() : HeldCard("HeadCard") {}
  // Shows the card of ID and keeps its source card.
  void CardInitialized(int32_t threeEven);
  // Starts the arrival of a merge result from `origin` (world position): `delayTime` out of the bench, then
  // `stayTime` on top at twice its size, then `moveTime` towards the bench, which then takes it in at scale 1.
  void Compound(engine::Vector3 origin, float delayTime, float stayTime, float moveTime);
  void Update() override;

 protected:
  void ShowFace() override;
  void Dragged(ShopConfig& shop, float x, float y) override;
  void Dropped(ShopConfig& shop, float x, float y) override;
  void Abandoned(ShopConfig& shop) override { placeholder.Close(shop); }
  // While the enlarged card shows this one, the bench card keeps only its raycast target; it shows its face
  // again at its next pick-up or once the enlarged card is closed.
  void Clicked() override { ShowParts(false); }
  void PickedUp() override { ShowParts(true); }

 private:
  // Every child of the widget but the one named "RaycastTarget" shown or hidden.
  void ShowParts(bool shown);
  bool partsHidden_ = false;
  void StepArrival(float dt);
};

}  // namespace game
