// Skill slots and skill choice of the unit record: the slot list from the unit's row, everything rebuilt from
// it (rows, target kinds, reaches, cooldowns, disabled slots, buffs, trigger casting) and the choice of the
// slot to cast next.
#include "game/battle/units/status_info.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/numbers.h"
#include "game/battle/buffs/buff_config.h"
#include "game/battle/buffs/buff_skill.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/battle/row_cells.h"
#include "game/battle/units/status_info_config.h"
#include "game/data/game_manager.h"

namespace game {
namespace {

// Cooldown sentinels of the slot lists.
constexpr float kNeverChosen = 999;   // never runs down by itself and is never chosen
constexpr float kLeftToTotem = 9999;  // the slot below a totem card: only the totem casts it

constexpr std::string_view kTotem = "spellTotem";

bool IsTotem(const StatusInfo& unit) { return unit.NPCtype == kTotem; }

// Whether the unit's own side holds another unit for a skill aimed at friends.
bool HasFriendToAim(const StatusInfo& unit) {
  const GameManager& config = GameManager::config();
  const auto& side = unit.CompareTag("enemy") ? config.enemyList : config.friendList;
  return std::any_of(side.begin(), side.end(), [&unit](const engine::Ref<engine::GameObject>& other) {
    return other.get() && other.get() != unit.gameObject();
  });
}

template <class T>
const T* EntryAt(const std::vector<T>& list, std::size_t slot) {
  return slot < list.size() ? &list[slot] : nullptr;
}

const DictionaryRow* RowAt(const StatusInfo& unit, std::size_t slot) {
  const DictionaryRow* const* row = EntryAt(unit.skillsList_Dictionary, slot);
  return row ? *row : nullptr;
}

// A totem's slots hold slot numbers of its master. The master's slot that totem slot `slot` names, or -1 when
// the master's record is gone or has no such slot.
int32_t MasterSlot(const StatusInfo& totem, std::size_t slot, const StatusInfo*& master) {
  master = totem.master_Status.get();
  const int32_t* named = EntryAt(totem.skillsList, slot);
  if (!master || !named || *named < 0 || static_cast<std::size_t>(*named) >= master->skillsList.size()) return -1;
  return *named;
}

// The entry of the master's list `list` at the master slot that totem slot `slot` names, or null.
template <class T>
const T* MasterEntry(const StatusInfo& totem, std::size_t slot, std::vector<T> StatusInfo::*list) {
  const StatusInfo* master = nullptr;
  const int32_t masterSlot = MasterSlot(totem, slot, master);
  return masterSlot < 0 ? nullptr : EntryAt(master->*list, static_cast<std::size_t>(masterSlot));
}

// What a slot casts: its skill id and row, and the record whose pets, golems, fire bullets and pet caps count
// for it (the master's at the master slot for a totem; no owner when a totem's master slot is gone).
struct SlotSkill {
  int32_t id = 0;
  const DictionaryRow* row = nullptr;
  const StatusInfo* owner = nullptr;
  std::size_t ownerSlot = 0;
};

SlotSkill SkillOfSlot(const StatusInfo& unit, std::size_t slot) {
  if (!IsTotem(unit)) return {unit.skillsList[slot], RowAt(unit, slot), &unit, slot};
  const StatusInfo* master = nullptr;
  const int32_t masterSlot = MasterSlot(unit, slot, master);
  if (masterSlot < 0) return {};
  const auto at = static_cast<std::size_t>(masterSlot);
  return {master->skillsList[at], RowAt(*master, at), master, at};
}

// Whether a summon slot's pets leave room for one more cast under its cap (a cap of 0 or less: no limit).
bool HasRoomForPets(const SlotSkill& skill, std::string_view specialType) {
  const int32_t* capEntry = EntryAt(skill.owner->petMaxNumList, skill.ownerSlot);
  const int32_t cap = capEntry ? *capEntry : 0;
  if (cap < 1) return true;
  const auto limit = static_cast<std::size_t>(cap);
  if (specialType == "golem") return skill.owner->golemList.size() < limit;
  const int32_t family = CardId::Family(skill.id);
  const std::vector<int32_t>& keys = skill.owner->PetGroupNameList;
  for (std::size_t g = 0; g < keys.size() && g < skill.owner->PetGroupList.size(); ++g)
    if (keys[g] == family && skill.owner->PetGroupList[g].size() >= limit) return false;
  return true;
}

}  // namespace

const DictionaryRow* StatusInfo::SlotRow(int32_t id) {
  if (const DictionaryRow* row = MyReadCSV::FindInDictionary(CurrentSkillsList(id), id)) return row;
  return MyReadCSV::FindInDictionary(GameManager::config().skillsList, "404");
}

float StatusInfo::RowNumber(const DictionaryRow* row, std::string_view column) {
  try {
    return engine::numbers::ParseFloat(Cell(row, column));
  } catch (const engine::FormatError& error) {
    throw engine::FormatError(std::string(error.what()) + " in column \"" + std::string(column) + "\"");
  }
}

float StatusInfo::RowNumberOr(const DictionaryRow* row, std::string_view column, float whenEmpty) {
  return Cell(row, column).empty() ? whenEmpty : RowNumber(row, column);
}

const DictionaryTable& StatusInfo::CurrentSkillsList(int32_t id) { return GameManager::config().CardTable(id); }

std::vector<int32_t> StatusInfo::GetSkillsList() {
  std::vector<int32_t> slots;
  const auto append = [&](const std::string& column) {
    if (!Cell(m_currentNpcList, column).empty()) slots.push_back(MyReadCSV::FindInList_Int(m_currentNpcList, column));
  };
  append("attackSkill");
  // "skill9" first, so the skill in "skill1" takes the highest own slot.
  for (int k = 9; k >= 1; --k) append("skill" + std::to_string(k));
  return slots;
}

void StatusInfo::GetSkillsConfigList() {
  skillsList_Dictionary.clear();
  for (int32_t id : skillsList) skillsList_Dictionary.push_back(SlotRow(id));
  ReturnSkillVFX();

  // The whole buff set is thrown away and rebuilt: bond buffs, then the passive chains of talents and cards.
  BuffConfig* buffs = buff.get();
  if (buffs) buffs->RemoveBuffList();
  skilltargetList = GetTargetList();
  skillRangeList = GetRangeList();
  // A totem casts with its master's record: it carries no buffs of its own cards.
  BuffSkill* buffSkill = GetComponent<BuffSkill>();
  if (!IsTotem(*this)) {
    const std::vector<int32_t> bonds = GetKizunaBuffList();
    if (buffs && buffSkill) {
      buffSkill->UseKizunaSkill(*buffs, bonds);
      buffSkill->UsePassiveBuff(*this, *buffs, talentList);
      buffSkill->UsePassiveBuff(*this, *buffs, skillsList);
    }
  }
  maxCDList = GetMaxCDList();
  currentCDList = GetCurrentCDList();

  if (buffs && buffSkill) GetCurseAura(*buffs, *buffSkill);
  GetCursedPowerSkillsList();
  if (NPCtype_special != "replication" && buffs) GetAutoSummon(*buffs);
  ReplaceAttackSkill();
  DisableSkill();
  petMaxNumList = GetPetMaxNumList();
  if (AttackControl* attackPart = attack.get()) attackPart->SatelliteBullet();
  // Again, now that the cooldowns and satellites are in place.
  skillRangeList = GetRangeList();
  StatusInfoConfig::GetTriggerCastingList(*this);
  GetMysteryBoxes();
}

void StatusInfo::ReturnSkillVFX() {
  if (GameObjectPoolManager* manager = GameObjectPoolManager::poolManager.get())
    for (std::size_t i = std::min(skillVFXList.size(), skillVFXNameList.size()); i-- > 0;)
      manager->RemoveGameObject(skillVFXNameList[i], skillVFXList[i].get());
  skillVFXList.clear();
  skillVFXNameList.clear();
  skillVFXList_Area.clear();
}

void StatusInfo::ReplaceAttackSkill() {
  if (replace_Attack_ID <= 0 || IsTotem(*this) || skillsList.empty()) return;
  const DictionaryRow* row = MyReadCSV::FindInDictionary(CurrentSkillsList(replace_Attack_ID), replace_Attack_ID);
  if (!row) return;
  skillsList[0] = replace_Attack_ID;
  skillsList_Dictionary[0] = row;
}

std::vector<std::string> StatusInfo::GetTargetList() {
  std::vector<std::string> targets(skillsList.size());
  for (std::size_t i = 0; i < targets.size(); ++i) {
    if (!IsTotem(*this)) {
      targets[i] = Cell(RowAt(*this, i), "target");
    } else if (const std::string* masterTarget = MasterEntry(*this, i, &StatusInfo::skilltargetList)) {
      targets[i] = *masterTarget;
    }
  }
  return targets;
}

float StatusInfo::SlotReach(const DictionaryRow* row) const {
  float reach = RowNumberOr(row, "range", 0) / 1000;
  if (reach <= 0) return range;
  // A larger area never lengthens a sing skill's reach; a smaller one shortens it.
  if (Cell(row, "specialType") == "sing" && (1 + area_Add) * area_Mul < 1) reach = reach * (1 + area_Add) * area_Mul;
  return reach;
}

std::vector<float> StatusInfo::GetRangeList() {
  const std::size_t count = skillsList.size();
  std::vector<float> reaches(count, range);
  for (std::size_t i = 0; i < count; ++i) {
    if (!IsTotem(*this)) {
      reaches[i] = SlotReach(RowAt(*this, i));
    } else if (const float* masterReach = MasterEntry(*this, i, &StatusInfo::skillRangeList)) {
      reaches[i] = *masterReach;
    }
  }
  if (!satelliteBulletList.empty()) std::fill(reaches.begin(), reaches.end(), range);
  // A Pyroblast reaches as far as the farthest slot that can be chosen.
  if (currentCDList.size() == count) {
    for (std::size_t i = 1; i < count; ++i) {
      if (Cell(RowAt(*this, i), "specialType") != "Pyroblast") continue;
      for (std::size_t j = 0; j < count; ++j)
        if (currentCDList[j] < kNeverChosen) reaches[i] = std::max(reaches[i], reaches[j]);
    }
  }
  // A totem card takes the reach of the slot below it (a run of totem cards that of the slot below the run).
  for (std::size_t i = 1; i < count; ++i)
    if (Cell(RowAt(*this, i), "specialType") == kTotem) reaches[i] = reaches[i - 1];
  return reaches;
}

std::vector<float> StatusInfo::GetMaxCDList() {
  std::vector<float> cooldowns(skillsList.size(), kNeverChosen);
  for (std::size_t i = 0; i < cooldowns.size(); ++i) {
    if (IsTotem(*this)) {
      // A totem slot naming no master slot is never chosen.
      if (const float* masterCooldown = MasterEntry(*this, i, &StatusInfo::maxCDList)) cooldowns[i] = *masterCooldown;
      continue;
    }
    const DictionaryRow* row = RowAt(*this, i);
    const float seconds = RowNumber(row, "CD") / 1000;
    if (seconds >= kNeverChosen) continue;
    cooldowns[i] = Cell(row, "specialType2") == "attack" ? 0 : coolDown_Add + seconds / (1 + coolDown);
  }
  return cooldowns;
}

std::vector<float> StatusInfo::GetCurrentCDList() {
  std::vector<float> cooldowns(skillsList.size(), kNeverChosen);
  for (std::size_t i = 0; i < cooldowns.size(); ++i) {
    if (IsTotem(*this)) {
      // The slot its master leaves to the totem is the one the totem casts at once.
      if (const float* masterCooldown = MasterEntry(*this, i, &StatusInfo::currentCDList))
        cooldowns[i] = *masterCooldown == kLeftToTotem ? 0 : *masterCooldown;
      continue;
    }
    if (RowNumber(RowAt(*this, i), "CD") / 1000 < kNeverChosen) cooldowns[i] = 0;
  }
  return cooldowns;
}

void StatusInfo::DisableSkill() {
  const auto own = [&](int32_t slot) { return Unendowed(skillsList, slot); };
  const auto last = static_cast<int32_t>(std::min(skillsList.size(), currentCDList.size())) - 1;
  // The last slot is never changed: nothing stands above it.
  for (int32_t i = last - 1; i >= 1; --i) {
    if (!own(i)) {
      currentCDList[static_cast<std::size_t>(i)] = kNeverChosen;
    } else if (Cell(RowAt(*this, static_cast<std::size_t>(i + 1)), "specialType") == kTotem && own(i + 1)) {
      currentCDList[static_cast<std::size_t>(i)] = kLeftToTotem;
    }
  }
}

void StatusInfo::FindNextSkill() {
  const std::size_t count = std::min({skillsList.size(), currentCDList.size(), skilltargetList.size(),
                                      skillRangeList.size()});
  if (count == 0) return;
  const auto top = static_cast<int32_t>(count) - 1;
  if (silence > 0) {
    // Silenced: the basic attack only, whatever its cooldown.
    if (Cell(SkillOfSlot(*this, 0).row, "specialType") == "attack") TrySlot(0, false);
    return;
  }
  if (cycleCasting > 0 && cycleCastingNumber > 1 && simultaneousCasting <= 0) {
    // Cycle casting goes down the list below the slot cast last.
    FindSkill(std::min(cycleCastingNumber - 1, top));
    if (nextSkillNum != 0 && skillReady) return;
  }
  FindSkill(top);
}

void StatusInfo::FindSkill(int32_t from) {
  for (int32_t slot = from; slot >= 0; --slot)
    if (TrySlot(slot, true)) return;
}

bool StatusInfo::TrySlot(int32_t slotNumber, bool checkCooldown) {
  const auto slot = static_cast<std::size_t>(slotNumber);
  if (checkCooldown && currentCDList[slot] > 0) return false;
  const SlotSkill skill = SkillOfSlot(*this, slot);
  const std::string& specialType = Cell(skill.row, "specialType");
  const std::string& kind = skilltargetList[slot];
  if (kind == "corpse") {
    const std::string_view findType = specialType == "corpseExplosion" ? "corpseExplosion" : "corpse";
    if (!FindCorpse(skill.id, skill.row, findType, false, transform()->position(), nullptr)) return false;
  }
  // A skill aimed at friends is passed over while the unit has none: taken, it would find no target, be taken
  // again every frame, and the slots below it, the basic attack among them, would never be cast.
  if (kind == "friend" && !HasFriendToAim(*this)) return false;
  if (skill.owner) {
    if (Cell(skill.row, "attackType") == "summon" && specialType != kTotem && !HasRoomForPets(skill, specialType))
      return false;
    if (specialType == "Pyroblast" && skill.owner->fireBullet.empty()) return false;
  }
  nextSkillNum = slotNumber;
  skillReady = true;
  targetType = kind;
  skillRange = skillRangeList[slot];
  if (!IsTotem(*this)) return true;

  // A totem never walks: it takes a slot only with a target already within its reach.
  MoveControl* movePart = move.get();
  if (engine::GameObject* target = movePart ? movePart->TargetFinding(slotNumber, kind) : nullptr) {
    const engine::Transform& at = *target->transform();
    if (engine::Vector3::Distance(transform()->position(), at.position()) <= skillRange + at.lossyScale().x * 0.5f)
      return true;
  }
  skillReady = false;
  return false;
}

}  // namespace game
