// The unit's attack component: it turns an order to cast skill slot N at a target into effects. It looks the
// skill's row up, sets the unit's attack timer and the slot's cooldown, plays the cast animation and works out
// the cast delay from the animation length and the unit's speeds, applies the one-shot bonuses queued on the
// unit (battle cries, alternating enhancements, cast chains) and, after the cast delay, creates the running
// skill of the row's attack type (bullet, instant, summon or buff). It owns the unit's running skills and
// attack jobs and ticks them every frame, repeats casts (DoubleHit), fires neighbouring slots together (bullet
// combos, simultaneous casting), casts random mystery-box skills and builds the orbiting satellites.
//
// Casting modes: "active" (the AI's casts: animated, with attack timer, cooldown and cast delay), "trigger"
// (trigger casting, mystery boxes, fire bombs) and "passive" (satellites, the buff property that casts a skill);
// trigger and passive casts act at once.
//
// Records: the own record is `status`; the caster record is the own record, or for a totem ("spellTotem") its
// master's (`master_Status`): totems cast their master's skills with their master's stats.
//
// Skill ids: up to 19999 a row of SkillsConfig, 20000 and up a row of BuffConfig. A missing row reads as
// empty columns: attack type "" dispatches nothing and a missing animation length gives delay 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "game/battle/skills/attack_on_update.h"
#include "game/battle/skills/skill_base.h"
#include "game/data/my_read_csv.h"

namespace game {

class BuffSkill;
class StatusInfo;

class AttackControl : public engine::Component {
 public:
  engine::Ref<engine::Animator> anim;  // the first animation controller among the unit's child objects
  engine::Ref<StatusInfo> status;      // the unit's own record
  engine::Ref<game::BuffSkill> buffSkill;  // the unit's buff skill: buff casts go through it
  SkillList m_Skills;                  // running skills, ticked every frame
  AttackJobList m_AttackOnUpdate;      // running attack jobs, ticked every frame after the skills
  // The AnimConfig row of anim's controller: animation trigger ("ATK", "MAG", "SING") -> length in ms.
  const DictionaryRow* currentAnimTimeList = nullptr;
  // Battle-cry factors of the cast in progress (1 = none); reset to 1 at the start of every cast.
  float m_traceBattlecry_Damage = 1;
  float m_areaBattlecry_Damage = 1;
  float m_areaBattlecry_Area = 1;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  // Ticks the running skills, then the attack jobs, each from the last entry to the first. Not gated by the
  // fight flag: skills and jobs go on between fights.
  void Update() override;

  // The record has bound a new animation controller (a new life or a model form): take it and its lengths.
  void AnimRebound();
  // A new life of the unit: AnimRebound, and no running skills or jobs of the last life.
  void NewLife();

  // Casts the skill of slot `nextSkillNum` (0 to 9999) or, for a larger value, the card id `nextSkillNum`.
  void TheAttack(engine::GameObject& target, int32_t nextSkillNum, std::string_view castingMode, float damage_Mul);
  // One cast of skill `ID` with row `currentSkillsList`; returns the cast delay in s.
  float UseSkill(engine::GameObject& target, int32_t nextSkillNum, int32_t ID, const DictionaryRow* currentSkillsList,
                 bool anim_bool, float damage_Mul, std::string_view castingMode);
  // Attack timer and slot cooldown of an animated cast.
  void SkillConfig(const DictionaryRow* currentSkillsList, int32_t nextSkillNum, StatusInfo& m_status);
  // How much faster than its base the caster is for the row's speed type.
  static float GetSlow(const DictionaryRow* currentSkillsList, const StatusInfo& m_status);
  // The animation speed of a cast whose animation lasts `animTime` s.
  float GetAnimSpeed(const DictionaryRow* currentSkillsList, float slow, float animTime) const;
  // Plays the cast animation (animated casts only) and returns the cast delay.
  float SkillAnim(const DictionaryRow* currentSkillsList, float slow, bool anim_bool);
  // Sets the three battle-cry factors of the cast from the caster record's queued battle cries.
  void Battlecry(StatusInfo& m_status, const DictionaryRow* currentSkillsList, std::string_view attackType);
  // Starts the delayed cast sequence of `attackType` ("bullet", "buff", "instant", "summon").
  void CastForAttackType(std::string_view attackType, bool anim_bool, StatusInfo& m_status, int32_t ID,
                         const DictionaryRow* currentSkillsList, int32_t m_nextSkillNum, engine::GameObject& target,
                         float m_delayTime, float damage_Mul, std::string_view castingMode);
  // A bullet cast that also fires the ready bullet skills below the combo card under it.
  void BulletSkillCombo(int32_t ID, int32_t nextSkillNum, engine::GameObject& target, float delayTime,
                        StatusInfo& m_status, float damage_Mul, float m_traceBattlecry_Damage,
                        float m_areaBattlecry_Damage, float m_areaBattlecry_Area, std::string_view castingMode);
  // A corpse skill takes its body out of the lists, so that no other cast can take it.
  static void ReserveCorpse(const DictionaryRow* currentSkillsList, engine::GameObject& target);
  // A random target of the row's target kind within reach (`range` scales the unit's own reach), or null.
  engine::GameObject* FindTarget(const DictionaryRow* m_currentSkillsList, float range) const;
  // Casts one random skill of the unit's mystery-box list.
  void MysteryBoxes();
  // Rebuilds the unit's satellite bullets from its slots.
  void SatelliteBullet();

  // Delayed cast sequences: each waits `time` s of scaled time (none at all for 0) and then does nothing if
  // the casting unit has died meanwhile. Start them with StartCoroutine.
  engine::Routine BuffSkill(float time, engine::Ref<engine::GameObject> target, int32_t ID, float damage_Mul);
  engine::Routine BulletSkill(int32_t ID, const DictionaryRow* m_currentSkillsList, int32_t nextSkillNum,
                              std::string castingMode, float time, engine::Vector3 targetPosition,
                              float target_offsetAngle, float allOffsetAngle_Mul, float damage_Mul,
                              float m_traceBattlecry_Damage, float m_areaBattlecry_Damage,
                              float m_areaBattlecry_Area);
  // Instant skills take no trace battle cry.
  engine::Routine InstantSkill(float time, engine::Ref<engine::GameObject> target, engine::Vector3 targetPosition,
                               int32_t ID, const DictionaryRow* m_currentSkillsList, int32_t nextSkillNum,
                               float damage_Mul, float m_areaBattlecry_Damage, float m_areaBattlecry_Area,
                               std::string castingMode);
  engine::Routine SummonSkill(float time, engine::Ref<engine::GameObject> target, engine::Vector3 targetPosition,
                              const DictionaryRow* m_currentSkillsList, int32_t nextSkillNum, float damage_Mul,
                              std::string castingMode);

 private:
  // The record whose stats and skills a cast uses: the master's for a totem, else the own one.
  StatusInfo& CasterRecord() const;
  bool IsTotem() const;
  // The objects that carry out a delayed cast: every trigger elf for a trigger cast, else the unit itself.
  std::vector<engine::GameObject*> Casters(std::string_view castingMode) const;
  // Pays the caster record's time shield for a cast of `row` when it can; whether it was paid.
  static bool PayTimeShield(StatusInfo& m_status, const DictionaryRow* row);
  // The cooldown of own slot `slot` starts again: its full length, at least the attack timer.
  void RestartCooldown(std::size_t slot);
  // Step 8 of a cast: the buffs that every basic attack or every active skill puts on the unit itself.
  void BuffsOnCasting(std::string_view specialType, bool countsForChains, float effectDelay);
  // The satellite bullets of the last rebuild are removed.
  void RemoveSatellites();
};

}  // namespace game
