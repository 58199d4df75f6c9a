// Attack jobs: small plain objects a cast leaves behind to act over the next frames (repeated hits). They are
// held in the casting unit's AttackControl::m_AttackOnUpdate, which ticks them once per frame through
// OnUpdate, from the last entry to the first.
//
// Ownership and removal follow the running skills (skill_base.h): the list holds shared pointers, a job that
// is done erases its own entry from inside its OnUpdate and nothing else, and the walk copies the entry's
// pointer before ticking it, so a job stays alive through its own removal and the entries below the current
// index never move.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/battle/skills/owned_list.h"
#include "game/data/my_read_csv.h"

namespace game {

class AttackControl;
class AttackOnUpdate;
class StatusInfo;

using AttackJobList = OwnedList<AttackOnUpdate>;
// Weak handle on a component's attack-job list (AttackControl::m_AttackOnUpdate).
using AttackJobListRef = OwnedListRef<AttackOnUpdate>;

class AttackOnUpdate {
 public:
  AttackOnUpdate() = default;
  AttackOnUpdate(const AttackOnUpdate&) = delete;
  AttackOnUpdate& operator=(const AttackOnUpdate&) = delete;
  virtual ~AttackOnUpdate() = default;

  // The per-frame step, called by the owner's AttackControl.
  virtual void OnUpdate() {}

  // Erases `job`'s entry from `jobs` (nothing when it holds none, or when the list's owner is gone).
  static void EndJob(const AttackJobListRef& jobs, const AttackOnUpdate& job);
};

// Repeats a cast: every `interval` s one more cast of the same skill through AttackControl::UseSkill, until
// `hitNum` repetitions are used up, the caster dies or no target is left.
class DoubleHit : public AttackOnUpdate {
 public:
  // The creator appends the job to `m_AttackList`. `target` may be null: the first repetition looks for one.
  DoubleHit(AttackJobListRef m_AttackList, engine::GameObject& spellCaster, engine::GameObject* target,
            int32_t nextSkillNum, int32_t ID, const DictionaryRow* currentSkillsList, int32_t hitNum, float interval,
            float damage_Mul, bool anim_bool, std::string castingMode);

  void OnUpdate() override;

  AttackJobListRef m_AttackList;
  engine::Ref<engine::GameObject> spellCaster;
  engine::Ref<StatusInfo> m_status;  // caster record: the master's for a totem
  engine::Ref<AttackControl> m_attack;
  engine::Ref<engine::GameObject> target;
  int32_t nextSkillNum = 0;
  int32_t ID = 0;
  const DictionaryRow* currentSkillsList = nullptr;
  int32_t hitNum = 0;
  float interval = 0;
  float timer = 0;  // s to the next repetition
  std::string specialType;
  bool anim_bool = false;
  float damage_Mul = 1;
  int32_t DoubleHitDamage_Num = 0;  // repetitions that have earned the growing bonus
  std::string castingMode;
};

}  // namespace game
