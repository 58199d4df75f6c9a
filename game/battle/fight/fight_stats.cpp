/*
 * Adds up damage per unit while recording is on: Record finds or makes the lines of target and
 * attacker through LineOf, and the totals stay readable after End until the next Begin clears
 * them.
 */
#include "game/battle/fight/fight_stats.h"

#include "game/battle/units/status_info.h"

namespace game {

namespace {
std::vector<FightStats::UnitLine>& Store() {
  static std::vector<FightStats::UnitLine> lines;
  return lines;
}
}  // namespace

void FightStats::Begin() {
  Store().clear();
  recording_ = true;
}

void FightStats::End() { recording_ = false; }

const std::vector<FightStats::UnitLine>& FightStats::Lines() { return Store(); }

FightStats::UnitLine& FightStats::LineOf(const StatusInfo& unit) {
  const uint64_t id = unit.gameObject()->GetInstanceID();
  for (UnitLine& line : Store())
    if (line.unit == id) return line;
  Store().push_back({id, unit.ID, unit.gameObject()->tag(), 0, 0});
  return Store().back();
}

void FightStats::Record(const StatusInfo* attacker, const StatusInfo& target, int64_t amount) {
  if (!recording_) return;
  // LineOf may grow the vector and move its lines, so each returned reference is used up before
  // the next LineOf call.
  LineOf(target).taken += amount;
  if (attacker && attacker->gameObject()) LineOf(*attacker).dealt += amount;
}

}  // namespace game
