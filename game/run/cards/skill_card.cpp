#include "game/run/cards/skill_card.h"

#include "game/battle/units/status_info.h"

namespace game {

void SkillCard::cardInitialized(int32_t id, int32_t num, StatusInfo* record) {
  ID = id;
  skillsListNum = num;
  status = record;
  ShowCard();
}

}  // namespace game
