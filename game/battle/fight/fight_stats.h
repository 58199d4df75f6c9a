// Damage dealt and taken per unit while a recording is on: what the development fight prints at its end.
// Recording costs one branch per hit when it is off.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class StatusInfo;

class FightStats {
 public:
  struct UnitLine {
    uint64_t unit = 0;  // the unit object's instance id
    int32_t npcId = 0;
    std::string side;   // the unit's tag when it was first seen
    int64_t dealt = 0;
    int64_t taken = 0;
  };

  static void Begin();
  static void End();
  // An amount applied to `target`, by `attacker` (null for self-inflicted or unattributed damage).
  static void Record(const StatusInfo* attacker, const StatusInfo& target, int64_t amount);
  // One line per unit, in the order the units were first involved.
  static const std::vector<UnitLine>& Lines();

 private:
  static UnitLine& LineOf(const StatusInfo& unit);
  static inline bool recording_ = false;
};

}  // namespace game
