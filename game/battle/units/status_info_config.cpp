// Trigger casting: a trigger card ("hitCast", "criCast") charges over time; a hit of the skill after it in the
// slot list may spend a charge (DamageConfig::TriggerCasting) and queue a fire, and the next charge tick fires
// the skill before it (for "criCast" the whole run of fireable skills below it).
#include "game/battle/units/status_info_config.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/battle/row_cells.h"
#include "game/battle/sides.h"
#include "game/battle/units/status_info.h"
#include "game/data/is_one_of.h"

namespace game {
namespace {

constexpr float kNeverChosen = 999;  // cooldown of a slot that is never cast by choice

constexpr std::string_view kFireable = "cast";  // label of a skill that a trigger card may fire

bool IsTriggerCard(std::string_view label) { return label == "hitCast" || label == "criCast"; }

bool LabelIs(const StatusInfo& unit, std::size_t slot, std::string_view label) {
  return slot < unit.triggerCastingList.size() && unit.triggerCastingList[slot] == label;
}

}  // namespace

void StatusInfoConfig::GetTriggerCastingList(StatusInfo& m_status) {
  const std::size_t count = m_status.skillsList.size();
  m_status.triggerCastingList.assign(count, std::string());
  m_status.triggerCastingList_Time.assign(count, 0);
  m_status.triggerCastingList_Timer.assign(count, 0);
  m_status.triggerCastingList_Prob.assign(count, 0);
  m_status.triggerCastingList_ChargedNum.assign(count, 0);
  m_status.triggerCastingList_Num.assign(count, 0);
  const auto rowAt = [&m_status](std::size_t slot) {
    return slot < m_status.skillsList_Dictionary.size() ? m_status.skillsList_Dictionary[slot] : nullptr;
  };
  std::vector<float>& currentCD = m_status.currentCDList;

  for (std::size_t i = 0; i < count; ++i) {
    const std::string& specialType = Cell(rowAt(i), "specialType");
    if (IsTriggerCard(specialType)) {
      const float interval = StatusInfo::RowNumber(rowAt(i), "length") / 1000;
      m_status.triggerCastingList[i] = specialType;
      m_status.triggerCastingList_Time[i] = interval / (1 + m_status.triggerCooling);
      m_status.triggerCastingList_Timer[i] = m_status.triggerCastingList_Time[i];
      m_status.triggerCastingList_Prob[i] = StatusInfo::RowNumber(rowAt(i), "damageRatio") / 1000;
    } else if (i < currentCD.size() && currentCD[i] < kNeverChosen &&
               !IsOneOf(specialType, {"sing", "cyclone", "attack"})) {
      m_status.triggerCastingList[i] = kFireable;
      m_status.triggerCastingList_Time[i] = i < m_status.maxCDList.size() ? m_status.maxCDList[i] : 0;
    }
  }

  // A trigger card links the hitting skill after it with the skill before it, which from now on only the
  // trigger fires; a "criCast" card takes the whole run of castable skills below it.
  for (std::size_t i = 2; i + 1 < count && i < currentCD.size(); ++i) {
    if (!IsTriggerCard(m_status.triggerCastingList[i])) continue;
    if (!IsOneOf(Cell(rowAt(i + 1), "attackType"), {"bullet", "instant"}) || !LabelIs(m_status, i - 1, kFireable))
      continue;
    currentCD[i - 1] = kNeverChosen;
    if (m_status.triggerCastingList[i] != "criCast") continue;
    for (std::size_t k = i - 2; k >= 1 && currentCD[k] < kNeverChosen; --k) currentCD[k] = kNeverChosen;
  }
}

void StatusInfoConfig::TriggerCastingUpdate(StatusInfo& m_status) {
  const float step = engine::Time::deltaTime();
  m_status.triggerCastingMinTimer -= step;
  // Indexed afresh on every pass: a fire may reach code that rebuilds the lists.
  for (std::size_t i = 0; i < m_status.triggerCastingList_Timer.size(); ++i) {
    if (m_status.triggerCastingList_Timer[i] <= 0) continue;
    m_status.triggerCastingList_Timer[i] -= step;
    if (m_status.triggerCastingList_Timer[i] > 0 || !IsTriggerCard(m_status.triggerCastingList[i])) continue;
    // A charge tick: a card charged every t s holds up to 1 / t charges, rounded up.
    const float interval = m_status.triggerCastingList_Time[i];
    m_status.triggerCastingList_Timer[i] = interval;
    if (static_cast<float>(m_status.triggerCastingList_ChargedNum[i]) < 1 / interval)
      m_status.triggerCastingList_ChargedNum[i] += 1;
    if (m_status.triggerCastingList_Num[i] > 0) {
      m_status.triggerCastingList_Num[i] -= 1;
      GetTriggerCasting(m_status, static_cast<int32_t>(i));
    }
  }
}

void StatusInfoConfig::GetTriggerCasting(StatusInfo& m_status, int32_t skillNum) {
  // Fires slot k at a target chosen by its row's "target", unless its own re-fire cooldown still runs.
  const auto fire = [&m_status](std::size_t k) {
    if (k >= m_status.skillsList.size() || m_status.triggerCastingList_Timer[k] > 0) return;
    m_status.triggerCastingList_Timer[k] = m_status.triggerCastingList_Time[k];
    const int32_t id = m_status.skillsList[k];
    const DictionaryRow* row = MyReadCSV::FindInDictionary(StatusInfo::CurrentSkillsList(id), id);
    const std::string& target = Cell(row, "target");
    const engine::Vector3 centre = m_status.transform()->position();
    engine::GameObject* chosen = nullptr;
    if (target == "self") {
      chosen = m_status.gameObject();
    } else if (target == "corpse") {
      chosen = m_status.FindCorpse(id, row, "corpse_Random", false, centre, nullptr);
    } else if (target == "friend" || target == "enemy") {
      const engine::GameObject& unit = *m_status.gameObject();
      const float reach = StatusInfo::RowNumberOr(row, "range", 0) / 1000;
      chosen = RandomUnitWithin(target == "friend" ? OwnSide(unit) : OtherSide(unit), centre,
                                reach == 0 ? m_status.range : reach);
    }
    AttackControl* attack = m_status.attack.get();
    if (chosen && attack) attack->TheAttack(*chosen, static_cast<int32_t>(k), "trigger", 1);
  };

  if (skillNum < 1 || !LabelIs(m_status, static_cast<std::size_t>(skillNum - 1), kFireable)) return;
  fire(static_cast<std::size_t>(skillNum - 1));
  if (!LabelIs(m_status, static_cast<std::size_t>(skillNum), "criCast")) return;
  for (int32_t k = skillNum - 2; k >= 1 && LabelIs(m_status, static_cast<std::size_t>(k), kFireable); --k)
    fire(static_cast<std::size_t>(k));
}

}  // namespace game
