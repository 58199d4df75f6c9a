// A cast of attack type "bullet": reads the skill row, combines it with the caster's stats, decides how the
// projectiles leave (a fan, a side-by-side volley, a stream over the attack time, a rain from above, or a ring
// of satellites around the caster), and takes each projectile from the "Bullet" pool, places it and hands it
// every number and flag its flight and hits need.
//
// The constructor fires at once what fires at once; the delayed bullet cast then appends the skill to the
// caster's running skills (a satellite rebuild does not: its skills only live while they lay out their ring).
// A stream fires on its ticks; every skill ends itself at its first tick after its last projectile, or at once
// when its caster has died. Projectiles outlive their skill.
//
// Records: `status` is the casting object's own record; `m_status` is the record whose stats the cast uses,
// the master's for a totem ("spellTotem") or a trigger elf ("triggerElf"). The satellite ring (the ring
// radius `satelliteRange` and the list `satelliteBulletList`) is the casting object's own, as the satellite
// rebuild keeps it there; the live fire-bond projectiles are counted in the caster record's `fireBullet`.
//
// Row cells of fractions are thousandths; "bulletNum" and the fractional columns are required (an empty cell
// throws engine::FormatError naming the column, which abandons the cast).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "game/battle/skills/skill_base.h"
#include "game/battle/units/status_info.h"

namespace game {

class Bullet;

class BulletSkill : public SkillBase {
 public:
  BulletSkill(SkillListRef m_Skills, engine::GameObject& spellCaster, int32_t ID,
              const DictionaryRow* m_currentSkillsList, int32_t nextSkillNum, bool satellite,
              int32_t satelliteVolleySkillNum, engine::Vector3 targetPosition, float target_offsetAngle,
              float allOffsetAngle_Mul, float damage_Mul, float m_traceBattlecry_Damage,
              float m_areaBattlecry_Damage, int32_t currentSkillNum, float m_areaBattlecry_Area,
              std::string_view castingMode);

  engine::Ref<StatusInfo> status;    // record of the casting object
  engine::Ref<StatusInfo> m_status;  // caster record (the master's for totems and trigger elves)
  SkillListRef m_Skills;             // the list that holds this skill
  engine::Ref<engine::GameObject> spellCaster;
  engine::Vector3 targetPosition;
  int32_t ID = 0;
  std::string specialType;
  std::string specialType2;
  std::string atkSpeedType;
  bool fireBullet = false;  // the fire bond applies
  float timer = 0;          // s to the next projectile of a stream
  std::string targetType;   // row "effectTarget"; "friend" hits the caster's own side
  int32_t bulletNum = 0;
  float intervalTime = 0;  // s between the projectiles of a stream
  int32_t currentBulletNum = 0;
  float offsetAngle = 0;  // degrees between the projectiles of a fan; thirtieths of a unit in a volley
  bool trace = false;
  bool continuous = false;
  bool volley = false;
  bool overhead = false;
  bool continuousDamage = false;
  bool catapult = false;
  int32_t catapultNum = 0;
  bool catapultSelf = false;
  float catapultDamage_Add = 0;
  float catapultDamage_Add_Max = 0;
  bool fission = false;
  int32_t fissionBulletNum = 0;
  float fissionDamage_Mul = 0;
  bool boomerang = false;
  bool explode = false;
  int32_t pierceNum = 0;  // 999 and more: without limit
  float currentAngle = 0;     // degrees: yaw of the current projectile of a fan
  float horizontalShift = 0;  // sideways offset of the current projectile of a volley
  float vector3Up = 0;
  float explode_vector3Up = 0;
  float bulletForward = 0;  // forward offset of the spawn point
  float skillSize = 0;      // projectile scale
  float speed = 0;          // units/s
  float range = 0;
  float liveTime = 0;      // s
  float dealyDestroy = 0;  // s between the end of a projectile and its return to the pool
  float criRandom = 0;
  bool cri = false;  // one critical roll serves every projectile of the cast
  bool satellite = false;
  bool satellite_SkillSpeed = false;
  bool satellite_AttackSpeed = false;
  int32_t satelliteVolleySkillNum = 0;  // satellite skills laid out together (0: each forms its own ring)
  int32_t currentSkillNum = 0;          // this skill's index among them
  float satrlliteDistance = 0;          // orbit radius of the current satellite
  std::string damageType;
  float area_Range = 0;
  float target_offsetAngle = 0;
  float allOffsetAngle_Mul = 0;
  float damage_Mul = 0;
  float damageTimerCD = 0;  // s between the damage ticks of a zone
  int32_t nextSkillNum = 0;
  std::string castingMode;  // "active", "trigger" or "passive"

  void GetSkillData(int32_t ID, const DictionaryRow* m_currentSkillsList) override;
  void GetSpellCasterData();
  void SetShootMode();
  void Shoot();
  // Fires the next projectiles of a stream; ends the skill once it has nothing more to fire.
  void OnUpdate() override;
  // The yaw (fan) or sideways offset (volley) of projectile `currentBulletNum` of the group.
  void BulletOffsetConfig(int32_t currentBulletNum);
  // One projectile: taken, placed, given its effects and its numbers. Only `sound_bool` plays the sounds.
  void CreateAnBullet(int32_t currentSatelliteNum, bool sound_bool);
  void SetBulletPosition(engine::GameObject& bullet, int32_t currentSatelliteNum);
  void SetBulletInfo(engine::GameObject& bullet);
  // The homing arc: the turn rate and turning time that bring the projectile onto the aim point.
  void SetTrackInfo(engine::GameObject& bullet, Bullet& bulletConfig);

 private:
  // Whether the caster is gone or tagged "death".
  bool CasterDead() const;
  // A satellite skill laid out with others on one circle (the caster has the volley stat).
  bool SatelliteVolleyLayout() const { return satellite && satelliteVolleySkillNum > 0; }
  // A rain projectile that falls from above the aim point (satellites orbit instead).
  bool Rain() const { return overhead && !satellite; }
};

}  // namespace game
