/*
 * Replays a skill on a timer after the original cast. The constructor looks up the caster's
 * AttackControl and stat record once; OnUpdate then checks that both and the caster are still
 * there, counts the timer down and hands each repetition to AttackControl::UseSkill with a damage
 * factor that may grow. Both places that finish the job call EndJob and return at once.
 */
#include "game/battle/skills/attack_on_update.h"

#include <algorithm>
#include <utility>

#include "engine/core/time.h"
#include "game/battle/skills/attack_control.h"
#include "game/battle/units/status_info.h"

namespace game {

void AttackOnUpdate::EndJob(const AttackJobListRef& jobs, const AttackOnUpdate& job) {
  if (AttackJobList* list = jobs.get()) RemoveFromList(*list, job);
}

DoubleHit::DoubleHit(AttackJobListRef m_AttackList_, engine::GameObject& spellCaster_, engine::GameObject* target_,
                     int32_t nextSkillNum_, int32_t ID_, const DictionaryRow* currentSkillsList_, int32_t hitNum_,
                     float interval_, float damage_Mul_, bool anim_bool_, std::string castingMode_)
    : m_AttackList(std::move(m_AttackList_)),
      spellCaster(&spellCaster_),
      m_attack(spellCaster_.GetComponent<AttackControl>()),
      target(target_),
      nextSkillNum(nextSkillNum_),
      ID(ID_),
      currentSkillsList(currentSkillsList_),
      hitNum(hitNum_),
      interval(interval_),
      timer(interval_),
      specialType(MyReadCSV::FindInList(currentSkillsList_, "specialType")),
      anim_bool(anim_bool_),
      damage_Mul(damage_Mul_),
      castingMode(std::move(castingMode_)) {
  // A totem repeats its master's skill with its master's stats.
  StatusInfo* own = spellCaster_.GetComponent<StatusInfo>();
  m_status = own && own->NPCtype == "spellTotem" && own->master_Status ? own->master_Status.get() : own;
}

void DoubleHit::OnUpdate() {
  engine::GameObject* caster = spellCaster.get();
  AttackControl* attack = m_attack.get();
  StatusInfo* record = m_status.get();
  if (hitNum < 1 || !caster || caster->CompareTag("death") || !attack || !record) {
    EndJob(m_AttackList, *this);
    return;
  }
  if (target && target->CompareTag("death")) target = nullptr;

  timer -= engine::Time::deltaTime();
  if (timer > 0) return;
  // Restarting from the full interval drops any overshoot, so one long frame yields a single
  // repetition and never a burst.
  timer = interval;
  hitNum -= 1;

  // A moonfire picks a new random target for every repetition.
  if (!target || specialType == "moonfire") target = attack->FindTarget(currentSkillsList, 2);
  // Counted before the factor is built, so the first repetition already earns a step: with an add
  // of 0.1, a cap of 0.25 and doubleHit 3 the factors are 1.1, 1.2 and 1.25.
  if (record->doubleHitDamage_Add > 0 && DoubleHitDamage_Num < record->doubleHit) DoubleHitDamage_Num += 1;

  engine::GameObject* aim = target.get();
  if (!aim) {
    EndJob(m_AttackList, *this);
    return;
  }
  const float growth =
      std::min(record->doubleHitDamage_Add * static_cast<float>(DoubleHitDamage_Num), record->doubleHitDamage_Add_Max);
  attack->UseSkill(*aim, nextSkillNum, ID, currentSkillsList, anim_bool, (1 + growth) * damage_Mul, castingMode);
}

}  // namespace game
