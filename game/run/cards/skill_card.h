// A card of a fight's skill bar: bound to a card id, the index of its entry in a unit's skill list and that
// unit's record (none for a bar that only shows cards). During the fight its overlay shows the entry's
// cooldown running down; a click opens the shop's big card for it.
#pragma once

#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/ui/pointer_events.h"
#include "game/run/cards/card_widget.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace game {

class StatusInfo;

class SkillCard : public CardWidget, public engine::IPointerEnterHandler, public engine::IPointerExitHandler {
 public:
  static constexpr float kNeverCools = 999;  // a maximum cooldown from here on never runs: the overlay stays full

  int32_t skillsListNum = 0;       // index of the entry in the unit's skill list
  float currentCD = 0, maxCD = 0;  // seconds, read from the record
  engine::Ref<engine::GameObject> cdTrans;  // the cooldown overlay
  engine::Ref<engine::Image> cdImage;       // its image, filled by the share of the cooldown left
  engine::Ref<StatusInfo> status;           // the unit record, or none
  engine::Ref<engine::Image> card, frame;
  engine::Ref<engine::Button> thisButton;

  // Binds the click: the shop's big card for ID, unless the shop's input lock runs.
  void Start() override;
  void cardInitialized(int32_t id, int32_t num, StatusInfo* record);
  void Update() override;
  void OnPointerEnter(engine::PointerEventData&) override {}
  void OnPointerExit(engine::PointerEventData&) override {}

 private:
  void OnClick();
  // The record's current and maximum cooldown of the entry (0 when the record has no such entry).
  float RecordCurrentCD() const;
  float RecordMaxCD() const;
};

}  // namespace game
