// On a battle row: while the pointer rests on it, the shop's card strip shows beside the row with the cards
// that row's player shows for the current fight.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/pointer_events.h"

namespace game {

class PlayerShowBattle;

class SkillShow : public engine::Component, public engine::IPointerEnterHandler, public engine::IPointerExitHandler {
 public:
  engine::Ref<engine::GameObject> skillShowList;  // the shop's card strip, taken when the row starts
  float v3_right = 160, v3_up = 0;                // the strip's offset from the row, in the row's scale
  engine::Ref<PlayerShowBattle> playerShowBattle;

  void Start() override;
  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void OnDisable() override;

 private:
  void HideStrip();

  bool showing_ = false;  // the strip shows this row's cards
};

}  // namespace game
