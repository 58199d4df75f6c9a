// The hit side of trigger casting: a hit of the skill after a trigger card may spend one of the card's charges
// and queue a fire, which the card's next charge tick carries out (StatusInfoConfig::TriggerCastingUpdate).
#include "game/battle/units/damage_config.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/battle/units/status_info.h"

namespace game {
namespace {

// Slot numbers above this are casts outside the slots (999): they never charge a trigger.
constexpr int32_t kLastTriggerSlot = 998;

// The gap after a successful roll during which no hit can start another one, at no trigger cooling.
constexpr float kTriggerGap = 0.33f;

}  // namespace

void DamageConfig::TriggerCasting(StatusInfo& attackerStatus, int32_t nextSkillNum, bool cri) {
  if (nextSkillNum < 2 || nextSkillNum > kLastTriggerSlot || attackerStatus.triggerCastingMinTimer > 0) return;
  const auto card = static_cast<std::size_t>(nextSkillNum - 1);
  if (card >= attackerStatus.triggerCastingList.size()) return;
  const std::string& label = attackerStatus.triggerCastingList[card];
  const bool fires = label == "hitCast" || (label == "criCast" && cri);
  if (!fires || attackerStatus.triggerCastingList_ChargedNum[card] < 1) return;
  engine::Debug::Log("触发");
  if (engine::Random::value() > attackerStatus.triggerCastingList_Prob[card]) return;
  attackerStatus.triggerCastingList_ChargedNum[card] -= 1;
  attackerStatus.triggerCastingList_Num[card] += 1;
  attackerStatus.triggerCastingMinTimer = kTriggerGap / (1 + attackerStatus.triggerCooling);
}

}  // namespace game
