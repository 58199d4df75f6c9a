// Pets, bonds and the special skill lists of the unit record: which slots an endow card hands to the pets, the
// pet caps, the bond count and its tiers, curses and curse auras, cursed power, auto-summon auras, the mystery
// box pool, the pet list upkeep and the set-up of the pets (SetPet).
#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "game/battle/buffs/aura_buff.h"
#include "game/battle/buffs/buff_config.h"
#include "game/battle/buffs/buff_rows.h"
#include "game/battle/buffs/buff_skill.h"
#include "game/battle/row_cells.h"
#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"

namespace game {
namespace {

using engine::GameObject;
using ObjectList = StatusInfo::ObjectList;

constexpr float kNeverChosen = 999;  // the cooldown of a slot the unit never casts by choice
constexpr int32_t kLastSkillId = 19999;
constexpr int32_t kSharedBondSkill = 92000;
constexpr int32_t kNoSkill = 404;  // what a pet gets for an endowed slot below the owner's first
constexpr int32_t kAutoSummonAura = 40000;
constexpr int32_t kPlainCurse = 3;
constexpr std::array<int32_t, 3> kCurseAuraByGrade = {10000, 10003, 10006};
constexpr int kShopTiers = 6;
constexpr int kCardsPerTier = 99;
// Pets below this many levels of masters are not set up: a pet tree deeper than any summon chain of the game
// comes from bad data, and each level is a recursion.
constexpr int kDeepestPetTree = 16;

const DictionaryRow* RowAt(const StatusInfo& unit, int32_t slot) {
  if (slot < 0 || static_cast<std::size_t>(slot) >= unit.skillsList_Dictionary.size()) return nullptr;
  return unit.skillsList_Dictionary[static_cast<std::size_t>(slot)];
}

bool Has(const std::vector<int32_t>& slots, int32_t slot) {
  return slot >= 0 && static_cast<std::size_t>(slot) < slots.size();
}

int32_t IdAt(const std::vector<int32_t>& slots, int32_t slot) { return slots[static_cast<std::size_t>(slot)]; }

// A summon whose pets can take endowed skills: totems and replicas cast their master's skills instead.
bool TakesSkills(const DictionaryRow* row) {
  const std::string& specialType = Cell(row, "specialType");
  if (specialType == "summonStrike") return true;
  return Cell(row, "attackType") == "summon" && specialType != "spellTotem" && specialType != "replication";
}

// An endow card in slot `j` of the unit's rows, directly below a summon that can take skills.
bool EndowCardAt(const StatusInfo& unit, int32_t j) {
  return Cell(RowAt(unit, j), "specialType") == "endow" && TakesSkills(RowAt(unit, j + 1));
}

bool IsDead(const engine::Ref<GameObject>& unit) {
  const GameObject* object = unit.get();
  return !object || object->CompareTag("death");
}

void DropDead(ObjectList& units) { std::erase_if(units, IsDead); }

StatusInfo* RecordOf(const engine::Ref<GameObject>& unit) {
  GameObject* object = unit.get();
  return object ? object->GetComponent<StatusInfo>() : nullptr;
}

// Removes `pet` with its own pets and takes it out of group `g` of `owner` (found again by index: a dying pet's
// cannibal summons may add to the groups).
void RemovePet(StatusInfo& owner, std::size_t g, const engine::Ref<GameObject>& pet) {
  const engine::Ref<GameObject> removed = pet;
  if (StatusInfo* record = RecordOf(removed)) record->RemoveSelfAndPet();
  if (g >= owner.PetGroupList.size()) return;
  ObjectList& group = owner.PetGroupList[g];
  const auto at = std::find(group.begin(), group.end(), removed);
  if (at != group.end()) group.erase(at);
}

// Every living pet of every group, group by group, oldest first.
std::vector<StatusInfo*> PetRecords(const StatusInfo& owner) {
  std::vector<StatusInfo*> pets;
  for (const ObjectList& group : owner.PetGroupList)
    for (const engine::Ref<GameObject>& pet : group)
      if (StatusInfo* record = RecordOf(pet)) pets.push_back(record);
  return pets;
}

}  // namespace

// ------------------------------------------------------------------------------------------- endow cards

bool StatusInfo::Unendowed(const std::vector<int32_t>& slots, int32_t i) const {
  // An endow card at i + offset of at least `grade` gives slot i away: grade 0 the slot below it, grade 1 two,
  // grade 2 four.
  struct Reach {
    int32_t offset;
    int32_t grade;
  };
  constexpr std::array<Reach, 4> kReaches = {{{1, 0}, {2, 1}, {3, 2}, {4, 2}}};
  for (const Reach& reach : kReaches) {
    const int32_t j = i + reach.offset;
    if (!Has(slots, j + 1)) continue;
    const int32_t id = IdAt(slots, j);
    if (id <= kLastSkillId && CardId::Grade(id) >= reach.grade && EndowCardAt(*this, j)) return false;
  }
  return true;
}

std::vector<int32_t> StatusInfo::GetPetMaxNumList() {
  std::vector<int32_t> caps(skillsList.size(), 0);
  for (std::size_t i = 0; i < caps.size(); ++i) {
    const auto slot = static_cast<int32_t>(i);
    const DictionaryRow* row = RowAt(*this, slot);
    if (!Unendowed(skillsList, slot) || Cell(row, "petMaxNum").empty()) continue;
    const int32_t cap = engine::numbers::SaturatingToInt32(petMaxNum_Mul * RowNumber(row, "petMaxNum"));
    caps[i] = cap == 0 ? 1 : cap;  // a summon keeps room for one pet however small its factor
  }
  return caps;
}

std::vector<int32_t> StatusInfo::EndowSkillsList(int32_t id) {
  std::vector<int32_t> endowed;
  const auto label = [&](int32_t slot) -> std::string_view {
    return slot >= 1 && static_cast<std::size_t>(slot) < triggerCastingList.size()
               ? std::string_view(triggerCastingList[static_cast<std::size_t>(slot)])
               : std::string_view();
  };
  for (auto s = static_cast<int32_t>(skillsList.size()) - 1; s >= 0; --s) {
    const auto at = static_cast<std::size_t>(s);
    if (CardId::Family(skillsList[at]) != CardId::Family(id) || at >= petMaxNumList.size() || petMaxNumList[at] <= 0)
      continue;
    // The lowest endowed slot e: the endow card above it gives its reach; an endowed trigger card brings the
    // skills it fires. Every step goes one slot down, so the walk ends at slot 0 at the latest.
    int32_t e = s;
    for (int32_t m = s - 1; m >= 0 && m >= e - 1; --m) {
      const std::string& specialType = Cell(RowAt(*this, m), "specialType");
      const int32_t grade = CardId::Grade(IdAt(skillsList, m));
      if (EndowCardAt(*this, m)) {
        e = m - (grade >= 2 ? 4 : grade + 1);
      } else if (specialType == "hitCast" || specialType == "criCast") {
        const std::string& hitting = Cell(RowAt(*this, m + 1), "attackType");
        if ((hitting == "bullet" || hitting == "instant") && label(m - 1) == "cast") {
          e = m - 1;
          if (grade == 2 && label(m - 2) == "cast") e = m - 2;
        }
      }
    }
    // The endow card itself (slot s - 1) stays with the owner.
    for (int32_t slot = s - 2; slot >= e; --slot) endowed.push_back(slot <= 0 ? kNoSkill : IdAt(skillsList, slot));
  }
  return endowed;
}

// ------------------------------------------------------------------------------------------- bonds

std::vector<int32_t> StatusInfo::GetKizunaBuffList() {
  kizunaNum = 0;
  if (NPCtype == "spellTotem") return {};
  const GameManager& config = GameManager::config();

  // Every card and talent counts; a "kizunaNum" card on a slot's passive chain counts once more.
  std::vector<int32_t> members = skillsList;
  members.insert(members.end(), talentList.begin(), talentList.end());
  for (std::size_t i = 0; i < skillsList.size(); ++i) {
    if (!Unendowed(skillsList, static_cast<int32_t>(i))) continue;
    buff_rows::WalkPassiveChain(skillsList[i], [&](int32_t link, const DictionaryRow* row) {
      if (CardId::IsBuff(link) && Cell(row, "attackType") == "kizunaNum") members.push_back(link);
    });
  }
  std::vector<std::string_view> names;
  std::unordered_map<std::string_view, int32_t> counts;
  for (int32_t member : members) {
    const DictionaryRow* row = MyReadCSV::FindInDictionary(config.CardTable(member), member);
    for (const char* column : {"kizuna1", "kizuna2", "kizuna3"}) {
      const std::string& name = Cell(row, column);
      if (name.empty()) continue;
      names.push_back(name);
      ++counts[name];
    }
  }
  const auto countOf = [&](std::string_view name) {
    const auto found = counts.find(name);
    return found == counts.end() ? 0 : found->second;
  };
  kizunaNumList.clear();
  for (const std::string& bond : config.kizunaNameList) kizunaNumList.push_back(countOf(bond));

  // The first tier, in the order 1, 2, 3, whose card count is reached; a missing "num" cell ends the search.
  std::vector<int32_t> tiers;
  std::unordered_set<std::string_view> searched;
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    if (!searched.insert(*name).second) continue;
    const auto n = static_cast<float>(countOf(*name));
    const DictionaryRow* row = MyReadCSV::FindInDictionary(config.kizunaList, *name);
    for (int t = 1; t <= 3; ++t) {
      const std::string column = "num" + std::to_string(t);
      const std::string* need = row ? row->Find(column) : nullptr;
      if (!need) break;
      if (need->empty() || RowNumber(row, column) > n) continue;
      tiers.push_back(MyReadCSV::FindInList_Int(row, "skill" + std::to_string(t)));
      ++kizunaNum;
      break;
    }
  }
  return tiers;
}

// ------------------------------------------------------------------------------------------- curses and auras

void StatusInfo::GetCurseAura(BuffConfig& buffConfig, BuffSkill& buffSkill) {
  if (curseAura <= 0) return;
  const auto count = static_cast<int32_t>(std::min(skillsList.size(), currentCDList.size()));
  const auto specialType = [&](int32_t slot) -> const std::string& { return Cell(RowAt(*this, slot), "specialType"); };
  const auto freeCurse = [&](int32_t slot) {
    return specialType(slot) == "curse" && Unendowed(skillsList, slot) &&
           currentCDList[static_cast<std::size_t>(slot)] < kNeverChosen;
  };
  std::vector<int32_t> curses;
  // A curse directly below a curse-aura card becomes that aura's grade of curse aura.
  for (int32_t i = 0; i + 1 < count; ++i) {
    if (specialType(i + 1) != "curseAura" || !Unendowed(skillsList, i + 1) || !freeCurse(i)) continue;
    currentCDList[static_cast<std::size_t>(i)] = kNeverChosen;
    const int32_t grade = CardId::Grade(IdAt(skillsList, i + 1));
    if (grade >= 0 && grade < static_cast<int32_t>(kCurseAuraByGrade.size()))
      curses.push_back(IdAt(skillsList, i) + kCurseAuraByGrade[static_cast<std::size_t>(grade)]);
  }
  for (int32_t i = 0; i < count; ++i) {
    if (!freeCurse(i)) continue;
    currentCDList[static_cast<std::size_t>(i)] = kNeverChosen;
    curses.push_back(IdAt(skillsList, i) + kPlainCurse);
  }
  buffSkill.UsePassiveBuff(*this, buffConfig, curses);
}

void StatusInfo::GetCursedPowerSkillsList() {
  if (cursedPower_atk <= 0 && cursedPower_skill <= 0) return;
  cursedPower_SkillsList.clear();
  cursedPower_DictionaryList.clear();
  const DictionaryTable& buffs = GameManager::config().buffsList;
  const auto count = std::min(skillsList.size(), currentCDList.size());
  for (std::size_t i = 0; i < count; ++i) {
    const DictionaryRow* row = MyReadCSV::FindInDictionary(buffs, skillsList[i]);
    if (Cell(row, "specialType") != "curse" || !Unendowed(skillsList, static_cast<int32_t>(i)) ||
        currentCDList[i] >= kNeverChosen)
      continue;
    currentCDList[i] = kNeverChosen;
    cursedPower_SkillsList.push_back(skillsList[i]);
    cursedPower_DictionaryList.push_back(row);
  }
}

void StatusInfo::GetAutoSummon(BuffConfig& buffConfig) {
  const auto count = static_cast<int32_t>(std::min(skillsList.size(), currentCDList.size()));
  for (int32_t i = 0; i + 1 < count; ++i) {
    const DictionaryRow* summon = RowAt(*this, i);
    if (!Unendowed(skillsList, i + 1) || Cell(RowAt(*this, i + 1), "specialType") != "autoSummon" ||
        Cell(summon, "attackType") != "summon" || Cell(summon, "specialType") == "replication" ||
        currentCDList[static_cast<std::size_t>(i)] >= kNeverChosen)
      continue;
    currentCDList[static_cast<std::size_t>(i)] = kNeverChosen;
    const int32_t aura = IdAt(skillsList, i) + kAutoSummonAura;
    buffConfig.AddBuff(std::make_shared<AuraBuff>(buffConfig, *gameObject(), aura, buff_rows::BuffRow(aura), i));
  }
}

// ------------------------------------------------------------------------------------------- mystery boxes

void StatusInfo::GetMysteryBoxes() {
  if (mysteryBoxes <= 0) return;
  mysteryBoxes_SkillsList.clear();
  const int32_t grade = mysteryBoxes >= 100 ? 2 : mysteryBoxes >= 10 ? 1 : 0;
  const ListTable& pools = GameManager::config().shopRefreshList;
  for (int32_t tier = 1; tier <= kShopTiers; ++tier) {
    for (int k = 1; k <= kCardsPerTier; ++k) {
      const int32_t card = MyReadCSV::FindInList_Int(pools, tier, "card" + std::to_string(k));
      if (card == 0) break;
      mysteryBoxes_SkillsList.push_back(CardId::FamilyId(card) + grade);
    }
  }
  // Cards that never cast, channel, whirl, change the body or spend the shield cannot come out of a box.
  std::erase_if(mysteryBoxes_SkillsList, [](int32_t id) {
    const DictionaryRow* row = SlotRow(id);
    const std::string& specialType = Cell(row, "specialType");
    return RowNumber(row, "CD") / 1000 >= kNeverChosen || specialType == "sing" || specialType == "cyclone" ||
           specialType == "demonCome" || specialType == "bearForm" || specialType == "Form" ||
           Cell(row, "specialType2") == "ES";
  });
}

// ------------------------------------------------------------------------------------------- pets

void StatusInfo::RefreshPetList() {
  for (ObjectList& group : PetGroupList) DropDead(group);  // a group keeps its key when it empties
  DropDead(golemList);
  DropDead(triggerElfList);
}

void StatusInfo::SetPet() {
  std::unordered_set<const StatusInfo*> setUp = {this};
  SetPetTree(setUp, 0);
}

void StatusInfo::SetPetTree(std::unordered_set<const StatusInfo*>& setUp, int depth) {
  // Dead pets neither count against a cap nor are set up again; trimmed golems and elves leave their lists too.
  RefreshPetList();
  TrimPetGroups();
  MergePets();
  RefreshPetList();

  // Each pet takes the shared bond, the pet skills and its family's endowed skills, then its bonuses.
  for (std::size_t g = 0; g < PetGroupList.size() && g < PetGroupNameList.size(); ++g) {
    const std::vector<int32_t> given = SkillsForPets(PetGroupNameList[g] * 10);
    const ObjectList group = PetGroupList[g];  // a rebuild may summon or kill
    for (const engine::Ref<GameObject>& pet : group) {
      StatusInfo* record = RecordOf(pet);
      if (!record) continue;
      record->skillsList.insert(record->skillsList.end(), given.begin(), given.end());
      record->GetSkillsConfigList();
      GivePetBonuses(*record);
    }
  }

  for (StatusInfo* pet : PetRecords(*this)) {
    if (!setUp.insert(pet).second) {
      engine::Debug::LogError("NpcConfig row \"" + std::to_string(pet->ID) + "\": the pet of NpcConfig row \"" +
                              std::to_string(ID) + "\" was set up already in this pet tree; it is not set up again");
      continue;
    }
    if (depth + 1 >= kDeepestPetTree) {
      engine::Debug::LogError("NpcConfig row \"" + std::to_string(pet->ID) + "\": its pets stand " +
                              std::to_string(kDeepestPetTree) + " levels of masters deep; they are not set up");
      continue;
    }
    pet->SetPetTree(setUp, depth + 1);
  }
}

void StatusInfo::TrimPetGroups() {
  for (std::size_t g = std::min(PetGroupList.size(), PetGroupNameList.size()); g-- > 0;) {
    int32_t cap = 0;
    for (std::size_t s = 0; s < skillsList.size() && s < petMaxNumList.size(); ++s)
      if (CardId::Family(skillsList[s]) == PetGroupNameList[g]) cap = std::max(cap, petMaxNumList[s]);
    const auto limit = static_cast<std::size_t>(std::max(cap, 0));
    // Each step removes the oldest pet; only non-cannibal deaths add (one cannibal each), so the loop ends.
    while (g < PetGroupList.size() && PetGroupList[g].size() > limit) {
      const engine::Ref<GameObject> oldest = PetGroupList[g].front();
      RemovePet(*this, g, oldest);
    }
  }
}

void StatusInfo::MergePets() {
  if (merge_atk_Add <= 0) return;
  for (std::size_t g = PetGroupList.size(); g-- > 0;) {
    const ObjectList group = PetGroupList[g];
    if (group.size() < 2) continue;
    const auto others = static_cast<float>(group.size() - 1);
    // The oldest pet takes in the others.
    if (StatusInfo* kept = RecordOf(group.front())) {
      kept->atk_Add += merge_atk_Add * others;
      kept->RecomputeAtk();
      kept->maxHP_Add += merge_maxHP_Add * others;
      kept->ChangeHP_ES_Max();
    }
    for (std::size_t p = group.size(); p-- > 1;) RemovePet(*this, g, group[p]);
  }
}

std::vector<int32_t> StatusInfo::SkillsForPets(int32_t id) {
  std::vector<int32_t> given;
  if (shareKizuna > 0) given.push_back(kSharedBondSkill);
  given.insert(given.end(), petSkillList.begin(), petSkillList.end());
  const std::vector<int32_t> endowed = EndowSkillsList(id);
  given.insert(given.end(), endowed.rbegin(), endowed.rend());
  return given;
}

void StatusInfo::GivePetBonuses(StatusInfo& pet) const {
  pet.corpse = petCorpse;
  pet.maxHP_Add += pet_MaxHP_Add;
  pet.maxHP_Mul *= pet_MaxHP_Mul;
  pet.ChangeHP_ES_Max();
  pet.atk_Add += pet_atk_Add;
  pet.atk_Mul *= pet_atk_Mul;
  pet.RecomputeAtk();
  pet.HP = pet.maxHP;
  pet.area_derate_Mul = pet_area_derate_Mul;
  pet.damage_Add += pet_damage_Add;
  pet.damage = (1 + pet.damage_Add) * pet.damage_Mul;
  pet.derate_Add += pet_derate_Add;
  pet.derate = (1 + pet.derate_Add) * pet.derate_Mul;
  pet.skillDamage_Add += pet_skillDamage_Add;
  pet.skillDamage = (1 + pet.skillDamage_Add) * pet.skillDamage_Mul;
  pet.lifeTimer *= 1 + pet_lifeTime_Add;
  pet.masterShield = pet_masterShield;
  pet.detonateDamage = pet_detonateDamage;
}

}  // namespace game
