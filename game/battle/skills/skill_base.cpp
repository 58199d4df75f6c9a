/*
 * Reads a skill row's effect names and required numbers, picks the record that drives a cast, and
 * takes finished skills off their list.
 */
#include "game/battle/skills/skill_base.h"

#include <algorithm>
#include <string_view>

#include "engine/core/numbers.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/battle/units/status_info.h"

namespace game {

namespace {

// Stores the row's effect name in `name` and makes sure its pool exists.
void ReadEffect(const DictionaryRow* row, std::string_view column, std::string& name) {
  name = MyReadCSV::FindInList(row, column);
  GameObjectPoolManager::WithEffectPool(name);
}

}  // namespace

// Leaves m_currentSkillsList untouched, so a derived kind has to store the row itself, as
// SummonSkill does right after calling this.
void SkillBase::GetSkillData(int32_t ID, const DictionaryRow* row) {
  static_cast<void>(ID);  // the base reads only the row; the kinds use the id
  ReadEffect(row, "flashVFX", flashVFXName);
  ReadEffect(row, "skillVFX", skillVFXName);
  ReadEffect(row, "hitVFX", hitVFXName);
  ReadEffect(row, "explodeVFX", explodeVFXName);
}

// Goes up one step only: a master that is itself a totem is returned as it stands.
StatusInfo& SkillBase::DrivingRecord(StatusInfo& own) {
  if (own.NPCtype == "spellTotem" || own.NPCtype == "triggerElf")
    if (StatusInfo* master = own.master_Status.get()) return *master;
  return own;
}

int32_t SkillBase::RequiredInt(const DictionaryRow* row, std::string_view column) {
  // Only blank cells throw; "0" passes, which SummonSkill relies on for petID 0, the unit taken
  // from the body.
  if (MyReadCSV::FindInList(row, column).empty())
    throw engine::FormatError("empty skill column \"" + std::string(column) + "\"");
  return MyReadCSV::FindInList_Int(row, column);
}

// Erasing may release the last shared pointer, so a caller still using the skill must hold its own
// copy.
void SkillBase::EndSkill(SkillList& skills, const SkillBase& skillBase) { RemoveFromList(skills, skillBase); }

void SkillBase::EndSkill(const SkillListRef& skills, const SkillBase& skillBase) {
  if (SkillList* list = skills.get()) EndSkill(*list, skillBase);
}

}  // namespace game
