// A card of a fight's skill bar: bound to a card id, the index of its entry in a unit's skill list and that
// unit's record (none for a bar that only shows cards).
#pragma once

#include <cstdint>

#include "engine/core/game_object.h"
#include "game/run/cards/card_widget.h"

namespace game {

class StatusInfo;

class SkillCard : public CardWidget {
 public:
  int32_t skillsListNum = 0;       // index of the entry in the unit's skill list
  engine::Ref<StatusInfo> status;  // the unit record, or none

  void cardInitialized(int32_t id, int32_t num, StatusInfo* record);
};

}  // namespace game
