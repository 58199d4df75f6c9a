// Trigger casting of a unit's slots: a trigger card ("hitCast", "criCast") charges over time and, when the
// skill after it in the slot list hits, may fire the skill (or run of skills) before it. Declared as a
// component, but only its static operations are used; each takes the unit's record. Implemented in
// status_info_config.cpp with the skill-slot work.
#pragma once

#include <cstdint>

#include "engine/core/component.h"

namespace game {

class StatusInfo;

class StatusInfoConfig : public engine::Component {
 public:
  // Builds the six trigger casting arrays; the last but one step of StatusInfo::GetSkillsConfigList.
  static void GetTriggerCastingList(StatusInfo& m_status);
  // Per fight frame: charge timers, charges and queued fires.
  static void TriggerCastingUpdate(StatusInfo& m_status);
  // Fires the skills linked to the trigger card in slot `skillNum`.
  static void GetTriggerCasting(StatusInfo& m_status, int32_t skillNum);
};

}  // namespace game
