// A cast of attack type "instant": every skill that neither flies as a projectile nor summons nor buffs. A hit
// on one target, a circle around a point (with the splash of basic attacks), a fan of strips ("sector"), chains
// that bounce from unit to unit ("catapult"), the caster whirling its model ("cyclone"), a storm effect that
// wanders between foes ("storm"), channelled beams that follow their targets ("sing"), the detonation of the
// caster's fire bullets ("Pyroblast") and the damage kinds computed from the caster's health or shield.
//
// Creating a skill performs its first release at once; the creator keeps no reference. Lasting kinds (cyclone,
// storm, sing, and any skill with bounces left) register in their caster's running skills, which tick them
// through OnUpdate until they end themselves. The state lives here; the rules are InstantConfig's.
//
// Records: `status` is the casting object's own record; `m_status` the one whose stats drive the skill, the
// master's for a totem ("spellTotem") or a trigger elf ("triggerElf").
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "game/battle/skills/skill_base.h"
#include "game/battle/units/damage_config.h"
#include "game/battle/units/status_info.h"

namespace game {

class InstantSkill : public SkillBase {
 public:
  using ObjectRef = engine::Ref<engine::GameObject>;
  using ObjectList = std::vector<ObjectRef>;

  // What a cast hands a new skill. The battle-cry factors are 1 when the cast has none; `bounceChild` marks the
  // skill a storm or cyclone spawns at a bounce target.
  struct Cast {
    SkillListRef m_Skills;  // the running skills it registers in (a trigger elf's: its master's)
    engine::GameObject* spellCaster = nullptr;
    engine::GameObject* target = nullptr;  // null: none
    int32_t ID = 0;
    const DictionaryRow* m_currentSkillsList = nullptr;
    int32_t nextSkillNum = 999;  // the caster's slot; 999 outside the slots
    std::string castingMode = "active";
    engine::Vector3 targetPosition;
    float damage_Mul = 1;
    float m_areaBattlecry_Damage = 1;
    float m_areaBattlecry_Area = 1;
    bool m_catapultSkill_Bool = false;
  };

  // Creates the skill and performs its first release; a lasting one joins `cast.m_Skills`. The result is the
  // skill (null when nothing was created: a dead caster, or a corpse skill without a corpse); callers need not
  // keep it.
  static std::shared_ptr<InstantSkill> Create(const Cast& cast);

  DamageMulList damageMulList;     // multipliers of the current release
  engine::Ref<StatusInfo> status;    // the casting object's record
  engine::Ref<StatusInfo> m_status;  // the record whose stats drive the skill
  SkillListRef m_Skills;
  ObjectRef spellCaster;
  ObjectRef target;
  ObjectRef catapultTarget;  // the chosen bounce target
  engine::Vector3 targetPosition;  // the point the skill acts on
  int32_t ID = 0;
  int32_t catapult = 0;     // bounces enabled at 1 or more; 0 in a bounce child
  int32_t catapultNum = 0;  // bounces left
  float catapultTimer = 0.25f;  // s to the next bounce
  ObjectList catapultTargetList;  // bounce candidates, emptied after each choice
  int32_t catapultDamage_Num = 0;  // bounces done (in a beam hit test: the segment under test)
  float catapultDamage = 0;        // bounce bonus: damage x (1 + catapultDamage)
  std::string specialType;
  std::string specialType2;
  std::string atkSpeedType;
  std::string targetType;        // row "target"
  std::string effectTargetType;  // row "effectTarget"
  float skillSize = 0;           // row "skillSize"; a splashing basic attack raises it to 3
  float m_baseSkillSize = 0;
  float range = 0;
  float m_baseRange = 0;
  bool cri = false;  // crit of the current release
  float damage_Mul = 1;
  float length = 0;  // s a lasting skill has left; 999 or more never runs down
  float lengthTimer = 0;
  float lengthTimer_CD = 0;  // what lengthTimer is reloaded with
  ObjectRef flashVFX;        // the skill's main effect
  ObjectRef cycloneTarget;   // the unit a whirling caster chases
  engine::Vector3 stormTargetPosition;
  float skillAngle = 0;  // degrees between neighbouring beams or strips
  int32_t bulletNum = 0;  // beams or strips
  std::vector<ObjectList> singVFXList;     // per beam: its segments, root first
  std::vector<ObjectList> sing_TargetList;  // per beam: the target of each segment (entry 0 none)
  ObjectList* effectTargetList = nullptr;   // the live side list hit tests run over
  ObjectList* castTargetList = nullptr;     // the live side list bounces choose from
  std::string m_targetType;                 // the tag a single target must carry: "enemy" or "friend"
  int32_t nextSkillNum = 999;
  float areaBattlecry_Damage = 1;
  float areaBattlecry_Area = 1;
  std::string castingMode;
  bool catapultSkill_Bool = false;  // a bounce child of a storm or cyclone

  void GetSkillData(int32_t ID, const DictionaryRow* m_currentSkillsList) override;
  void GetSpellCasterData();
  void OnUpdate() override;

  // A = (1 + area_Add) x area_Mul x area battle cry x size of m_status, read now.
  float AreaFactor() const;
  bool CasterDead() const;

  InstantSkill() = default;

 private:
  // Creation after the stored arguments: whether the skill acts at all.
  bool Begin(const Cast& cast);
  // Registration of the lasting kinds, with their lengths and release periods.
  void Register(const std::shared_ptr<InstantSkill>& self);
};

}  // namespace game
