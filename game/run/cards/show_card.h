// The small card of the records screens: hovering it opens the screen's big card beside it (to the left on the
// right part of the screen, else to the right), with the description box on that side; leaving closes it.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/pointer_events.h"

namespace engine {
class Image;
}

namespace game {

class BigCard;
class DictionaryRow;

class ShowCard : public engine::Component, public engine::IPointerEnterHandler, public engine::IPointerExitHandler {
 public:
  static constexpr float kRevealSeconds = 0.2f;
  static constexpr float kOpeningScale = 0.8f;  // the big card grows back to 1 from here
  static constexpr float kDistance = 260;       // from the card to the big card, in the parent's units
  static constexpr float kRightPartFrom = 800;  // a card beyond this x opens the big card on its left

  int32_t ID = 0;
  engine::Ref<engine::GameObject> bigCard;  // the big-card holder it opens
  engine::Ref<BigCard> bigCardConfig;
  const DictionaryRow* currentSkillsList = nullptr;
  engine::Ref<engine::Image> card, frame;

  bool takesUpdates() const override { return false; }
  // Shows the card of `id` (small art and frame) and keeps the holder it opens.
  void cardInitialized(int32_t id, engine::GameObject* holder);
  void OnPointerEnter(engine::PointerEventData&) override;
  void OnPointerExit(engine::PointerEventData&) override;
};

}  // namespace game
