// The running skills: short-lived plain objects made by a cast (bullet, instant and summon skills) and held in
// the casting unit's AttackControl::m_Skills, which ticks them once per frame through OnUpdate.
//
// Ownership and removal:
// - The list holds shared pointers (SkillList). A skill that is done calls EndSkill(list, *this) from inside
//   its own OnUpdate; that erases its own entry and nothing else.
// - AttackControl walks the list by index from the last entry to the first. Before calling OnUpdate it copies
//   the entry's shared pointer, so the skill stays alive through its own removal, and it skips an index that
//   has fallen past the end. Since a skill only ever erases itself, and new skills are appended at the end,
//   the entries below the current index never move: the walk neither skips nor repeats one.
// - A skill reaches its list through a SkillListRef: a weak handle on the list member of the component that
//   owns it, null once that component is gone (the skill then has nothing to remove itself from).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/battle/skills/owned_list.h"
#include "game/data/my_read_csv.h"

namespace game {

class SkillBase;
class StatusInfo;

inline constexpr int32_t kLastSlotNumber = 9999;  // a larger slot number of a cast is a card id

using SkillList = OwnedList<SkillBase>;
// Weak handle on a component's running-skill list (AttackControl::m_Skills).
using SkillListRef = OwnedListRef<SkillBase>;

class SkillBase {
 public:
  SkillBase() = default;
  SkillBase(const SkillBase&) = delete;
  SkillBase& operator=(const SkillBase&) = delete;
  virtual ~SkillBase() = default;

  const DictionaryRow* m_currentSkillsList = nullptr;  // the skill row
  std::string flashVFXName;  // effect resource paths, also the names of their pools; empty: none
  std::string skillVFXName;
  engine::Ref<engine::GameObject> skillVFX;  // the skill effect of the last projectile
  std::string hitVFXName;
  std::string explodeVFXName;

  // Reads the effect names of the row and makes sure a pool exists for each one that is set.
  virtual void GetSkillData(int32_t ID, const DictionaryRow* m_currentSkillsList);
  // The per-frame step, called by the owner's AttackControl.
  virtual void OnUpdate() {}

  // The record whose stats and slots drive a cast of `own`: the master's for totems and trigger elves (their
  // own when the master's is gone).
  static StatusInfo& DrivingRecord(StatusInfo& own);
  // A required integer cell of a skill row; an empty or missing cell throws engine::FormatError.
  static int32_t RequiredInt(const DictionaryRow* row, std::string_view column);

  // Erases `skillBase`'s entry from `skills` (nothing when it holds none).
  static void EndSkill(SkillList& skills, const SkillBase& skillBase);
  // The same through a handle; nothing when the list's owner is gone.
  static void EndSkill(const SkillListRef& skills, const SkillBase& skillBase);
};

}  // namespace game
