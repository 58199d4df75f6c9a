// A cast of attack type "summon": new units join the fight as pets of the caster. The kind is the row's
// "specialType": "replication" (a weaker copy of the caster), "spellTotem" (a totem that casts its master's
// skill of the slot below the totem card), "golem", "triggerElf" (repeats its master's trigger casts),
// "summonStrike" (lives for one strike), "cannibal" (raised from a dying pet), "skeletons"; any other value is an
// ordinary pet. Corpse rows (target "corpse") raise their units from corpses or skeleton units.
//
// Making a SummonSkill does all the work at once; nothing keeps it afterwards. Pets are pooled "Npc" units built
// by the unit record, kept in the caster's pet groups (one per card family) under the row's cap: at the cap an
// ordinary summon stops, a totem or a "force" summon replaces the oldest. With merge bonuses a repeated summon
// makes the group's first pet stronger instead of adding one. Each new pet takes the caster's pet bonuses and
// the skills its cards hand over (shared bond, pet skills, endowed slots).
//
// Records: `status` is the casting object's own record; `m_status` the one whose stats and slots drive the
// summon, the master's for a totem or a trigger elf.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "game/battle/skills/skill_base.h"
#include "game/battle/units/status_info.h"
#include "game/data/my_read_csv.h"

namespace game {

class SummonSkill : public SkillBase {
 public:
  // `nextSkillNum` is the caster record's slot of the cast, or above 9999 the card id itself; `target` (null:
  // none) is the body a corpse row raises from, or the unit a strike or cannibal summon appears at.
  SummonSkill(engine::GameObject& spellCaster, engine::GameObject* target, engine::Vector3 targetPosition,
              const DictionaryRow* m_currentSkillsList, int32_t nextSkillNum, float damage_Mul);

  engine::Ref<StatusInfo> status;
  engine::Ref<StatusInfo> m_status;
  engine::Ref<engine::GameObject> spellCaster;
  engine::Ref<engine::GameObject> target;
  engine::Vector3 targetPosition;
  int32_t ID = 0;
  int32_t nextSkillNum = 0;  // 0 when the cast named a card id
  std::string targetType;
  std::string specialType;   // the summon kind
  std::string specialType2;  // "force": at the cap the oldest pet makes room
  float range = 0;  // row "range" in units; read by nothing (corpse searches read the row themselves)
  int32_t petID = 0;  // NpcConfig row; 0: the raised body's own
  int32_t petNum = 0;
  int32_t petMaxNum = 0;
  float petTime = 0;  // s
  float damage_Mul = 1;

  void GetSkillData(int32_t ID, const DictionaryRow* m_currentSkillsList) override;
  void GetSpellCasterData();
  void ReleaseSkill();
  void EndowSkill(StatusInfo& petStatus);

 private:
  // The pet group of this skill's card family, read through its owner each time: a death during the summon
  // (a replaced pet's cannibal summons) may add groups and move the lists.
  StatusInfo::ObjectList* PetGroup() const;
  // One repetition of the summon; false ends the summon.
  bool SummonOne();
  // Where a corpse row's next unit rises: the body (a corpse, or a skeleton unit) it rises from; null: none left.
  engine::GameObject* NextBody();
  // The unit's place by kind, on the navigation mesh when the scene has one.
  engine::Vector3 Placement(const engine::GameObject* body) const;
  // The NpcConfig row of the new unit.
  int32_t PetRowId(const engine::GameObject* body) const;
  // A hero raised from its own body (pet id 0) fights with the body's talents and skills.
  static void TakeOverBuild(StatusInfo& pet, const engine::GameObject& body);
  // A raised body is used up: a corpse goes back to its pool, a skeleton unit pays with its health.
  void ConsumeBody(engine::GameObject& body) const;
  // The per-kind set-up of a new pet.
  void SetUpReplica(StatusInfo& pet) const;
  void SetUpTotem(StatusInfo& pet);
  void SetUpPet(StatusInfo& pet);
  // The oldest of `list` dies and leaves the pet group (and, for golems, the golem list).
  void ReplaceOldest(StatusInfo::ObjectList& list);

  engine::Ref<StatusInfo> groupOwner_;  // whose pet groups: the caster record, or a replica's master
  std::size_t groupIndex_ = 0;
};

}  // namespace game
