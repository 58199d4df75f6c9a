// What the three row cards share when the player drags them: the pick-up (refused while the input lock runs,
// and an offer without the gold to buy it), the card body lifted onto the shop object to follow the pointer
// while its slot keeps the card's place in the row, reordering within the own row as the pointer passes the
// other slots, and the drop, which puts the body back into its slot and hands the drop to the widget. What a
// drop does is always one of the shop actions (shop_actions.h); the widgets only choose which, by the height
// of the drop against the rows' bands (ShopConfig::GetCards_Y, world y up). A card still held when its row is
// hidden (the fight starts) or its widget goes away is put back without a drop.
//
// A click on the card (its button, `thisButton`) opens the enlarged card unless a drag or the input lock forbids.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/ui/pointer_events.h"
#include "game/run/cards/card_widget.h"

namespace engine {
class Button;
}  // namespace engine

namespace game {

// Moves the slot at `index` of `slots` (one row, in sibling order) to where x (world) falls among the others:
// leftwards to the first slot from the left that lies right of x, rightwards to the first slot from the right
// that lies left of x. Recaptures the row and the index after a move.
void MoveSlotTo(std::vector<engine::Ref<engine::GameObject>>& slots, int32_t& index, float x);
// The slots of a row as references, in sibling order.
std::vector<engine::Ref<engine::GameObject>> CaptureRow(const engine::Ref<engine::GameObject>& row);

// The gap an offer or a bench card opens in the deployed row while it is dragged over it: an empty slot of pool
// "MyCard" (its card body hidden), made only while the row has room.
class DeployedGap {
 public:
  engine::Ref<engine::GameObject> readyMyCard;  // the placeholder slot, or none
  std::vector<engine::Ref<engine::GameObject>> myCardsList;
  int32_t currentMyCardNum = 0;  // the placeholder's index in myCardsList

  // Inside the deployed band the gap is made if the row has room and moved to x; outside it is dropped.
  void Follow(ShopConfig& shop, float x, bool inDeployedBand);
  // Takes the gap out of the row: its index there, or the row's length when there was none.
  int32_t Close(ShopConfig& shop);

 private:
  void ReadyMyCard(ShopConfig& shop);
  void MoveMyCard(float x) { MoveSlotTo(myCardsList, currentMyCardNum, x); }
  void DropReadyMyCard();
};

class DraggableCard : public RowCard,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler,
                      public engine::IPointerEnterHandler,
                      public engine::IPointerExitHandler {
 public:
  bool drag = false;  // a drag accepted by the pick-up is in progress
  std::vector<engine::Ref<engine::GameObject>> cardsList;  // the own row's slots, captured at pick-up and moves
  int32_t currentCardNum = 0;                              // the own slot's index in cardsList
  engine::Ref<engine::Button> thisButton;

  // Binds the click of the button among the widget's children (pooled widgets start once), then shows the card
  // with its face.
  void Start() override;
  void OnDisable() override;

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void OnPointerEnter(engine::PointerEventData&) override {}
  void OnPointerExit(engine::PointerEventData&) override {}

 protected:
  // Fills the card's face (game/run/cards/card_face.h) for ID.
  virtual void ShowFace() = 0;
  // While dragged, after the body has followed the pointer (x, y world).
  virtual void Dragged(ShopConfig& shop, float x, float y) = 0;
  // The drop at (x, y) world, the body back in its slot: one shop action.
  virtual void Dropped(ShopConfig& shop, float x, float y) = 0;
  // A drag accepted / a drag that ends without a drop.
  virtual void PickedUp() {}
  virtual void Abandoned(ShopConfig&) {}
  virtual void Clicked() {}

  // Reorders within the own row (MoveCard).
  void MoveCard(float x) { MoveSlotTo(cardsList, currentCardNum, x); }

  // The rows' bands, measured at pick-up (world y, up).
  static bool AboveOffersLowerEdge(const ShopConfig& shop, float y);
  static bool InDeployedBand(const ShopConfig& shop, float y);
  static bool AtOrBelowDeployed(const ShopConfig& shop, float y);
  static bool BelowBenchUpperEdge(const ShopConfig& shop, float y);

 private:
  void OnClick();
  // The card's row was hidden under the held card (the shop closes when the fight starts), or its slot went.
  bool RowClosed() const;
  // The held card goes back into its slot and nothing is dropped.
  void Abandon();
  engine::GameObject* Body() const;
  // The body onto the shop object, under the pointer, at its size on screen.
  void Lift(engine::Vector2 pointer);
  // The body back as the first child of its slot, placed as it was there.
  void PutBack();

  // Where the body sat in its slot.
  struct BodyPlace {
    engine::Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  };
  BodyPlace bodyPlace_;
  engine::Ref<engine::GameObject> body_;  // the lifted body, while dragged
};

}  // namespace game
