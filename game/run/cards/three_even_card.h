// A choice of the four-card reward window: shows one offered card on its large face, with clickable bond
// marks; hovering shows the card's description in a bubble beside it and its highlight; a click takes it
// (ShopActions::ChooseReward with this card's place among the window's children).
#pragma once

#include <string>

#include "engine/core/scene.h"
#include "engine/ui/pointer_events.h"
#include "game/run/cards/card_widget.h"

namespace game {

class ThreeEvenCard : public CardWidget, public engine::IPointerEnterHandler, public engine::IPointerExitHandler {
 public:
  // Offsets of the bubble from the card's local position: right of a card on the left half, else left of it.
  static constexpr float kLeftHalfBelow = 400;
  static constexpr engine::Vector3 kBubbleRight{415, 215, 0}, kBubbleLeft{-165, 215, 0};

  engine::Ref<engine::GameObject> kizuna1, kizuna2, kizuna3, space1, space2;
  engine::Ref<engine::GameObject> describe;  // the description bubble while shown
  engine::Prefab describe_Obj;               // its template: a panel with a text child
  std::string describe_Str;                  // the card's description in the display language
  engine::Ref<engine::GameObject> prompt;    // the highlight (made with the face when the scene gave none)

  ThreeEvenCard();
  // Binds the click of the button among its children, then shows the card.
  void Start() override;
  // Shows the card of ID with the highlight hidden.
  void CardInitialized();
  // The click: this card is the choice.
  void OnClick();
  void OnPointerEnter(engine::PointerEventData&) override;
  void OnPointerExit(engine::PointerEventData&) override;
  void OnDisable() override { CloseDescribe(); }

 private:
  void CloseDescribe();
};

}  // namespace game
