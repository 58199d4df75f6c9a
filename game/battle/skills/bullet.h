// A projectile of a bullet skill: a pooled object ("Bullet" pool, template "Prefabs/Bullet") carrying a trigger
// collider and this component. The bullet skill's hand-over (BulletSkill::SetBulletInfo) or a copy
// (BulletConfig::CopyBullet) fills in every field below; the rules of flight, hits and the end of a projectile
// are BulletConfig's (bullet_config.h). This component only reacts to the engine: the frame step, the colliders
// entering and leaving its trigger, and the timed return to the pool.
//
// Fight gating: hits, zone ticks and trigger events wait for GameManager::config().startFighting; flight and
// lifetimes do not.
//
// Scene objects are weak handles (engine::Ref): null once destroyed. Units are recognised by their tag
// ("friend" or "enemy") and their StatusInfo.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/physics/trigger_handler.h"
#include "game/battle/units/damage_config.h"
#include "game/data/my_read_csv.h"

namespace game {

class StatusInfo;

class Bullet : public engine::Component, public engine::ITriggerHandler {
 public:
  using ObjectList = std::vector<engine::Ref<engine::GameObject>>;

  const DictionaryRow* m_currentSkillsList = nullptr;  // the skill row
  DamageMulList damageMulList;                         // per-damage-type multipliers of the cast
  ObjectList overheadHitList;                          // units under a landing rain projectile
  bool cri = false;                                    // the cast's critical result
  float area_Range = 1;                                // area factor; 1 again after removal
  float damage_Mul = 1;
  engine::Ref<engine::GameObject> spellCaster;  // the casting object
  engine::Ref<StatusInfo> status;               // record of the casting object
  engine::Ref<StatusInfo> m_status;             // caster record (the master's for totems and trigger elves)
  std::string specialType;                      // row "specialType" ("corpse" leaves a corpse at every hit)
  bool fireBullet = false;  // counted in the caster record's fireBullet list while alive and visible
  float range = 0;          // units
  float liveTime = 0;       // remaining lifetime, s
  float speed = 0;          // units/s
  bool trace = false;       // homing
  float traceTimer = 0;     // remaining turning time of the homing arc, s
  float angleSpeed = 0;     // turn rate of the homing arc, degrees/s
  int32_t pierceNum = 0;      // pass-throughs left; 999 and more: without limit
  int32_t basePierceNum = 0;  // restored when a satellite reappears
  bool catapult = false;      // bouncing projectile
  int32_t catapultNum = 0;    // bounces left
  bool catapultSelf = false;  // may bounce off its caster
  float catapultDamage_Add = 0;      // damage step per bounce
  float catapultDamage_Add_Max = 0;  // its cap
  int32_t catapultDamage_Num = 0;    // bounces made
  float catapultDamage = 0;          // min(step x bounces, cap)
  bool fission = false;              // splits on its next hit
  int32_t fissionBulletNum = 0;      // pieces per split
  float fissionDamage_Mul = 0;       // carried only
  bool boomerang = false;            // returns to the caster after its flight
  bool continuousDamage = false;     // damage zone
  bool overhead = false;             // rain from above (until it lands)
  bool explode = false;
  float vector3Up = 0;          // flight height; also the landing height of an exploding or zone rain
  float explode_vector3Up = 0;  // height of the explosion effect
  std::string targetTag;        // "friend" or "enemy": the side it hits; empty: nobody
  std::string skillVFXName;     // pool of the carried effect
  engine::Ref<engine::GameObject> skillVFX;  // the carried effect (a child of the projectile)
  std::string hitVFXName;       // pool of the hit effect; empty: none
  std::string explodeVFXName;   // pool of the explosion effect; empty: none
  float dealyDestroy = 0;       // s between the end of the projectile and its return to the pool
  float bulletSize = 1;         // scale of the projectile
  bool satellite = false;       // orbits its caster
  bool satellite_SkillSpeed = false;   // orbit speed follows skill speed
  bool satellite_AttackSpeed = false;  // orbit speed follows attack speed
  float speedAngle = 0;                // base orbit speed, degrees/s (speed x 12)
  float m_speedAngle = 0;              // current orbit speed, degrees/s
  engine::Vector3 satelliteDir;        // from the caster to the projectile
  float satrlliteDistance = 0;         // orbit radius
  ObjectList fissionExcludedTargetList;  // units this projectile (and its pieces) may not hit again
  bool boomerangState = false;           // returning to the caster
  bool catapultState = false;            // homing on a bounce target
  engine::Ref<engine::GameObject> catapultTarget;
  float damageTimer = 0;    // s to the next damage tick of a zone
  float damageTimerCD = 0;  // tick period of a zone, s
  float c_MinDistance = 0;  // bounce steering stops within this distance of the target
  float c_Distance = 0;     // current horizontal distance to the bounce target
  bool conceal_Bullet = false;     // hidden (a satellite between hits)
  float conceal_Bullet_Timer = 0;  // s until it reappears
  int32_t nextSkillNum = 0;        // slot (or card id) of the cast
  std::string castingMode;         // "active", "trigger" or "passive"

  // Projectiles sit on this physics layer, which ignores itself: they hit units, never each other.
  static constexpr int kLayer = 8;

  void Awake() override;
  void Start() override;
  // The frame step: the end of a projectile whose caster died, flight, timers and a zone's tick.
  void Update() override;
  // A collider entering the trigger hits (not for falling rain or zones); one leaving a zone counts against
  // its pierce number. Both only while the fight is on and the projectile is not ended.
  //
  // Zones count the units that walk out of them, nothing else: a unit deactivated inside a zone (back in its
  // pool, or its collider switched off) leaves without an exit from the engine and is not counted, and a
  // unit that dies inside no longer carries its side's tag. So a zone ends by its lifetime or by living foes
  // leaving it, never because foes died in it.
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  // Returns the projectile to the "Bullet" pool after `time` s (and its carried effect to its own pool),
  // clearing the flags and numbers a reused projectile must not keep. Start it with StartCoroutine.
  engine::Routine RemoveBullet(float time);
  // Starts RemoveBullet(time), unless the projectile is already back in its pool.
  void Remove(float time);

  // The object's world scale along x (a unit's or projectile's width).
  static float Width(const engine::GameObject& object);
};

}  // namespace game
