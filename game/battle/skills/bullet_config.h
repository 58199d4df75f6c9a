// The projectile rules, as operations without state that take the projectile first: flight, timers, hits and
// what follows them (damage, explosion, damage zones, splitting, piercing, bouncing, hiding satellites, the
// return flight) and the end of a projectile. Bullet (bullet.h) calls them from the engine's callbacks; instant
// skills detonate fire-bond projectiles through Explode.
//
// Terms used below:
// - Horizontal distance: measured after moving the other point to the projectile's height.
// - Width: an object's world scale along x (Bullet::Width); half width is half of it.
// - Rain: a projectile falling from above (`overhead`) that is not a satellite; satellites never fall.
// - Side list: GameManager's friendList for `targetTag` "friend", enemyList for "enemy", none otherwise. The
//   walks over a side list go over a copy taken when the walk starts, and skip units that died during it, so a
//   unit killed by the walk neither shifts nor repeats the others.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/game_object.h"

namespace engine {
class Collider;
}

namespace game {

class Bullet;

class BulletConfig {
 public:
  // Flight: orbit, rain, straight or homing flight, the return to the caster and bounce steering.
  static void BulletMove(Bullet& bullet, int32_t nextSkillNum, bool cri, std::string_view castingMode);
  // Hidden satellites reappearing; the lifetime, whose end counts as a hit without a target.
  static void BulletTimer(Bullet& bullet, int32_t nextSkillNum, bool cri, std::string_view castingMode);
  // A zone's damage tick every damageTimerCD s, only while the fight is on.
  static void ContinuousDamageEffect(Bullet& bullet, int32_t nextSkillNum, bool cri, std::string_view castingMode);
  // A hit: by a collider entering (leaving, for zones) the trigger, or without one (null) for a landing rain
  // and the end of the lifetime.
  static void HitEffect(Bullet& bullet, engine::Collider* collider, int32_t nextSkillNum, bool cri,
                        std::string_view castingMode);
  // The units of the target side under the projectile, into overheadHitList.
  static void OverheadHitList(Bullet& bullet);
  // Whether the projectile ignores this hit (null: a hit without collider).
  static bool Exclude_Judge(Bullet& bullet, engine::Collider* collider);
  static void Explode(Bullet& bullet, float pyroblastDamage_Mul, int32_t nextSkillNum, bool cri,
                      std::string_view castingMode);
  // DamageEffect on every unit of the target side within `range` horizontally; range 0 is the zone form,
  // whose radius follows the projectile's size and which shows the hit effects.
  static void AreaDamage(Bullet& bullet, float range, float damage_Mul, int32_t nextSkillNum, bool cri,
                         std::string_view castingMode);
  // Damage to one unit (never the caster), with the hit effect when asked.
  static void DamageEffect(Bullet& bullet, engine::GameObject& target, bool hitVFX_Bool, float damage_Mul,
                           int32_t nextSkillNum, bool cri, std::string_view castingMode);
  // Starts a bounce from the unit of `collider` (null: the end of the lifetime); whether it found a target.
  static bool Catapult(Bullet& bullet, engine::Collider* collider);
  static bool SetCatapult(Bullet& bullet, engine::Collider* collider);
  static engine::GameObject* FindCatapulitTarget(Bullet& bullet, engine::Collider* collider);
  static void FissionEffect(Bullet& bullet, engine::Collider* collider);
  // The pieces of a split, copies of the projectile turned about the vertical.
  static void FissionBullet(Bullet& bullet);
  // A new projectile from the "Bullet" pool carrying this one's numbers; null when none could be taken.
  static engine::GameObject* CopyBullet(Bullet& bullet);
  // Hides a satellite for half an orbit.
  static void ConcealBullet(Bullet& bullet);
  // Ends the projectile: tagged "death", back in its pool after dealyDestroy s. Nothing for one already ended.
  static void BulletDeath(Bullet& bullet);
};

}  // namespace game
